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
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/polynomial.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kZoneRadius = 100.0;
constexpr int kZoneSides = 40;

class DoubletModel : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        batch::headless().aqAuto = true;
        batch::headless().aqOrder = 6;
        batch::headless().aqOverspec = 4;
    }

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

    // A confined aquifer k = 10, H = 10, base 0, uniform flow Q0 = 1 in +x, reference head 100.
    static std::vector<std::string> modelLines(const std::vector<std::string>& zone) {
        std::vector<std::string> lines = {"aquifer", "perm 10", "thic 10", "base 0"};
        lines =
            lines + zone + std::vector<std::string>{"return", "reference", "-3000 0 100", "return",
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
    // No net flow out of a square around the zone.
    const std::vector<ComplexF> corners = {
        {-150, -150}, {150, -150}, {150, 150}, {-150, 150}, {-150, -150}};
    float net = 0.0f;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
        float error = 0.0f;
        net += mnndischarge(1, corners[k], corners[k + 1], 0.0f, 1e-6f, error, 16);
    }
    EXPECT_NEAR(net, 0.0f, 1e-2f * 300.0f);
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
    const Complex before = mndischarge(1, {20.0, 10.0});
    // RETURN of the AQUIFER menu places the doublets anew, with zero strengths, and invalidates
    // the solution (the zone's constants are cleared); the next solve must prepare both again.
    const auto r = run({"aquifer", "return", "solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_TRUE(isTrue(QvDb.prepared));
    EXPECT_TRUE(near("inside discharge", mndischarge(1, {20.0, 10.0}), before, 1e-9));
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

}  // namespace
}  // namespace zyfon::test
