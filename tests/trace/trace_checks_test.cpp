// The step checks on the test model: their codes and stop flags at start points, and a step into
// the well placed just inside its circle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/trace/trace_checks.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

struct StartCase {
    float x, y, z;
    std::int32_t code;
    bool stop;
};

// Serves both TEST_P and TEST_F; GetParam() is valid only in the TEST_P, since the TEST_F runs
// without a parameter.
class StartChecks : public TraceTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartChecks, GiveTheirCodeAndStopFlag) {
    buildModel(true);
    fillLists();
    trscalesteps();
    const StartCase& c = GetParam();
    const TracePoint p{c.x, c.y, c.z};
    TracePoint unused;
    StepOutcome outcome;
    // kTrue marks a start, so only p holds a position and the second point stays default.
    trcheckstep(kTrue, p, unused, StepTrack{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f}, outcome);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(isTrue(outcome.stop), c.stop);
}

// The well's radius is 0.3, so x = 0.1 is inside it; x = 600 is beyond the window -500..500; the
// last case repeats the first with z raised from 10 to 25.
INSTANTIATE_TEST_SUITE_P(Trace, StartChecks,
                         ::testing::Values(StartCase{-100.0f, 50.0f, 10.0f, kStepNothing, false},
                                           StartCase{0.1f, 0.0f, 10.0f, kStepPointElement, true},
                                           StartCase{600.0f, 0.0f, 10.0f, kStepOutsideWindow, true},
                                           StartCase{-100.0f, 50.0f, 25.0f, kStepLeavesAquifer,
                                                     true}));

TEST_F(StartChecks, AStepIntoTheWellEndsJustInsideItsCircle) {
    buildModel(true);
    fillLists();
    trscalesteps();
    const TracePoint p0{-1.0f, 0.0f, 10.0f};
    TracePoint p1{0.0f, 0.0f, 10.0f};
    StepOutcome outcome;
    trcheckstep(kFalse, p0, p1, StepTrack{1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}, outcome);
    EXPECT_EQ(outcome.code, kStepPointElement);
    EXPECT_TRUE(isTrue(outcome.stop));
    const float r = static_cast<float>(kTraceRw);
    // The step aimed at the well's centre, so p1 must have been moved back to r(1 - eps) from it,
    // with eps = trsmallstep(). Only the distance is tested, not the side.
    EXPECT_NEAR(std::hypot(p1.x, p1.y), r - trsmallstep() * r, 1e-5f);
}

}  // namespace
}  // namespace zyfon::test
