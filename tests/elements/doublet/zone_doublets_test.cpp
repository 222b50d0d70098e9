// The doublets the layer check places along the zones' sides (AUTO on, order 6, overspecification
// 4) across later input: a layer check that changes nothing keeps them with their strengths and
// the solution stands; a real change places them again; doublets kept while the aquifer changed
// beside them, or while an invalidation cleared the zones' constants, are prepared again by the
// next solve; a zone along part of another's side shares one doublet with it there.
//
// Every case runs at the origin and shifted by (1e5, -1e5).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/polynomial.h"
#include "tests/elements/doublet/fresh_doublets.h"
#include "tests/elements/doublet/zone_fixture.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Lines = std::vector<std::string>;

constexpr const char* kChanged = "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++";
const std::array<Complex, 2> kShifts{Complex(0.0, 0.0), Complex(1e5, -1e5)};

std::string point(Complex z) {
    return std::to_string(z.real()) + " " + std::to_string(z.imag());
}

// A zone: its polygon's nodes (counter-clockwise) and its conductivity, given at a point inside.
struct Zone {
    std::string key;
    std::vector<Complex> nodes;
    Complex inside;
    double k;
};

struct Neighbours {
    std::string name;
    std::vector<Zone> zones;
    // The same zones with a node added by hand wherever a node of another lies on a side.
    std::vector<Zone> withNodes;
};

std::vector<Neighbours> neighbours() {
    const Zone child{"chi", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {50, 50}, 2.0};
    const Zone bottomChild{"chi", {{50, 0}, {150, 0}, {150, 100}, {50, 100}}, {100, 50}, 2.0};
    const Zone sibling{"sib", {{100, -50}, {200, -50}, {200, 150}, {100, 150}}, {150, 50}, 20.0};
    const auto parent = [](std::vector<Complex> nodes) {
        return Zone{"par", std::move(nodes), {180, 180}, 20.0};
    };
    const std::vector<Complex> plain = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    return {
        {"a child in its parent's corner",
         {parent(plain), child},
         {parent({{0, 0}, {100, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 100}}), child}},
        {"a child along part of its parent's bottom",
         {parent(plain), bottomChild},
         {parent({{0, 0}, {50, 0}, {150, 0}, {200, 0}, {200, 200}, {0, 200}}), bottomChild}},
        {"two zones along part of a side",
         {child, sibling},
         {child,
          {"sib",
           {{100, -50}, {200, -50}, {200, 150}, {100, 150}, {100, 100}, {100, 0}},
           {150, 50},
           20.0}}},
    };
}

class ZoneDoublets : public ZoneTest {
  protected:
    // A fresh model, with the front end's automatic doublets of order 6 and overspecification 4.
    static void fresh() {
        resetModel();
        freshDoubletModule();
    }

    // A confined aquifer k = 10, H = 10, base 0 with the zones, a uniform flow Q0 = 1 in +x and
    // the reference head 100 3000 west of the origin, all moved by shift.
    static Lines model(const std::vector<Zone>& zones, Complex shift) {
        Lines lines = {"aquifer", "perm 10", "thic 10", "base 0"};
        for (const Zone& zone : zones) {
            lines = lines + Lines{"poly", "input " + zone.key};
            for (const Complex& z : zone.nodes) lines.push_back(point(z + shift));
            lines = lines + Lines{"return", "perm " + point(zone.inside + shift) + " " +
                                                std::to_string(zone.k)};
        }
        return lines + Lines{"return", "reference", point(Complex(-3000.0, 0.0) + shift) + " 100",
                             "return", "given",     "unif 1 0",
                             "return"};
    }

    static Zone square() {
        return {"sq", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {50, 50}, 50.0};
    }

    static void solve(const Lines& lines) {
        const auto r = run(lines + Lines{"solve"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
        ASSERT_TRUE(isTrue(lfmnsolutioncurrent())) << r.text;
    }

    // Points inside, outside and just beside every side of the square zone.
    static std::vector<Complex> probes(Complex shift) {
        std::vector<Complex> points;
        for (const Complex z : {Complex(50, 50), Complex(20, 80), Complex(-40, 30),
                                Complex(160, 50), Complex(50, -1e-3), Complex(50, 1e-3),
                                Complex(100 - 1e-3, 30), Complex(100 + 1e-3, 30)}) {
            points.push_back(z + shift);
        }
        return points;
    }
    static std::vector<double> heads(const std::vector<Complex>& points) {
        std::vector<double> h;
        for (const Complex& z : points) h.push_back(mnhead(1, z));
        return h;
    }

    static std::vector<std::array<double, kDoubletMaxOrder>> strengths() {
        return {QvDb.strength.begin() + 1, QvDb.strength.begin() + 1 + QvDb.count};
    }

    // The CHECK menu's head at z: the text of the run.
    static std::string checkedHead(Complex z) {
        return run({"check", "head " + point(z), "return"}).text;
    }

    // Heads just left and right of every doublet at points between its control points, within
    // 0.05 of the heads of about 70: the zones' corners bound the fit of the doublets' series.
    static void continuousAcrossEveryDoublet(const std::string& what) {
        constexpr double tolerance = 0.05;
        for (int i = 1; i <= QvDb.count; ++i) {
            const Complex z1 = QvDb.ends[i][0];
            const Complex z2 = QvDb.ends[i][1];
            for (const double x : {-0.9, -0.7, -0.45, -0.2, 0.0, 0.3, 0.55, 0.8, 0.95}) {
                const Complex left = zglobal({x, 1e-6}, z1, z2);
                const Complex right = zglobal({x, -1e-6}, z1, z2);
                EXPECT_NEAR(mnhead(1, left), mnhead(1, right), tolerance)
                    << what << " doublet " << i << at(left);
            }
        }
    }
};

// --- A layer check without a change --------------------------------------------------------------

struct Unchanged {
    std::string name;
    Lines lines;
};

TEST_F(ZoneDoublets, LayerCheckWithoutAChangeKeepsTheSolvedZone) {
    const std::vector<Unchanged> cases = {
        {"RETURN", {"aquifer", "return"}},
        {"the layer values it has",
         {"aquifer", "global", "perm 10", "thic 10", "base 0", "poro 0.3", "return"}},
        {"the settings it has", {"aquifer", "order 6", "over 4", "auto on", "solve on", "return"}},
        {"the layer it is on", {"aquifer", "layer 1", "return"}},
    };
    // A square zone, and a zone in its parent's corner (their shared stretches one doublet each).
    const std::vector<std::vector<Zone>> models = {{square()}, neighbours()[0].zones};
    for (const Complex shift : kShifts) {
        for (const std::vector<Zone>& zones : models) {
            for (const Unchanged& c : cases) {
                const std::string where = c.name + at(shift) + " with " + zones.back().key;
                solve(model(zones, shift));
                const std::vector<Complex> points = probes(shift);
                const std::vector<double> before = heads(points);
                const auto strengthsBefore = strengths();
                ASSERT_EQ(QvDb.count, zones.size() == 1 ? 4 : 8) << where;
                run(c.lines);
                EXPECT_TRUE(isTrue(lfmnsolutioncurrent())) << where;
                EXPECT_EQ(strengths(), strengthsBefore) << where;
                EXPECT_EQ(heads(points), before) << where;
                EXPECT_THAT(checkedHead(points[0]), Not(HasSubstr(kChanged))) << where;
                fresh();
            }
        }
    }
}

// --- Real changes -------------------------------------------------------------------------------

struct Change {
    std::string name;
    std::function<Lines(Complex shift)> lines;
    int doublets;  // placed afterwards
};

// The change typed after a solve places the doublets anew (zero strengths), says the model has
// changed, and the next solve gives the heads of the same change typed before the first solve.
TEST_F(ZoneDoublets, RealChangePlacesTheDoubletsAgainAndTheNextSolveFollowsIt) {
    const std::vector<Change> cases = {
        {"layer conductivity",
         [](Complex) {
             return Lines{"aquifer", "global", "perm 12", "return"};
         },
         4},
        {"zone thickness",
         [](Complex shift) {
             return Lines{"aquifer", "poly sq", "thic " + point(Complex(50, 50) + shift) + " 14",
                          "return"};
         },
         4},
        {"order",
         [](Complex) {
             return Lines{"aquifer", "order 4", "return"};
         },
         4},
        {"solve switch",
         [](Complex) {
             return Lines{"aquifer", "solve off", "return"};
         },
         4},
        {"zone beside it",
         [](Complex shift) {
             Lines lines = {"aquifer", "poly", "input b"};
             for (const Complex z :
                  {Complex(0, -100), Complex(100, -100), Complex(100, 0), Complex(0, 0)}) {
                 lines.push_back(point(z + shift));
             }
             return lines +
                    Lines{"return", "perm " + point(Complex(50, -50) + shift) + " 20", "return"};
         },
         7},
    };
    for (const Complex shift : kShifts) {
        for (const Change& c : cases) {
            const std::string where = c.name + at(shift);
            const std::vector<Complex> points = probes(shift);
            solve(model({square()}, shift) + c.lines(shift));
            const std::vector<double> expected = heads(points);
            fresh();

            solve(model({square()}, shift));
            run(c.lines(shift));
            EXPECT_FALSE(isTrue(lfmnsolutioncurrent())) << where;
            EXPECT_THAT(checkedHead(points[0]), HasSubstr(kChanged)) << where;
            ASSERT_EQ(QvDb.count, c.doublets) << where;
            for (const auto& a : strengths()) {
                EXPECT_TRUE(std::ranges::all_of(a, [](double v) { return v == 0.0; })) << where;
            }
            solve({});
            const std::vector<double> h = heads(points);
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_TRUE(near("head " + where + at(points[i]), h[i], expected[i], 1e-9));
            }
            continuousAcrossEveryDoublet(where);
            fresh();
        }
    }
}

// --- Doublets kept while what they were prepared with changed ----------------------------------

struct Kept {
    std::string name;
    std::function<void(Complex shift)> change;
    Lines sameModel;  // typed before the first solve, the model the change leads to
    // The heads agree to the solver's round-off, unless the kept strengths leave control points
    // dry on one side: the first solutions then linearise otherwise, and the two agree to within
    // the accuracy the solve asks for (a mean head difference of 0.05 across the doublets).
    double tolerance = 1e-7;
};

// Placing the doublets resets the DOUBLET module as its RESET does, so a tolerance typed before a
// layer check that places them anew is back at 1e-8 (FAR at 2, TERM at 200), while one typed
// after them stays through a solve and through a layer check that keeps them.
TEST_F(ZoneDoublets, PlacingTheDoubletsAnewResetsTheirModuleValues) {
    for (const Complex shift : kShifts) {
        const std::string where = at(shift);
        solve(model({square()}, shift) + Lines{"doublet", "tole 1e-6", "far 3", "term 50", "retu"});
        run({"aquifer", "return"});
        EXPECT_EQ(QvDb.tolerance, 1e-6) << where;
        EXPECT_EQ(QvDb.farDistance, 3.0) << where;
        EXPECT_EQ(QvDb.terms, 50) << where;
        EXPECT_TRUE(isTrue(lfmnsolutioncurrent())) << where;
        run({"aquifer", "global", "perm 12", "return"});
        EXPECT_EQ(QvDb.count, 4) << where;
        EXPECT_EQ(QvDb.tolerance, 1e-8) << where;
        EXPECT_EQ(QvDb.farDistance, 2.0) << where;
        EXPECT_EQ(QvDb.terms, 200) << where;
        fresh();
    }
}

// With AUTO off the layer check keeps the doublets whatever changed beside them; a reset or clear
// of another family clears the zones' constants while the doublets keep theirs. The next solve
// prepares them again: its heads are those of the model solved afresh, continuous across the
// zone's sides. (Unprepared, the doublets joined heads 27 m apart after a new layer conductivity,
// and put 155 m into the zone of 35 m after a well reset.)
TEST_F(ZoneDoublets, DoubletsKeptWhileTheAquiferChangedArePreparedAgain) {
    const std::vector<Kept> cases = {
        {"new layer conductivity with AUTO off",
         [](Complex) {
             run({"aquifer", "auto off", "global", "perm 20", "return"});
         },
         {"aquifer", "global", "perm 20", "return"}},
        {"solve switch off with AUTO off",
         [](Complex) {
             run({"aquifer", "auto off", "solve off", "return"});
         },
         {"aquifer", "solve off", "return"},
         5e-5},
        {"well reset",
         [](Complex) {
             run({"well", "reset", "yes", "return"});
         },
         {}},
        {"wells cleared by the front end", [](Complex) { wlclear(); }, {}},
        {"well entered and removed",
         [](Complex shift) {
             run({"well", "give", point(Complex(500, 500) + shift) + " 100 0.3", "return"});
             wlclear();
         },
         {}},
    };
    for (const Complex shift : kShifts) {
        for (const Kept& c : cases) {
            const std::string where = c.name + at(shift);
            const std::vector<Complex> points = probes(shift);
            solve(model({square()}, shift) + c.sameModel);
            const std::vector<double> expected = heads(points);
            fresh();

            solve(model({square()}, shift));
            c.change(shift);
            ASSERT_EQ(QvDb.count, 4) << where;
            solve({});
            const std::vector<double> h = heads(points);
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_TRUE(near("head " + where + at(points[i]), h[i], expected[i], c.tolerance));
            }
            continuousAcrossEveryDoublet(where);
            fresh();
        }
    }
}

// --- A zone along part of another's side --------------------------------------------------------

// Two collinear doublets along the stretch two zones share: neither has the right zone on both
// sides, and the solve gave heads tens of metres off. The side is cut at the other zone's nodes:
// no two doublets overlap, and the heads are those of the same zones with those nodes entered by
// hand, continuous across every side.
TEST_F(ZoneDoublets, ZoneAlongPartOfAnotherSideSharesOneDoubletThere) {
    for (const Complex shift : kShifts) {
        for (const Neighbours& c : neighbours()) {
            const std::string where = c.name + at(shift);
            std::vector<Complex> points;
            for (double x = -25.0; x <= 225.0; x += 12.5) {
                for (double y = -75.0; y <= 225.0; y += 12.5)
                    points.push_back(Complex(x, y) + shift);
            }
            solve(model(c.withNodes, shift));
            const int placed = QvDb.count;
            continuousAcrossEveryDoublet("by hand: " + where);
            const std::vector<double> expected = heads(points);
            fresh();

            solve(model(c.zones, shift));
            EXPECT_EQ(QvDb.count, placed) << where;
            for (int i = 1; i <= QvDb.count; ++i) {
                for (int j = i + 1; j <= QvDb.count; ++j) {
                    // The stretch of doublet j on the line of doublet i, in i's local units.
                    const Complex a = zlocal(QvDb.ends[j][0], QvDb.ends[i][0], QvDb.ends[i][1]);
                    const Complex b = zlocal(QvDb.ends[j][1], QvDb.ends[i][0], QvDb.ends[i][1]);
                    if (std::abs(a.imag()) > 1e-9 || std::abs(b.imag()) > 1e-9) continue;
                    const double overlap = std::min(std::max(a.real(), b.real()), 1.0) -
                                           std::max(std::min(a.real(), b.real()), -1.0);
                    EXPECT_LE(overlap, 1e-9) << where << ": doublets " << i << " and " << j;
                }
            }
            const std::vector<double> h = heads(points);
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_TRUE(near("head " + where + at(points[i]), h[i], expected[i], 1e-9));
            }
            continuousAcrossEveryDoublet(where);
            fresh();
        }
    }
}

}  // namespace
}  // namespace zyfon::test
