// Aquifer inhomogeneities solved with their doublets (AUTO on, order 6, overspecification 4):
// a circular zone of other conductivity in uniform flow against the closed form, the conditions
// between the control points, the water balance, zones of other base and thickness under ITER,
// and the regeneration of the doublets by the layer check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/base/fresh_record.h"
#include "engine/elements/doublet/doublet_equations.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_menu.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/polynomial.h"
#include "engine/solver/equations.h"
#include "tests/command/scratch_dir.h"
#include "tests/elements/doublet/fresh_doublets.h"
#include "tests/elements/doublet/zone_fixture.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kZoneRadius = 100.0;
constexpr int kZoneSides = 40;

// The numbers of a report line in D format.
std::vector<double> dFields(std::string fields) {
    for (char& ch : fields) ch = ch == 'D' ? 'E' : ch;
    std::istringstream in(fields);
    std::vector<double> values;
    for (double v = 0.0; in >> v;) values.push_back(v);
    return values;
}

class DoubletModel : public ZoneTest {
  protected:
    static std::vector<Complex> zoneNodes(Complex centre) {
        std::vector<Complex> nodes;
        for (int k = 0; k < kZoneSides; ++k) {
            nodes.push_back(centre +
                            std::polar(kZoneRadius, 2.0 * std::numbers::pi * k / kZoneSides));
        }
        return nodes;
    }

    // POLY with the polygon entered in place, then the zone's properties at its centre.
    struct Property {
        std::string keyword;
        double value;
    };
    static std::vector<std::string> zoneLines(const std::string& key, Complex centre,
                                              const std::vector<Property>& properties) {
        std::vector<std::string> lines = {"poly", "input " + key};
        for (const Complex& z : zoneNodes(centre)) {
            lines.push_back(std::to_string(z.real()) + " " + std::to_string(z.imag()));
        }
        lines.emplace_back("return");
        const std::string at = std::to_string(centre.real()) + " " + std::to_string(centre.imag());
        for (const Property& p : properties) {
            lines.push_back(p.keyword + " " + at + " " + std::to_string(p.value));
        }
        return lines;
    }

    // A confined aquifer k = 10, H = 10, base 0, uniform flow Q0 = 1 in +x, reference head 100
    // (3000 west of the origin moved by shift).
    static std::vector<std::string> modelLines(const std::vector<std::string>& zone,
                                               Complex shift = {}) {
        std::vector<std::string> lines = {"aquifer", "perm 10", "thic 10", "base 0"};
        const std::string reference =
            std::to_string(shift.real() - 3000.0) + " " + std::to_string(shift.imag()) + " 100";
        lines = lines + zone + std::vector<std::string>{"return", "reference", reference, "return",
                                                        "given",  "unif 1 0",  "return"};
        return lines;
    }

    // Points of every doublet between its control points, just left and right of the element.
    template <class F>
    static void betweenControlPoints(F f) {
        for (int i = 1; i <= QvDb.count; ++i) {
            const Complex z1 = QvDb.ends[i][0];
            const Complex z2 = QvDb.ends[i][1];
            for (const double x : {-0.7, -0.2, 0.0, 0.45, 0.8}) {
                f(i, zglobal({x, 1e-6}, z1, z2), zglobal({x, -1e-6}, z1, z2),
                  (z2 - z1) / std::abs(z2 - z1));
            }
        }
    }
};

TEST_F(DoubletModel, CircularZoneInUniformFlowHasTheUniformInsideDischarge) {
    const double k1 = 10.0;
    const double k2 = 50.0;
    const auto r = run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})) +
                       std::vector<std::string>{"solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_THAT(r.text, HasSubstr("DOUBLET ITER:MAX ER,AV ER,ACC "));
    ASSERT_EQ(QvDb.count, kZoneSides);
    const double inside = 2.0 * k2 / (k1 + k2);
    for (const Complex z : {Complex(0, 0), Complex(40, 20), Complex(-50, -30), Complex(10, -60)}) {
        EXPECT_TRUE(
            near("inside discharge" + at(z), mndischarge(1, z), Complex(inside, 0.0), 2e-3));
    }
    // Head and normal flux continuous between the control points of every side.
    betweenControlPoints([](int i, Complex left, Complex right, Complex along) {
        const std::string where = " of doublet " + std::to_string(i) + at(left);
        EXPECT_TRUE(near("head" + where, mnhead(1, left), mnhead(1, right), 1e-6, 1.0));
        const auto normal = [&](Complex z) {
            return (std::conj(mndischarge(1, z)) * std::conj(along * Complex(0.0, 1.0))).real();
        };
        EXPECT_TRUE(near("normal flux" + where, normal(left), normal(right), 1e-4, 1.0));
    });
    // The flow through the chord x = 0 of the zone is the uniform inside discharge times its
    // length (the sign of the normal flux aside).
    float error = 0.0f;
    const float through = mnndischarge(1, {0.0f, -90.0f}, {0.0f, 90.0f}, 0.0f, 1e-6f, error, 16);
    EXPECT_NEAR(std::abs(through), inside * 180.0, 2e-3 * inside * 180.0);
}

TEST_F(DoubletModel, ZoneOfOtherBaseAndThicknessConvergesWithContinuousHeads) {
    // The zone is thicker and lies deeper: its transmissivity follows the head, which ITER
    // converges.
    const auto r = run(modelLines(zoneLines("deep", {0.0, 0.0}, {{"base", -5.0}, {"thic", 20.0}})) +
                       std::vector<std::string>{"iter 0.0001 20"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDb.count, kZoneSides);
    for (int i = 1; i <= QvDb.count; ++i) {
        for (int j = 1; j <= QvDb.controlCount[i]; ++j) {
            const DoubletSides sides = dbsides(1, i, QvDb.controlPoints[i][j - 1]);
            EXPECT_NEAR(sides.headLeft, sides.headRight, 1e-4)
                << "doublet " << i << " control point " << j;
        }
    }
    betweenControlPoints([](int i, Complex left, Complex right, Complex) {
        EXPECT_NEAR(mnhead(1, left), mnhead(1, right), 1e-3) << "doublet " << i << at(left);
    });
    // The check's control report shows the same pairs.
    const auto c = run({"check", "doub", "rang 1 40", "cont", "retu", "retu"});
    int lines = 0;
    std::istringstream in(c.text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("X,Y,HEAD+,HEAD-   ", 0) != 0) continue;
        ++lines;
        std::string fields = line.substr(18);
        for (char& ch : fields) ch = ch == 'D' ? 'E' : ch;
        std::istringstream values(fields);
        double x = 0.0;
        double y = 0.0;
        double left = 0.0;
        double right = 0.0;
        values >> x >> y >> left >> right;
        EXPECT_NEAR(left, right, 2e-4) << line;
    }
    EXPECT_EQ(lines, kZoneSides * 24);
}

TEST_F(DoubletModel, LayerCheckPlacesOneDoubletPerSideAndOnePerSharedSide) {
    // Two squares sharing the side x = 100.
    const std::vector<std::string> lines = {
        "aquifer", "perm 10", "thic 10", "base 0",  "poly",          "input a",        "0 0",
        "100 0",   "100 100", "0 100",   "return",  "perm 50 50 20", "poly",           "input b",
        "100 0",   "200 0",   "200 100", "100 100", "return",        "perm 150 50 30", "return"};
    const auto r = run(lines);
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_EQ(QvDb.count, 7);
    for (int i = 1; i <= QvDb.count; ++i) {
        EXPECT_EQ(QvDb.order[i], 6);
        EXPECT_EQ(QvDb.controlCount[i], 24);
        EXPECT_EQ(QvDb.layer[i], 1);
    }
    // AUTO OFF: the layer check leaves the doublets alone; a reset removes them.
    run({"aquifer", "auto off", "return"});
    EXPECT_EQ(QvDb.count, 7);
    run({"aquifer", "order 3", "over 2", "auto on", "return"});
    EXPECT_EQ(QvDb.count, 7);
    EXPECT_EQ(QvDb.order[1], 3);
    EXPECT_EQ(QvDb.controlCount[1], 6);
}

TEST_F(DoubletModel, AutoOffPlacesNoDoublets) {
    batch::headless().aqAuto = false;
    const auto r = run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})));
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_EQ(QvDb.count, 0);
}

TEST_F(DoubletModel, RegeneratedDoubletsArePreparedForTheNextSolve) {
    run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})) +
        std::vector<std::string>{"solve"});
    const Complex inside(2.0 * 50.0 / (10.0 + 50.0), 0.0);
    // RETURN of the AQUIFER menu after a new overspecification places the doublets anew, with
    // zero strengths, and invalidates the solution (the zone's constants are cleared); the next
    // solve must prepare both again.
    const auto r = run({"aquifer", "over 3", "return", "solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_TRUE(near("inside discharge", mndischarge(1, {20.0, 10.0}), inside, 2e-3));
    betweenControlPoints([](int i, Complex left, Complex right, Complex) {
        EXPECT_NEAR(mnhead(1, left), mnhead(1, right), 1e-4) << "doublet " << i << at(left);
    });
}

TEST_F(DoubletModel, DoubletEnteredAfterASolveIsPrepared) {
    // A doublet between two zones' halves entered by hand after the first solve: equal
    // properties on both sides, so its strengths stay zero and the model keeps its heads.
    run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})) +
        std::vector<std::string>{"solve"});
    const double before = mnhead(1, {-300.0, 40.0});
    const auto r = run({"doublet", "elem", "-500 -200", "-500 200", "retu", "solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDb.count, kZoneSides + 1);
    const int added = QvDb.count;
    EXPECT_TRUE(near("first control point", QvDb.controlPoints[added][0],
                     zglobal({-std::cos(std::numbers::pi / 48.0), 0.0}, {-500, -200}, {-500, 200}),
                     1e-12));
    EXPECT_NEAR(QvDb.kLeft[added], 10.0, 1e-12);
    EXPECT_NEAR(QvDb.kRight[added], 10.0, 1e-12);
    EXPECT_NEAR(mnhead(1, {-300.0, 40.0}), before, 1e-6);
}

TEST_F(DoubletModel, AnUndefinedHeadDifferenceNeverReadsAsConverged) {
    run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})) +
        std::vector<std::string>{"solve"});
    Logical converged = kFalse;
    EXPECT_LE(dbaccuracy(converged, 0.05), 0.05);
    EXPECT_TRUE(isTrue(converged));
    QvDb.strength[3][0] = std::numeric_limits<double>::quiet_NaN();
    dbexpansions();
    clearText();
    EXPECT_TRUE(std::isnan(dbaccuracy(converged, 0.05)));
    EXPECT_FALSE(isTrue(converged));
    EXPECT_THAT(text(), HasSubstr("DOUBLET ITER:MAX ER,AV ER,ACC "));
}

TEST_F(DoubletModel, TheSameZoneInTwoLayersGetsDoubletsInEach) {
    // Two confined aquifers k = 10, H = 10 without leakage between them, each in uniform flow
    // Q0 = 1; the same circle is a zone of k = 50 in layer 1 and of k = 20 in layer 2.
    std::vector<std::string> lines = {"aquifer", "layer 1", "perm 10", "thic 10", "base 30",
                                      "layer 2", "perm 10", "thic 10", "base 0",  "layer 1"};
    lines = lines + zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}}) +
            std::vector<std::string>{"layer 2",   "poly zone", "perm 0 0 20", "return",
                                     "reference", "layer 1",   "-3000 0 100", "-3000 0 90",
                                     "return",    "given",     "layer 1",     "unif 1 0",
                                     "layer 2",   "unif 1 0",  "return",      "solve"};
    const auto r = run(lines);
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDb.layerCount[1], kZoneSides);
    ASSERT_EQ(QvDb.layerCount[2], kZoneSides);
    for (const int layer : {1, 2}) {
        const double k2 = layer == 1 ? 50.0 : 20.0;
        const Complex inside(2.0 * k2 / (10.0 + k2), 0.0);
        for (const Complex z : {Complex(0, 0), Complex(40, 20), Complex(-50, -30)}) {
            EXPECT_TRUE(near("layer " + std::to_string(layer) + " inside discharge" + at(z),
                             mndischarge(layer, z), inside, 2e-3));
        }
    }
    betweenControlPoints([](int i, Complex left, Complex right, Complex along) {
        const int layer = QvDb.layer[i];
        const std::string where = " of doublet " + std::to_string(i) + at(left);
        EXPECT_TRUE(near("head" + where, mnhead(layer, left), mnhead(layer, right), 1e-6, 1.0));
        const auto normal = [&](Complex z) {
            return (std::conj(mndischarge(layer, z)) * std::conj(along * Complex(0.0, 1.0))).real();
        };
        EXPECT_TRUE(near("normal flux" + where, normal(left), normal(right), 1e-4, 1.0));
    });
}

// With the aquifer's SOLVE switch off the zone adds no potential constant and its doublets carry
// the whole jump; the reference constant is still solved ahead, so the doublets' first
// linearisation sees the heads of the uniform flow and not a dry aquifer where the flow's potential
// alone is negative (east of the origin here). The heads are those of the same model with the
// switch on, which splits the jump between the zone's constant and its doublets.
TEST_F(DoubletModel, ZoneWithTheSolveSwitchOffSolvesWhereTheFlowPotentialIsNegative) {
    const std::vector<std::string> square = {"poly",  "input sq", "-50 -50", "50 -50",
                                             "50 50", "-50 50",   "return",  "perm 0 0 50"};
    const std::vector<Complex> points = {{0, 0}, {30, -20}, {120, 10}, {-80, 60}, {49.9, 0}};
    std::vector<double> heads;
    for (const std::string solveSwitch : {"solve on", "solve off"}) {
        const auto r = run(modelLines(square + std::vector<std::string>{solveSwitch}) +
                           std::vector<std::string>{"iter 0.005 20"});
        ASSERT_THAT(r.text, Not(HasSubstr("SINGULAR"))) << solveSwitch << r.text;
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << solveSwitch << r.text;
        EXPECT_THAT(r.text, HasSubstr("SOLVING    1 EQUATIONS")) << solveSwitch;
        EXPECT_NEAR(mnhead(1, {-3000.0, 0.0}), 100.0, 1e-5) << solveSwitch;
        // The square's corners bound the doublets' fit.
        betweenControlPoints([&](int i, Complex left, Complex right, Complex) {
            EXPECT_NEAR(mnhead(1, left), mnhead(1, right), 0.02)
                << solveSwitch << " doublet " << i << at(left);
        });
        for (const Complex& z : points) heads.push_back(mnhead(1, z));
        freshDoublets();
        run({"rese", "yes"});
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(heads[i + points.size()], heads[i], 5e-3) << at(points[i]);
    }
}

// Typed as a user would, from a command file: a doublet with coincident ends is refused, so the
// flow field stays the uniform flow (it was NaN at every point of the layer, and the next solve
// aborted on coinciding control points), at the origin and far from it.
TEST_F(DoubletModel, CommandFileWithCoincidentDoubletEndsKeepsTheFlowField) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const auto point = [&](double x, double y) {
            return std::to_string(x + shift.real()) + " " + std::to_string(y + shift.imag());
        };
        const ScratchDir dir;
        ScratchDir::write("coincident.dat",
                          "aquifer\nperm 10\nthic 10\nbase 0\nreturn\n"
                          "reference\n" +
                              point(-3000, 0) +
                              " 100\nreturn\n"
                              "given\nunif 1 0\nreturn\nsolve\ndoublet\nelem\n" +
                              point(5, 5) + "\n" + point(5, 5) +
                              "\nreturn\n"
                              "solve\ncheck\ndischarge " +
                              point(20, 20) +
                              "\n"
                              "return\n");
        const auto r = session().runFile("coincident.dat");
        EXPECT_THAT(r.text, HasSubstr("+++illegal or missing parameters in dbinput+++")) << shift;
        EXPECT_THAT(r.text, HasSubstr("QX       , QY          1.00000E+00  0.00000E+00")) << shift;
        EXPECT_THAT(r.text, Not(HasSubstr("NaN"))) << shift;
        EXPECT_THAT(r.text, Not(HasSubstr("COINCID"))) << shift;
        EXPECT_EQ(QvDb.count, 0) << shift;
        run({"rese", "yes"});
    }
}

// TOLE 1 took the logarithm beside the element along all of it: the solve reported convergence
// with the head 0 beside the zone's sides; smaller values down to 1e-5 moved the control points
// next to the ends or the heads next to the corners. They are refused, and the zone solves with
// the tolerance it had, its heads continuous across its sides and near those of the regional flow.
TEST_F(DoubletModel, ToleranceOutsideItsRangeIsRefusedAndTheZoneSolves) {
    const std::string refused = "+++TOLERANCE MUST LIE ABOVE 1E-09 AND BELOW 7E-06; NOT CHANGED+++";
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const auto r = run(modelLines(zoneLines("zone", shift, {{"perm", 50.0}}), shift) +
                           std::vector<std::string>{"doublet", "tole 1", "tole 0.1", "tole 1e-5",
                                                    "retu", "solve"});
        EXPECT_EQ(r.linesOf(batch::Channel::Error),
                  (std::vector<std::string>{refused, refused, refused}))
            << shift;
        EXPECT_EQ(QvDb.tolerance, 1e-8) << shift;
        betweenControlPoints([&](int i, Complex left, Complex right, Complex) {
            EXPECT_NEAR(mnhead(1, left), mnhead(1, right), 1e-4)
                << shift << " doublet " << i << at(left);
            // Near the regional head 100 - (x + 3000) / 100 of the uniform flow.
            const double regional = 100.0 - (left.real() - shift.real() + 3000.0) / 100.0;
            EXPECT_NEAR(mnhead(1, left), regional, 1.0) << shift << " doublet " << i << at(left);
        });
        freshDoublets();
        run({"rese", "yes"});
    }
}

// At both ends of the tolerance's range the circular zone meets the closed form of a circle of
// conductivity k2 in a layer of k1 in uniform flow Q0 (heads c - Q0/(k1 H) (x + a R^2 x / r^2)
// outside, c - Q0/(k1 H) (1 + a) x inside, a = (k1 - k2)/(k1 + k2), c from the reference head):
// inside, outside and next to its sides and nodes, within what its 40 sides allow: its area is
// 0.4 % below the circle's, and so is the term of the zone in the heads outside (up to 4 mm of the
// head drop of 1 m across the zone).
TEST_F(DoubletModel, CircularZoneMeetsItsClosedFormAcrossTheToleranceRange) {
    const double k1 = 10.0;
    const double k2 = 50.0;
    const double a = (k1 - k2) / (k1 + k2);
    const double gradient = 1.0 / (k1 * 10.0);
    const auto closed = [&](Complex z) {
        const double r2 = std::norm(z);
        const double R2 = kZoneRadius * kZoneRadius;
        return r2 >= R2 ? -gradient * (z.real() + a * R2 * z.real() / r2)
                        : -gradient * (1.0 + a) * z.real();
    };
    const double c = 100.0 - closed({-3000.0, 0.0});
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        for (const std::string tolerance : {"1.01e-9", "6.99e-6"}) {
            const std::string where = " TOLE " + tolerance + " moved by" + at(shift);
            const auto r =
                run(modelLines(zoneLines("zone", shift, {{"perm", k2}}), shift) +
                    std::vector<std::string>{"doublet", "tole " + tolerance, "retu", "solve"});
            ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << where << r.text;
            ASSERT_EQ(QvDb.tolerance, std::stod(tolerance)) << where;
            for (const double radius : {0.0, 30.0, 60.0, 90.0, 99.0, 101.0, 110.0, 150.0, 300.0}) {
                for (int turn = 0; turn < 24; ++turn) {
                    const Complex z = std::polar(radius, (turn + 0.3) * std::numbers::pi / 12.0);
                    EXPECT_NEAR(mnhead(1, shift + z), c + closed(z),
                                radius < kZoneRadius ? 1e-3 : 4e-3)
                        << where << at(z);
                }
            }
            for (const Complex& node : zoneNodes(shift)) {
                EXPECT_NEAR(mnzonehead(1, node), c + closed(node - shift), 1e-3)
                    << where << at(node);
            }
            // Far from the origin the uniform flow's single-precision potential shakes the heads by
            // some 1e-5.
            betweenControlPoints([&](int i, Complex left, Complex right, Complex) {
                EXPECT_NEAR(mnhead(1, left), mnhead(1, right), 1e-4)
                    << "doublet " << i << where << at(left);
            });
            freshDoublets();
            run({"rese", "yes"});
        }
    }
}

// A doublet entered by hand where nothing changes across it solves to no jump. At its ends the
// logarithm is taken 4 tolerances beside them, so the rounding of its end values, divided by that
// distance, adds to the discharge there: 1e-6 of the flow at TOLE 1e-10, 1e-4 at 1e-12. From the
// lowest tolerance accepted on, the discharge at its ends is the uniform flow within the single
// precision of the reports; a lower one is refused.
TEST_F(DoubletModel, DischargeAtTheEndsOfADoubletWithoutAJumpIsTheFlowAroundIt) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const std::string where = " moved by" + at(shift);
        const auto point = [&](Complex z) {
            return std::to_string(z.real() + shift.real()) + " " +
                   std::to_string(z.imag() + shift.imag());
        };
        const auto r =
            run(modelLines({}, shift) +
                std::vector<std::string>{"doublet", "tole 1.01e-9", "tole 1e-10", "elem",
                                         point({0, 0}), point({100, 0}), "retu", "solve"});
        EXPECT_EQ(r.linesOf(batch::Channel::Error),
                  std::vector<std::string>{
                      "+++TOLERANCE MUST LIE ABOVE 1E-09 AND BELOW 7E-06; NOT CHANGED+++"})
            << where;
        ASSERT_EQ(QvDb.count, 1) << where;
        EXPECT_EQ(QvDb.tolerance, 1.01e-9) << where;
        for (const Complex end : {Complex(0, 0), Complex(100, 0)}) {
            EXPECT_TRUE(near("discharge at the end" + at(end) + where, mndischarge(1, shift + end),
                             Complex(1.0, 0.0), 2e-7));
        }
        freshDoublets();
        run({"rese", "yes"});
    }
}

// Two zones of one layer whose sides cross stay accepted (neither nests in the other), but their
// doublets cannot join the heads: every solve command names the two keys once on the ERROR stream.
// Zones that share a side, or nest touching their parent's side, are not warned about.
TEST_F(DoubletModel, CrossingZonesAreKeptAndEverySolveCommandWarnsOnce) {
    const std::string warning = "+++WARNING: THE SIDES OF TWO AQUIFER POLYGONS OF LAYER 1 CROSS:";
    const auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    };
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        const auto rectangle = [&](const std::string& key, double x0, double y0, double x1,
                                   double y1, double k) {
            const auto point = [&](double x, double y) {
                return std::to_string(x + shift.real()) + " " + std::to_string(y + shift.imag());
            };
            return std::vector<std::string>{
                "poly",
                "input " + key,
                point(x0, y0),
                point(x1, y0),
                point(x1, y1),
                point(x0, y1),
                "return",
                "perm " + point(0.5 * (x0 + x1), 0.5 * (y0 + y1)) + " " + std::to_string(k)};
        };
        const std::string where = " at " + std::to_string(shift.real());
        auto r = run(modelLines(rectangle("west", -100, -50, 0, 50, 50) +
                                    rectangle("bar", -50, -20, 50, 20, 2),
                                shift) +
                     std::vector<std::string>{"solve"});
        EXPECT_EQ(QvAq.entryCount, 2) << where;
        EXPECT_EQ(count(r.text, warning), 1) << where << r.text;
        EXPECT_THAT(r.linesOf(batch::Channel::Error),
                    testing::IsSupersetOf({warning, std::string("   west AND bar"),
                                           std::string("   HEADS NEAR THEM ARE NOT RELIABLE; "
                                                       "NEST THE POLYGONS OR KEEP THEM APART+++")}))
            << where;
        r = run({"iter 0.05 2"});
        EXPECT_EQ(count(r.text, warning), 1) << where << r.text;
        freshDoublets();
        run({"rese", "yes"});

        r = run(modelLines(rectangle("west", -100, -50, 0, 50, 50) +
                               rectangle("east", 0, -50, 100, 50, 2) +
                               rectangle("corner", -100, -50, -60, -10, 20),
                           shift) +
                std::vector<std::string>{"solve"});
        EXPECT_THAT(r.text, Not(HasSubstr("WARNING"))) << where << r.text;
        freshDoublets();
        run({"rese", "yes"});
    }
}

TEST_F(DoubletModel, DoubletInsideAZoneReportsTheZoneHeads) {
    // A doublet entered by hand inside the zone lies on no side: its control report gives the
    // model's heads, the zone's constant included.
    run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})) +
        std::vector<std::string>{"doublet", "elem", "-20 -20", "20 -20", "retu", "solve"});
    ASSERT_EQ(QvDb.count, kZoneSides + 1);
    const auto c = run({"check", "doub", "rang 41", "cont", "retu", "retu"});
    int lines = 0;
    std::istringstream in(c.text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("X,Y,HEAD+,HEAD-   ", 0) != 0) continue;
        const std::vector<double> v = dFields(line.substr(18));
        ASSERT_EQ(v.size(), 4U) << line;
        const double head = mnhead(1, {v[0], v[1]});
        EXPECT_NEAR(v[2], head, 1e-4 * std::abs(head)) << line;
        EXPECT_NEAR(v[3], head, 1e-4 * std::abs(head)) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 24);
}

TEST_F(DoubletModel, TheLargestErrorStaysUndefinedOnceUndefined) {
    run(modelLines(zoneLines("zone", {0.0, 0.0}, {{"perm", 50.0}})) +
        std::vector<std::string>{"solve"});
    // The first doublet's error is undefined (its own side constant only); the later ones are
    // finite.
    QvDb.leftConstant[1] = std::numeric_limits<double>::quiet_NaN();
    clearText();
    Logical converged = kTrue;
    dbaccuracy(converged, 0.05);
    const std::string label = "DOUBLET ITER:MAX ER,AV ER,ACC ";
    const std::size_t at = text().find(label);
    ASSERT_NE(at, std::string::npos) << text();
    const std::string largest = text().substr(at + label.size(), 13);
    const std::string mean = text().substr(at + label.size() + 13, 13);
    EXPECT_EQ(largest, mean) << text();
    EXPECT_FALSE(isTrue(converged));
}

// A confined aquifer k = 10, H = 10 at head 100 with one doublet of order 3 and
// overspecification 4, or an unconfined one at head 0.06 (Phi = 1/2 k h^2 = 0.018) with one
// doublet of order 1 (2 control points), solved.
class DoubletNearBase : public DoubletModel {
  protected:
    static constexpr double kPhi = 0.018;
    static void model(double head, const std::string& order, const std::string& over) {
        const auto r = run({"aquifer", "perm 10", "thic 10", "base 0", "return", "reference",
                            "-3000 0 " + std::to_string(head), "return", "doublet", order, over,
                            "elem", "0 0", "10 0", "retu", "solve"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
        ASSERT_EQ(QvDb.count, 1);
    }
    // The jump t of the single doublet: Phi+ = Phi + t/2, Phi- = Phi - t/2.
    static void jump(double t) {
        QvDb.strength[1][0] = t;
        dbexpansions();
    }
    static double headOf(double phi) { return std::sqrt(2.0 * phi / 10.0); }
};

TEST_F(DoubletNearBase, OneBlockOfAllControlPointsForTheStrengths) {
    model(100.0, "orde 3", "over 4");
    ASSERT_EQ(QvDb.controlCount[1], 12);
    ControlPointTable table;
    table.clear();
    dbeqcount(1, 1, table);
    EXPECT_EQ(table.nCp, 12);
    ASSERT_EQ(table.nBlk, 2);
    EXPECT_EQ(table.iBlkCp[2], 13);
    EXPECT_EQ(table.iBlkEq[2], 4);
    EXPECT_EQ(table.equations(), 3);
}

TEST_F(DoubletNearBase, AnUndecidedPointCountsItsHeadDifference) {
    // Both potentials above 0.01, both heads within 0.1 of the base: neither side counts as dry.
    model(0.06, "orde 1", "over 2");
    const double t = 0.004;
    jump(t);
    const double error = std::abs(headOf(kPhi + t / 2) - headOf(kPhi - t / 2));
    Logical converged = kFalse;
    const double mean = dbaccuracy(converged, 1.0);
    EXPECT_NEAR(mean, error, 1e-9);
    // A mean error equal to the accuracy is converged, one just above it is not.
    EXPECT_EQ(dbaccuracy(converged, mean), mean);
    EXPECT_TRUE(isTrue(converged));
    dbaccuracy(converged, std::nextafter(mean, 0.0));
    EXPECT_FALSE(isTrue(converged));
}

TEST_F(DoubletNearBase, DrySidesGetTheirTwoLineReports) {
    model(0.06, "orde 1", "over 2");
    struct Case {
        double jump;
        std::string first, second;
        double phiDry, headDry, headWet;
    };
    const double dry = 5e-5;
    const double wet = 2.0 * kPhi - dry;
    const std::vector<Case> cases = {
        {2.0 * (dry - kPhi), "DRY:X,Y,HEAD+,BASE+", "        POT+ ,HEAD-", dry, headOf(dry),
         headOf(wet)},
        {2.0 * (kPhi - dry), "DRY:X,Y,HEAD-,BASE-", "        POT- ,HEAD+", dry, headOf(dry),
         headOf(wet)},
    };
    for (const Case& c : cases) {
        jump(c.jump);
        const auto r = run({"check", "doub", "rang 1", "cont", "retu", "retu"});
        std::istringstream in(r.text);
        int reports = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(c.first, 0) != 0) continue;
            const std::vector<double> v = dFields(line.substr(c.first.size()));
            ASSERT_EQ(v.size(), 4U) << line;
            EXPECT_NEAR(v[1], 0.0, 1e-12) << line;
            EXPECT_NEAR(v[2], c.headDry, 1e-6) << line;
            EXPECT_EQ(v[3], 0.0) << line;  // the base
            std::string next;
            ASSERT_TRUE(std::getline(in, next));
            ASSERT_EQ(next.rfind(c.second, 0), 0U) << next;
            const std::vector<double> w = dFields(next.substr(c.second.size()));
            ASSERT_EQ(w.size(), 2U) << next;
            EXPECT_NEAR(w[0], c.phiDry, 1e-9) << next;
            EXPECT_NEAR(w[1], c.headWet, 1e-6) << next;
            ++reports;
        }
        EXPECT_EQ(reports, 2) << c.first << "\n" << r.text;
    }
}

TEST_F(DoubletNearBase, ReiterationReportsTheStartingState) {
    model(100.0, "orde 3", "over 4");
    const auto r = run({"reit 0.01 1"});
    const std::string label = "DOUBLET ITER:MAX ER,AV ER,ACC ";
    const std::size_t first = r.text.find(label);
    ASSERT_NE(first, std::string::npos) << r.text;
    EXPECT_LT(first, r.text.find("SOLVING")) << r.text;
    EXPECT_NE(r.text.find(label, first + 1), std::string::npos) << r.text;
}

}  // namespace
}  // namespace zyfon::test
