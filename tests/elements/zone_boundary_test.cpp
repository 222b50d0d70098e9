// Reported values on the sides and nodes of aquifer zones solved with their doublets: the head and
// the discharge on a side are their limits from the zone the inside test assigns the point to,
// continuous with those of the other side; at a node the head is its limit along the zone's corner
// and the discharge its limit, or a note where it has none. Off the sides and nodes nothing
// changes, and neither do the solution's conditions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/headless.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "tests/command/scratch_dir.h"
#include "tests/elements/doublet/fresh_doublets.h"
#include "tests/elements/doublet/zone_fixture.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kNoLimit =
    "+++NO SINGLE LIMIT OF THE DISCHARGE AT THIS NODE OF AN AQUIFER ZONE+++";

// How often `what` stands in `text`.
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Where the values of the zone are taken as its limits: a hundredth of a millimetre into it.
constexpr double kInto = 1e-5;

class ZoneBoundary : public ZoneTest {
  protected:
    void SetUp() override {
        ZoneTest::SetUp();
        mnsetlayer(1);
    }

    static std::string point(Complex z) {
        std::ostringstream out;
        out.precision(17);
        out << z.real() << " " << z.imag();
        return out.str();
    }

    // POLY INPUT of a zone and its conductivity at a point inside it.
    static std::vector<std::string> zone(const std::string& key, const std::vector<Complex>& nodes,
                                         Complex inside, double k) {
        std::vector<std::string> lines = {"poly", "input " + key};
        for (const Complex& z : nodes) lines.push_back(point(z));
        lines.emplace_back("return");
        lines.push_back("perm " + point(inside) + " " + std::to_string(k));
        return lines;
    }

    // The model of these tests: k 20, H 25, base 0, reference head 40 at (-2000, 0), uniform flow
    // 0.5 in +x, and the zones; everything moved by shift. Then the lines of the solve.
    static batch::RunResult model(const std::vector<std::string>& zones, Complex shift,
                                  const std::vector<std::string>& solve = {"solve"}) {
        const std::vector<std::string> lines = {"aquifer", "perm 20", "thic 25", "base 0"};
        return run(lines + zones +
                   std::vector<std::string>{"return", "reference",
                                            point(shift + Complex(-2000, 0)) + " 40", "return",
                                            "given", "unif 0.5 0", "return"} +
                   solve);
    }

    static std::vector<Complex> rectangle(Complex shift, double x0, double y0, double x1,
                                          double y1) {
        return {shift + Complex(x0, y0), shift + Complex(x1, y0), shift + Complex(x1, y1),
                shift + Complex(x0, y1)};
    }

    // The side of a boundary point on which points lie in the zone the inside test assigns the
    // point to: the unit normal pointing there.
    static Complex intoZone(Complex z, Complex normal) {
        const int zone = aqzoneentry(1, z);
        if (aqzoneentry(1, z + 1e-3 * normal) == zone) return normal;
        EXPECT_EQ(aqzoneentry(1, z - 1e-3 * normal), zone) << "no side is the zone of" << at(z);
        return -normal;
    }

    // Every side of every stored polygon, walked every `step` metres short of its nodes, with the
    // unit normal to its left.
    template <class F>
    static void alongSides(double step, F f) {
        for (int k = 1; k <= bnnpolygons(); ++k) {
            for (int j = 1; j <= bnnsides(k); ++j) {
                const Complex a = bnnode(j, k);
                const Complex b = bnnode(j + 1, k);
                const double length = std::abs(b - a);
                const Complex along = (b - a) / length;
                for (double t = step; t < length - 0.5 * step; t += step) {
                    f(a + t * along, along * Complex(0.0, 1.0));
                }
            }
        }
    }

    // The bisector of polygon k's interior at node j.
    static Complex bisector(int j, int k) {
        const Complex node = bnnode(j, k);
        const Complex out = (bnnode(j + 1, k) - node) / std::abs(bnnode(j + 1, k) - node);
        const Complex back = (bnnode(j - 1, k) - node) / std::abs(bnnode(j - 1, k) - node);
        double angle = std::arg(back / out);
        if (angle <= 0.0) angle += 2.0 * std::numbers::pi;
        return out * std::polar(1.0, 0.5 * angle);
    }

    // Every node of every stored polygon, with a direction into the zone the inside test assigns
    // it to, away from every side: the bisector of the zone's corner where the node is one of the
    // zone's, the zone's inward normal where it lies on one of its sides, outward along the
    // polygon's exterior bisector where no zone holds it.
    template <class F>
    static void atNodes(F f) {
        for (int k = 1; k <= bnnpolygons(); ++k) {
            for (int j = 1; j <= bnnsides(k); ++j) {
                const Complex node = bnnode(j, k);
                const int zone = aqzoneentry(1, node);
                Complex into = -bisector(j, k);
                if (zone > 0) {
                    const int z = QvAq.entries[static_cast<std::size_t>(zone)].polygon;
                    for (int i = 1; i <= bnnsides(z); ++i) {
                        const Complex a = bnnode(i, z);
                        const Complex b = bnnode(i + 1, z);
                        if (std::abs(a - node) < 1e-9 * std::abs(b - a)) into = bisector(i, z);
                        const Complex Z = (2.0 * node - a - b) / (b - a);
                        if (std::abs(Z.imag()) < 1e-12 && std::abs(Z.real()) < 1.0 - 1e-9) {
                            into = (b - a) / std::abs(b - a) * Complex(0.0, 1.0);
                        }
                    }
                }
                EXPECT_EQ(aqzoneentry(1, node + 1e-2 * into), zone) << at(node);
                f(node, into);
            }
        }
    }

    // Along every side: the head, the grid's head and the discharge are those just inside the
    // point's zone, the head continuous with the other side's within the doublets' fit; points a
    // millimetre off the side keep their plain values.
    static void expectLimitsAlongSides(const std::string& what, double fit) {
        alongSides(5.0, [&](Complex z, Complex normal) {
            const std::string where = what + at(z);
            const Complex into = intoZone(z, normal);
            const double head = mnzonehead(1, z);
            EXPECT_TRUE(near("head" + where, head, mnhead(1, z + kInto * into), 1e-7));
            EXPECT_TRUE(near("grid head" + where, mngridhead(ComplexF(z)), head, 1e-6));
            EXPECT_NEAR(mnhead(1, z - kInto * into), head, fit) << "across" << where;
            const std::optional<Complex> w = mnzonedischarge(1, z);
            ASSERT_TRUE(w.has_value()) << where;
            EXPECT_TRUE(near("discharge" + where, *w, mndischarge(1, z + kInto * into), 1e-4));
            const Complex off = z + 1e-3 * normal;
            EXPECT_EQ(mnzonehead(1, off), mnhead(1, off)) << where;
            EXPECT_EQ(mnzonedischarge(1, off), mndischarge(1, off)) << where;
        });
    }

    // At every node: the head is its limit along the path into its zone (extrapolated from
    // points 5 and 10 mm out, beyond the node's tolerance), and within `fit` of the heads 10 mm
    // from the node all around it.
    static void expectLimitsAtNodes(const std::string& what, double fit) {
        atNodes([&](Complex node, Complex into) {
            const std::string where = what + at(node);
            const double head = mnzonehead(1, node);
            const double limit =
                2.0 * mnhead(1, node + 5e-3 * into) - mnhead(1, node + 1e-2 * into);
            // The uniform flow's single-precision potential 1e5 from the origin shakes the heads
            // there by some 1e-5, and the extrapolations by a few times that.
            EXPECT_TRUE(near("node head" + where, head, limit, 5e-6));
            for (int turn = 0; turn < 8; ++turn) {
                const Complex around = node + 0.01 * std::polar(1.0, turn * std::numbers::pi / 4);
                EXPECT_NEAR(mnzonehead(1, around), head, fit) << "around" << where;
            }
        });
    }
};

// A square zone from a command file as the driver reads it, its heads asked on its sides and at its
// corners and its discharge at a corner: each printed head is the head a hundredth of a millimetre
// into the zone, to the printed digits, and the corner's discharge a note, no value of 1e7.
TEST_F(ZoneBoundary, ReportedModelFromACommandFile) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const ScratchDir dir;
        const std::vector<Complex> points = {{50, 100}, {100, 30}, {0, 30},  {100, 100},
                                             {0, 0},    {100, 0},  {0, 100}, {50, 0}};
        std::string file = "polygon\ninput sq\n";
        for (const Complex& z : rectangle(shift, 0, 0, 100, 100)) file += point(z) + "\n";
        file += "return\naquifer\nperm 20\nthic 25\nbase 0\npolygon sq\nperm " +
                point(shift + Complex(50, 50)) + " 2\nglobal\nreturn\nreference\n" +
                point(shift + Complex(-2000, 0)) +
                " 40\nreturn\ngiven\nunif 0.5 0\nreturn\nsolve\ncheck\n";
        for (const Complex& z : points) file += "head " + point(shift + z) + "\n";
        file += "discharge " + point(shift + Complex(100, 100)) + "\nreturn\n";
        ScratchDir::write("square.dat", file);
        const auto r = session().runFile("square.dat");
        const std::string where = " moved by" + at(shift);
        ASSERT_THAT(r.text, Not(HasSubstr("SINGULAR"))) << where;
        std::vector<double> heads;
        std::istringstream in(r.text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("  1 ", 0) != 0) continue;
            std::istringstream fields(line);
            double layer = 0.0, x = 0.0, y = 0.0, head = 0.0;
            if (fields >> layer >> x >> y >> head) heads.push_back(head);
        }
        ASSERT_EQ(heads.size(), points.size()) << r.text;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Complex z = shift + points[i];
            const Complex centre = shift + Complex(50, 50);
            const Complex inside = z + kInto * (centre - z) / std::abs(centre - z);
            EXPECT_TRUE(
                near("printed head" + at(points[i]) + where, heads[i], mnhead(1, inside), 6e-6));
        }
        EXPECT_THAT(r.text, HasSubstr("LAYER, X , Y        1  1.00" +
                                      std::string(shift.real() == 0.0 ? "000E+02" : "100E+05")))
            << where;
        EXPECT_THAT(r.text, HasSubstr(kNoLimit + "\n")) << where;
        EXPECT_THAT(r.text, Not(HasSubstr("E+07"))) << where;
        freshDoublets();
        run({"rese", "yes"});
    }
}

// The square zone swept along every side every 5 m and at every node, at the origin and far
// from it; the doublets there have no end that the next one does not take up exactly, so the
// discharge has no limit at a node.
TEST_F(ZoneBoundary, SquareZoneSwept) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const std::string where = " moved by" + at(shift);
        const auto r =
            model(zone("sq", rectangle(shift, 0, 0, 100, 100), shift + Complex(50, 50), 2), shift);
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << where << r.text;
        expectLimitsAlongSides(where, 5e-3);
        expectLimitsAtNodes(where, 0.01);
        atNodes([&](Complex node, Complex) {
            EXPECT_FALSE(mnzonedischarge(1, node).has_value()) << where << at(node);
        });
        freshDoublets();
        run({"rese", "yes"});
    }
}

// A grid of round spacing over the square has nodes on its sides and at its corners: the exported
// Surfer grid holds the limits there (it held the mixed values, 18.69 on the top side).
TEST_F(ZoneBoundary, ExportedGridHoldsTheLimitsOnSidesAndCorners) {
    const auto r = model(zone("sq", rectangle({}, 0, 0, 100, 100), {50, 50}, 2), {});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    const ScratchDir dir;
    run({"switch", "overwritefiles on", "return", "window -50 -50 150 150", "grid 20", "grid",
         "swrite", "grid", "zone.grd", "return", "return"});
    std::istringstream in(ScratchDir::read("zone.grd"));
    std::string tag;
    int nx = 0, ny = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, low = 0, high = 0;
    in >> tag >> nx >> ny >> x0 >> x1 >> y0 >> y1 >> low >> high;
    ASSERT_EQ(tag, "DSAA");
    ASSERT_EQ(nx, 21);
    ASSERT_EQ(ny, 21);
    int onBoundary = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            double value = 0.0;
            ASSERT_TRUE(static_cast<bool>(in >> value));
            const Complex z(x0 + i * (x1 - x0) / (nx - 1), y0 + j * (y1 - y0) / (ny - 1));
            const bool boundary =
                (z.real() >= 0 && z.real() <= 100 && z.imag() >= 0 && z.imag() <= 100) &&
                (z.real() == 0 || z.real() == 100 || z.imag() == 0 || z.imag() == 100);
            if (boundary) ++onBoundary;
            EXPECT_TRUE(near("exported head" + at(z), value, mnzonehead(1, z), 1e-5)) << boundary;
        }
    }
    EXPECT_EQ(onBoundary, 40);
}

// Zones that share a side, a zone nested along its parent's side and a zone with a notch: every
// side is a limit from the zone the inside test picks (the smaller of two that share the side),
// continuous with the other side.
TEST_F(ZoneBoundary, SharedNestedAndNotchedZonesSwept) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const std::string where = " moved by" + at(shift);
        const std::vector<Complex> notched = {shift + Complex(300, 0),   shift + Complex(400, 0),
                                              shift + Complex(400, 100), shift + Complex(370, 100),
                                              shift + Complex(370, 40),  shift + Complex(330, 40),
                                              shift + Complex(330, 100), shift + Complex(300, 100)};
        // The nook's sides along the west zone's run between nodes of both, so that the two share
        // their doublets there.
        const std::vector<Complex> west = {shift + Complex(0, 0),   shift + Complex(40, 0),
                                           shift + Complex(100, 0), shift + Complex(100, 100),
                                           shift + Complex(0, 100), shift + Complex(0, 40)};
        const auto r = model(
            zone("west", west, shift + Complex(20, 80), 5) +
                zone("east", rectangle(shift, 100, 0, 250, 100), shift + Complex(200, 50), 40) +
                zone("nook", rectangle(shift, 0, 0, 40, 40), shift + Complex(20, 20), 60) +
                zone("notch", notched, shift + Complex(310, 10), 8),
            shift, {"iter 0.01 10"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << where << r.text;
        expectLimitsAlongSides(where, 0.02);
        expectLimitsAtNodes(where, 0.05);
        freshDoublets();
        run({"rese", "yes"});
    }
}

// NDIS from or to a point on a zone's side or node: the discharge there is its limit along the
// segment, and along a side (where the segment's points lie on it) the limit from the zone, whose
// normal part is the same from both sides. Along the square's sides from corner to corner the four
// fluxes balance, nothing entering or leaving the square otherwise (the corners gave some 4e8);
// a segment that ends on a side, from outside or from inside, carries the flux of the same segment
// ending a tenth of a millimetre short of it. The segments from corner to corner carry the note
// that the discharge has no single limit at their ends.
TEST_F(ZoneBoundary, FlowAcrossSegmentsEndingOnSidesAndNodes) {
    // The fluxes of the NDIS lines; a line with an end at a corner writes the note that the
    // discharge has no single limit there.
    const auto fluxes = [](const std::vector<std::string>& lines, int notes) {
        const auto c =
            run(std::vector<std::string>{"check"} + lines + std::vector<std::string>{"return"});
        std::vector<std::string> messages;
        for (const auto& line : c.lines) {
            if (line.text.starts_with("+++")) messages.push_back(line.text);
        }
        EXPECT_EQ(messages, std::vector<std::string>(static_cast<std::size_t>(notes), kNoLimit))
            << c.text;
        std::vector<double> flux;
        for (const auto& line : c.lines) {
            if (line.text.starts_with("FLUX= ")) flux.push_back(std::stod(line.text.substr(6)));
        }
        EXPECT_EQ(flux.size(), lines.size()) << c.text;
        return flux;
    };
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const std::string where = " moved by" + at(shift);
        const auto r =
            model(zone("sq", rectangle(shift, 0, 0, 100, 100), shift + Complex(50, 50), 2), shift);
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << where << r.text;
        const auto ndis = [&](Complex a, Complex b) {
            return "ndis " + point(shift + a) + " " + point(shift + b) + " 1e-6 14";
        };
        const std::vector<double> sides =
            fluxes({ndis({0, 0}, {100, 0}), ndis({100, 0}, {100, 100}), ndis({100, 100}, {0, 100}),
                    ndis({0, 100}, {0, 0})},
                   4);
        ASSERT_EQ(sides.size(), 4u);
        // The uniform flow 0.5 enters across the west side, less of it than the 50 the square
        // would take without the zone.
        EXPECT_GT(sides[3], 1.0) << where;
        EXPECT_LT(sides[3], 50.0) << where;
        EXPECT_NEAR(sides[0] + sides[1] + sides[2] + sides[3], 0.0, 1e-3 * sides[3]) << where;
        for (const double x : {-50.0, 50.0}) {
            const double end = x < 0.0 ? -1e-4 : 1e-4;
            const std::vector<double> across =
                fluxes({ndis({x, 30}, {0, 30}), ndis({x, 30}, {end, 30})}, 0);
            ASSERT_EQ(across.size(), 2u);
            EXPECT_TRUE(near("flux to the side from x = " + std::to_string(x) + where, across[0],
                             across[1], 1e-4));
        }
        freshDoublets();
        run({"rese", "yes"});
    }
}

// The doublets' tolerance moves the logarithm off the element near its ends. Across the range
// DOUBLET TOLE accepts, the square zone (of conductivity 50) has the heads it has with
// the default tolerance: on and beside its sides, at its corners, and around them inside and just
// beyond the corners' neighbourhoods (a node tolerance of 1e-5 of half the 100 m sides: 0.5 mm).
// Just beyond the range (1e-5) the heads a little over half a millimetre from the corners are
// 2.4 m off: that value is refused, and the heads stay.
TEST_F(ZoneBoundary, HeadsAreTheSameAcrossTheToleranceRange) {
    const std::string refused = "+++TOLERANCE MUST LIE ABOVE 1E-09 AND BELOW 7E-06; NOT CHANGED+++";
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const std::string where = " moved by" + at(shift);
        std::vector<Complex> probes;
        std::vector<bool> onBoundary;
        const auto probe = [&](Complex z, bool boundary) {
            probes.push_back(z);
            onBoundary.push_back(boundary);
        };
        const auto solveWith = [&](const std::string& tolerance) {
            freshDoubletModule();
            resetModel();
            const auto solved =
                model(zone("sq", rectangle(shift, 0, 0, 100, 100), shift + Complex(50, 50), 50),
                      shift, {"doublet", "tole " + tolerance, "retu", "solve"});
            std::vector<double> heads;
            for (std::size_t i = 0; i < probes.size(); ++i) {
                heads.push_back(onBoundary[i] ? mnzonehead(1, probes[i]) : mnhead(1, probes[i]));
            }
            return std::make_pair(solved, heads);
        };
        solveWith("1e-8");
        alongSides(5.0, [&](Complex z, Complex normal) {
            probe(z, true);
            probe(z + 1e-3 * normal, false);
            probe(z - 1e-3 * normal, false);
        });
        atNodes([&](Complex node, Complex) {
            probe(node, true);
            for (const double radii : {0.5, 1.1, 1.2, 1.4, 2.0, 4.0}) {
                for (int turn = 0; turn < 16; ++turn) {
                    const double angle = (turn + 0.5) * std::numbers::pi / 8.0;
                    probe(node + radii * 5e-4 * std::polar(1.0, angle), true);
                }
            }
        });
        const std::vector<double> reference = solveWith("1e-8").second;
        for (const std::string tolerance : {"1.01e-9", "6.99e-6", "1e-5"}) {
            const auto [solved, heads] = solveWith(tolerance);
            if (tolerance == "1e-5") {
                EXPECT_EQ(solved.linesOf(batch::Channel::Error), std::vector<std::string>{refused})
                    << where;
                EXPECT_EQ(QvDb.tolerance, 1e-8) << where;
            } else {
                EXPECT_THAT(solved.text, Not(HasSubstr("+++"))) << where << solved.text;
                EXPECT_EQ(QvDb.tolerance, std::stod(tolerance)) << where;
            }
            for (std::size_t i = 0; i < probes.size(); ++i) {
                EXPECT_NEAR(heads[i], reference[i], 1e-9)
                    << "TOLE " << tolerance << where << at(probes[i] - shift);
            }
        }
        freshDoubletModule();
        run({"rese", "yes"});
    }
}

// At a corner of the square the doublets' ends leave the discharge without a single limit: it
// grows like 1/r towards the corner, across a segment leaving it (15 at 1.4 cm, 96 at 1.4 mm from
// the square's lower left corner), so the flow across a segment from or to the corner grows
// without bound as the sum's first point nears it. DISC writes the note in its place; NDIS of
// CHECK and of TRACE's cursor menu write it before their result, which then gives no relative
// error or accuracy. A segment from beside the
// corner, or at a corner of a zone without doublets, writes none.
TEST_F(ZoneBoundary, FlowFromACornerWithoutADischargeLimitCarriesTheNote) {
    for (const bool doublets : {true, false}) {
        for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
            const std::string where =
                " moved by" + at(shift) + (doublets ? "" : " without doublets");
            batch::headless().aqAuto = doublets;
            const auto r = model(
                zone("sq", rectangle(shift, 0, 0, 100, 100), shift + Complex(50, 50), 2), shift);
            ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << where << r.text;
            const std::string corner = point(shift);
            // Beside the corner by a few of the single-precision steps NDIS takes its ends in.
            const std::string beside = point(shift + Complex(-0.02, -0.02));
            const std::string away = point(shift + Complex(-50, -50));
            // The notes of a run, each followed by the result it belongs to.
            const auto notesBefore = [](const batch::RunResult& run, const std::string& result) {
                int notes = 0;
                for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
                    if (run.lines[i].text != kNoLimit) continue;
                    EXPECT_TRUE(run.lines[i + 1].text.starts_with(result)) << run.text;
                    ++notes;
                }
                return notes;
            };
            const auto check =
                run({"check", "ndis " + corner + " " + away, "ndis " + away + " " + corner,
                     "ndis " + beside + " " + away, "return"});
            EXPECT_EQ(notesBefore(check, "FLUX= "), doublets ? 2 : 0) << where;
            // A flow without a value has no relative error either.
            EXPECT_EQ(occurrences(check.text, "RELATIVE ERROR"), doublets ? 1 : 3) << where;
            EXPECT_THAT(check.text, Not(HasSubstr("NaN"))) << where;
            // The cursor's segments run on from the end of the one before.
            const auto cursor =
                run({"trace", "cursor off", "start", beside + " ndis", away + " ndis",
                     corner + " ndis", away + " ndis", "endd", "ret"});
            EXPECT_EQ(notesBefore(cursor, "DISCHARGE COMPUTED BETWEEN"), doublets ? 2 : 0) << where;
            // Four reports (the last ENDD's, of a segment without length), two without accuracy.
            EXPECT_EQ(occurrences(cursor.text, "DISCHARGE= "), 4) << where;
            EXPECT_EQ(occurrences(cursor.text, " ACCURACY= "), doublets ? 2 : 4) << where;
            freshDoubletModule();
            run({"rese", "yes"});
        }
    }
}

// Without doublets (AUTO OFF) a zone only adds its constant and its properties: the discharge is
// the uniform flow everywhere, and its limit at every node.
TEST_F(ZoneBoundary, WithoutDoubletsTheDischargeHasItsLimitAtTheNodes) {
    batch::headless().aqAuto = false;
    const auto r = model(zone("sq", rectangle({}, 0, 0, 100, 100), {50, 50}, 2), {});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDb.count, 0);
    atNodes([&](Complex node, Complex into) {
        const std::optional<Complex> w = mnzonedischarge(1, node);
        ASSERT_TRUE(w.has_value()) << at(node);
        EXPECT_TRUE(near("node discharge" + at(node), *w, Complex(0.5, 0.0), 1e-9));
        EXPECT_TRUE(near("node head" + at(node), mnzonehead(1, node),
                         mnhead(1, node + kInto * into), 1e-6));
    });
    const auto c = run({"check", "disc 100 100", "retu"});
    EXPECT_THAT(c.text, HasSubstr("QX       , QY          5.00000E-01"));
    EXPECT_THAT(c.text, Not(HasSubstr(kNoLimit)));
}

}  // namespace
}  // namespace zyfon::test
