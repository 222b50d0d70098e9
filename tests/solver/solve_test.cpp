// Solutions of small models whose answers are known in closed form, through the solve commands
// of the main menu.
#include <cmath>
#include <numbers>

#include "engine/model/evaluation.h"
#include "engine/model/reference.h"
#include "solver_fixture.h"
#include "test_families.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SolveTest : public SolverTest {
  protected:
    void SetUp() override {
        SolverTest::SetUp();
        sinks.clear();
        scripted = Scripted{};
    }
};

TEST_F(SolveTest, ReferencePointAloneGivesTheReferenceHeadEverywhere) {
    layer(1, 10.0, 20.0, 0.0, {100.0, 50.0}, 25.0);
    const batch::RunResult r = run({"solve"});
    EXPECT_THAT(r.text, HasSubstr("VARELS,REFERENCE               0     1"));
    EXPECT_THAT(r.text, HasSubstr("SOLVING    1 EQUATIONS"));
    EXPECT_THAT(r.text, HasSubstr("SOLVING      1 EQUATIONS"));
    for (Complex z : {Complex(100.0, 50.0), Complex(-3000.0, 20.0), Complex(1.0, 1e4)}) {
        EXPECT_NEAR(mnhead(1, z), 25.0, 1e-5) << z;
        EXPECT_NEAR(std::abs(mndischarge(1, z)), 0.0, 1e-12) << z;
    }
}

// The preliminary solution runs once after each reset of the model.
TEST_F(SolveTest, ThePreliminarySolutionFollowsEachReset) {
    layer(1, 10.0, 20.0, 0.0, {100.0, 50.0}, 25.0);
    run({"coin 0.5"});
    EXPECT_EQ(count(run({"solve"}), "SOLVING    1 EQUATIONS"), 1);
    EXPECT_EQ(count(run({"solve"}), "SOLVING    1 EQUATIONS"), 0);
    run({"rese", "yes"});
    EXPECT_TRUE(isTrue(QvSo.lSoFirst));
    EXPECT_EQ(QvSo.rCoinTol, -1.0);
    layer(1, 10.0, 20.0, 0.0, {100.0, 50.0}, 25.0);
    EXPECT_EQ(count(run({"solve"}), "SOLVING    1 EQUATIONS"), 1);
}

// The aquifer's SOLVE switch keeps the zones' potential constants out, not the preliminary
// solution: the layer constants are solved ahead as with the switch on.
TEST_F(SolveTest, PreliminarySolutionAlsoWithTheSolveSwitchOff) {
    layer(1, 10.0, 20.0, 0.0, {100.0, 50.0}, 25.0);
    QvAq.solve = kFalse;
    const batch::RunResult r = run({"solve"});
    EXPECT_EQ(count(r, "SOLVING    1 EQUATIONS"), 1);
    EXPECT_THAT(r.text, HasSubstr("SOLVING      1 EQUATIONS"));
    EXPECT_NEAR(mnhead(1, {-40.0, 7.0}), 25.0, 1e-5);
}

TEST_F(SolveTest, UnconfinedReferenceHeadInEveryLayer) {
    layer(1, 5.0, 30.0, 40.0, {0.0, 0.0}, 61.0);
    layer(2, 25.0, 25.0, 0.0, {500.0, 0.0}, 20.0);
    run({"iter 0.01"});
    for (Complex z : {Complex(0.0, 0.0), Complex(-700.0, 300.0)}) {
        EXPECT_NEAR(mnhead(1, z), 61.0, 1e-5);
        EXPECT_NEAR(mnhead(2, z), 20.0, 1e-5);
    }
}

// Thiem: a head-specified well of radius rw at distance R from the reference point in a confined
// aquifer extracts Q = 2 pi T (h_ref - h_w) / ln(R / rw).
TEST_F(SolveTest, HeadSpecifiedWellFollowsThiem) {
    useFamilies({&kPointSinks});
    const double k = 10.0, thickness = 20.0, base = -5.0, R = 1000.0, rw = 0.2;
    const double hRef = 40.0, hWell = 35.0;
    layer(1, k, thickness, base, {R, 0.0}, hRef);
    sinks.push_back({.z = {0.0, 0.0}, .rs = rw, .headGiven = true, .head = hWell});
    const batch::RunResult r = run({"solve"});
    EXPECT_FALSE(r.fatalStop) << r.text;
    const double expected =
        2.0 * std::numbers::pi * k * thickness * (hRef - hWell) / std::log(R / rw);
    EXPECT_TRUE(near("Q", sinks[0].q, expected, 1e-6));
    EXPECT_THAT(r.text, HasSubstr("WELLS,LINE-SINKS,ARELS     1     0     0"));
    EXPECT_THAT(r.text, HasSubstr("SOLVING      2 EQUATIONS"));
}

// Given-discharge sinks enter the known vector; head sinks in two layers each meet their head.
TEST_F(SolveTest, ConditionsHoldAtEveryControlPoint) {
    useFamilies({&kPointSinks});
    layer(1, 10.0, 20.0, 0.0, {2000.0, 0.0}, 30.0);
    layer(2, 4.0, 10.0, -30.0, {0.0, 2500.0}, 5.0);
    sinks = {{.z = {0.0, 0.0}, .rs = 0.3, .layer = 1, .headGiven = true, .head = 28.0},
             {.z = {100.0, 40.0}, .rs = 0.2, .layer = 1, .headGiven = true, .head = 26.5},
             {.z = {-50.0, 80.0}, .rs = 0.25, .layer = 1, .q = 300.0},
             {.z = {30.0, -60.0}, .rs = 0.3, .layer = 2, .headGiven = true, .head = 4.0},
             {.z = {-200.0, 10.0}, .rs = 0.3, .layer = 2, .q = -50.0}};
    run({"iter 0.01 3"});
    for (const PointSink& s : sinks) {
        if (!s.headGiven) continue;
        EXPECT_NEAR(mnhead(s.layer, sinkControlPoint(s)), s.head, 1e-5) << s.z;
    }
    EXPECT_NEAR(mnhead(1, {2000.0, 0.0}), 30.0, 1e-5);
    EXPECT_NEAR(mnhead(2, {0.0, 2500.0}), 5.0, 1e-5);
}

// A least-squares block: the straight line a + b x through points (x, y) has the regression
// coefficients b = Sxy / Sxx and a = mean(y) - b mean(x).
TEST_F(SolveTest, OverspecifiedBlockIsFittedByLeastSquares) {
    useFamilies({&kScripted});
    layer(1, 1.0, 10.0, 0.0, {0.0, 0.0}, 5.0);
    const std::vector<double> x{0.0, 1.0, 2.0, 4.0, 7.0};
    const std::vector<double> y{1.0, 2.5, 2.9, 5.2, 7.6};
    scripted.unknowns = 2;
    for (std::size_t i = 0; i < x.size(); ++i) {
        scripted.points.push_back({.coefficients = {1.0, x[i]}, .known = y[i], .z = {x[i], 1.0}});
    }
    run({"solve"});
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / 5.0;
        my += y[i] / 5.0;
    }
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    ASSERT_EQ(scripted.solution.size(), 2u);
    EXPECT_NEAR(scripted.solution[1], sxy / sxx, 1e-12);
    EXPECT_NEAR(scripted.solution[0], my - sxy / sxx * mx, 1e-12);
    EXPECT_NEAR(mnhead(1, {30.0, 30.0}), 5.0, 1e-5);
}

}  // namespace
}  // namespace zyfon::test
