// Coinciding control points: the COIN command, the check of two families' control points at one
// place, and the solution it refuses.
#include "engine/solver/coincide.h"

#include <cmath>

#include "engine/command/main_context.h"
#include "engine/draw/window.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/dispatchers.h"
#include "solver_fixture.h"
#include "test_families.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shared by the tests that expect a refusal and those that expect none, so both look for the same
// text.
constexpr const char* kConflict =
    "CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; SOLUTION INVALID";

class CoincideTest : public SolverTest {
  protected:
    // The sinks outlive a single test and are emptied first. Layer 1 has its reference point at
    // (103, 0), which is itself a control point and can therefore conflict with a sink.
    void SetUp() override {
        SolverTest::SetUp();
        sinks.clear();
        useFamilies({&kPointSinks});
        layer(1, 10.0, 20.0, 0.0, {103.0, 0.0}, 30.0);
    }
    // A head sink whose control point is the reference point.
    static void sinkAtTheReferencePoint() {
        // A sink's control point lies one radius to the right of its centre: 100 + 3 = 103, the
        // reference point of layer 1.
        sinks.push_back({.z = {100.0, 0.0}, .rs = 3.0, .headGiven = true, .head = 28.0});
    }
};

TEST_F(CoincideTest, ReportsTheSetting) {
    // This has to come before any distance is given, because the text about a computed distance
    // applies only while none is set.
    EXPECT_THAT(run({"coin"}).text,
                HasSubstr("THE DISTANCE FOR CHECKING COINCIDING CONTROL POINTS WILL BE COMPUTED\n"
                          "AS   0.10000D-07 TIMES THE LENGTH OF THE DIAGONAL OF THE CURRENT "
                          "WINDOW\n"));
    EXPECT_THAT(run({"coin 0.5", "coin"}).text,
                HasSubstr("DISTANCE FOR CHECKING OF COINCIDING CONTROL POINTS IS   0.50000E+00\n"));
    EXPECT_THAT(run({"coin off", "coin"}).text,
                HasSubstr("CHECKING OF COINCIDING CONTROL POINTS IS DISABLED\n"));
    EXPECT_FALSE(isTrue(lfsocoin()));
    // Switching the check on again takes no number; the distance given earlier is still in force.
    run({"coin on"});
    EXPECT_TRUE(isTrue(lfsocoin()));
    EXPECT_THAT(run({"coin xyz"}).text, HasSubstr("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_THAT(run({"coin ?"}).text, HasSubstr("+++ILLEGAL COMMAND IN MAIN+++"));
    // The 0.5 survives switching off and on as well as both refused commands.
    EXPECT_DOUBLE_EQ(QvSo.rCoinTol, 0.5);
}

TEST_F(CoincideTest, ReferencePointAndWellAtOnePlace) {
    sinkAtTheReferencePoint();
    // The extra word runs the check at once, without a solve.
    const batch::RunResult r = run({"coin 0.5 chec"});
    // Control points are numbered through the whole system, the reference point first, while the
    // well also has its number within its own family. That is why the well is control point 2 but
    // well 1.
    EXPECT_THAT(
        r.linesOf(batch::Channel::Error),
        ::testing::ElementsAre(
            "LAYER    1", "+++CONTROL POINT    1 (REFERENCE POINT AT   0.10300E+03  0.00000E+00)",
            "   IS WITHIN A DISTANCE   0.00000E+00 FROM",
            "+++CONTROL POINT    2 (WELL NR    1 AT   0.10300E+03  0.00000E+00)"));
    EXPECT_TRUE(isTrue(QvSo.lCoinFound));
    EXPECT_EQ(QvSo.nCoinLayer[1], 1);
    EXPECT_EQ(QvSo.zCoin[1][0], Complex(103.0, 0.0));
    EXPECT_EQ(mainContext().coincideResult, kTrue);
}

TEST_F(CoincideTest, ConflictingPointsAreMarkedInTheirLayer) {
    sinkAtTheReferencePoint();
    run({"coin 0.5 chec"});
    // Drops what the check itself may have drawn, so that only the drawing of layer 1 is counted.
    batch::headless().drawLog().clear();
    mndrawall(1);
    const std::vector<batch::FrontEndCall> markers =
        batch::headless().drawLog().calls("DRAWGUIMARKER");
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_NEAR(markers[0].values[0], 103.0, 1e-4);
    EXPECT_NEAR(markers[0].values[1], 0.0, 1e-4);
    // Without this second clearing the marker of layer 1 would still be in the log when layer 2 is
    // examined.
    batch::headless().drawLog().clear();
    mndrawall(2);
    EXPECT_TRUE(batch::headless().drawLog().calls("DRAWGUIMARKER").empty());
}

TEST_F(CoincideTest, ConflictRefusesTheSolution) {
    sinkAtTheReferencePoint();
    // The solve makes the check by itself; no separate check is asked for here.
    const batch::RunResult r = run({"coin 0.5", "solve"});
    EXPECT_EQ(count(r, kConflict), 1);
    EXPECT_THAT(r.text, HasSubstr("+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION\n"
                                  "PROCESS ABORTED.+++"));
    // The refusal comes before solving starts, so the sink's discharge and the iteration count
    // stay at zero.
    EXPECT_THAT(r.text, Not(HasSubstr("SOLVING      ")));
    EXPECT_EQ(sinks[0].q, 0.0);
    EXPECT_EQ(QvSo.iIteration, 0);
}

TEST_F(CoincideTest, TwoWellsAreNumberedInTheirFamily) {
    // Different centres and radii lead to one control point: 0 + 0.3 and 0.1 + 0.2. The small
    // distance given below allows for rounding, since 0.1 + 0.2 need not equal 0.3 to the last
    // bit.
    sinks = {{.z = {0.0, 0.0}, .rs = 0.3, .headGiven = true, .head = 28.0},
             {.z = {0.1, 0.0}, .rs = 0.2, .headGiven = true, .head = 27.0}};
    const batch::RunResult r = run({"coin 0.001 chec"});
    EXPECT_THAT(r.text, HasSubstr("(WELL NR    1 AT   0.30000E+00  0.00000E+00)"));
    EXPECT_THAT(r.text, HasSubstr("(WELL NR    2 AT   0.30000E+00  0.00000E+00)"));
    // The reference point is control point 1, so the two wells are 2 and 3.
    EXPECT_THAT(r.text, HasSubstr("+++CONTROL POINT    3 (WELL NR    2"));
}

// Close points of different layers, or beyond the distance, or with the check off, pass.
TEST_F(CoincideTest, CompatibleOrIgnoredPointsSolve) {
    layer(2, 5.0, 10.0, -30.0, {103.0, 0.0}, 10.0);
    // Both control points are at (0.3, 0) but in different layers, so their heads of 28 and 8 can
    // both be met.
    sinks = {{.z = {0.0, 0.0}, .rs = 0.3, .layer = 1, .headGiven = true, .head = 28.0},
             {.z = {0.0, 0.0}, .rs = 0.3, .layer = 2, .headGiven = true, .head = 8.0}};
    batch::RunResult r = run({"coin 0.5", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr(kConflict)));
    EXPECT_GT(sinks[0].q, 0.0);
    EXPECT_NEAR(mnhead(2, {0.3, 0.0}), 8.0, 1e-5);

    sinkAtTheReferencePoint();
    // The sink was added directly, not through a command, so the solver has to be told that the
    // model changed.
    somodelchanged();
    r = run({"coin off", "solve"});
    EXPECT_THAT(r.text, Not(HasSubstr(kConflict)));
    EXPECT_THAT(r.text, Not(HasSubstr("+++CONTROL POINT")));
    // With the check off, the coinciding points reach the equations. Two head conditions at one
    // place give rows with the same coefficients, and the system is singular.
    EXPECT_EQ(count(r, "SINGULAR SYSTEM OF EQUATIONS!"), 1);
}

TEST_F(CoincideTest, DistanceIsInclusive) {
    // The control points are at 0.25 and 0.75, exactly 0.5 apart. These values have exact binary
    // forms, so rounding cannot blur the test of equality.
    sinks = {{.z = {0.0, 0.0}, .rs = 0.25, .headGiven = true, .head = 28.0},
             {.z = {0.5, 0.0}, .rs = 0.25, .headGiven = true, .head = 27.0}};
    run({"coin 0.5 chec"});
    EXPECT_TRUE(isTrue(QvSo.lCoinFound));
    run({"coin 0.4999 chec"});
    // The second check also has to clear the flag that the first one set.
    EXPECT_FALSE(isTrue(QvSo.lCoinFound));
}

// A head well whose control point is the midpoint of a head line sink, entered through their
// menus.
TEST_F(SolverTest, WellAndLineSinkAtOnePlace) {
    // The well's control point is 0 + 0.3 on the x axis, and the line sink from (0.3, -10) to
    // (0.3, 10) has its midpoint there too. They ask for heads of 30 and 35, so the conflict is
    // between two families.
    const batch::RunResult r =
        run({"aquifer", "perm 10", "thic 20", "base 0", "return", "reference", "1000 0 40",
             "return", "well", "head", "0 0 30 0.3", "return", "linesink", "head",
             "0.3 -10 0.3 10 35", "return", "coin 0.001", "solve"});
    EXPECT_THAT(r.text, HasSubstr("LAYER    1\n"
                                  "+++CONTROL POINT    2 (WELL NR    1 AT   0.30000E+00  "
                                  "0.00000E+00)\n"
                                  "   IS WITHIN A DISTANCE   0.00000E+00 FROM\n"
                                  "+++CONTROL POINT    3 (LINESINK NR    1 AT   0.30000E+00  "
                                  "0.00000E+00)\n"
                                  "CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; "
                                  "SOLUTION INVALID\n"));
    // The refused solve leaves the well's discharge at zero.
    EXPECT_EQ(QvWl.qw[1], 0.0f);
}

// The equal-head points of a multi-aquifer well over three layers lie at one place with one
// second layer: they do not conflict, and the well solves with the check on.
TEST_F(SolverTest, MultiAquiferWellPointsDoNotConflict) {
    // The layers occupy 60 to 80, 30 to 50 and 0 to 20, with gaps of 10 between them. Their
    // reference heads differ (90, 89 and 88), so equal heads at the well have to come from the
    // solution.
    const batch::RunResult r =
        run({"aquifer",    "layer 1",          "perm 10",    "thic 20",     "base 60",
             "layer 2",    "perm 20",          "thic 20",    "base 30",     "layer 3",
             "perm 5",     "thic 20",          "base 0",     "return",      "reference",
             "layer 1",    "-2000 0 90",       "-2000 0 89", "-2000 0 88",  "return",
             "well",       "layer 1",          "mult 3",     "0 0 900 0.3", "return",
             "coin 0.001", "iterate 0.0001 10"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr(kConflict)));
    EXPECT_FALSE(isTrue(QvSo.lCoinFound));
    // The solution divides the given total of 900 over the three layers.
    EXPECT_NEAR(QvWl.qw[1] + QvWl.qw[2] + QvWl.qw[3], 900.0, 1e-3);
    for (int layer = 2; layer <= 3; ++layer) {
        // The well joins the layers, so the heads at its radius must agree with that of layer 1.
        EXPECT_NEAR(mnhead(layer, {0.3, 0.0}), mnhead(1, {0.3, 0.0}), 1e-4) << "layer " << layer;
    }
}

// Until a distance is given, it is 1e-8 times the diagonal of the current plot window.
TEST_F(CoincideTest, UnsetDistanceIsRelative) {
    // Both wells have the same centre and radius, so their control points are zero apart and
    // conflict even under the tiny computed distance.
    sinks = {{.z = {0.0, 0.0}, .rs = 0.3, .headGiven = true, .head = 28.0},
             {.z = {0.0, 0.0}, .rs = 0.3, .headGiven = true, .head = 27.0}};
    const batch::RunResult r = run({"solve"});
    EXPECT_EQ(count(r, kConflict), 1);
    // 1e-8 times the diagonal of the plot window (-200, -200)-(200, 200).
    EXPECT_NEAR(QvSo.rCoinTol, 1e-8 * static_cast<double>(grdiagonal()), 1e-15);
    EXPECT_NEAR(grdiagonal(), 400.0 * std::sqrt(2.0), 1e-4);
    // The solve has stored the computed distance, so the command now reports a number: 400 times
    // the square root of 2 is 565.69, and 1e-8 times that is 0.56569E-05.
    EXPECT_THAT(run({"coin"}).text,
                HasSubstr("DISTANCE FOR CHECKING OF COINCIDING CONTROL POINTS IS   0.56569E-05\n"));
}

}  // namespace
}  // namespace zyfon::test
