// Pathlines of the test model against closed-form travel times and the stream function.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/model/evaluation.h"
#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_velocity.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

using Integrator = TraceTest;

// Travel time from (-u0, 0) upstream on the axis into the well (radius rw): along the axis
// dx/dt = -(Q0 + a/x')/(n H) with x' = -x, integrated from u0 to rw.
double upstreamTime(double u0) {
    const double nH = kTracePorosity * kTraceH;
    return nH / kTraceQ0 *
           ((u0 - kTraceRw) -
            kTraceA / kTraceQ0 *
                std::log((kTraceQ0 * u0 + kTraceA) / (kTraceQ0 * kTraceRw + kTraceA)));
}

// Travel time from (x0, 0) downstream of the well, inside the stagnation point (x0 < a/Q0).
double downstreamTime(double x0) {
    const double nH = kTracePorosity * kTraceH;
    return nH / kTraceQ0 *
           (kTraceA / kTraceQ0 *
                std::log((kTraceA - kTraceQ0 * kTraceRw) / (kTraceA - kTraceQ0 * x0)) -
            (x0 - kTraceRw));
}

TEST_F(Integrator, UniformFlowVelocityAndRetardation) {
    buildModel(false);
    float vx = 0, vy = 0, vz = 0;
    trvelocity(10.0f, 20.0f, 10.0f, vx, vy, vz);
    const float expected = static_cast<float>(kTraceQ0 / (kTracePorosity * kTraceH));
    EXPECT_NEAR(vx, expected, 1e-6f);
    EXPECT_NEAR(vy, 0.0f, 1e-6f);
    EXPECT_NEAR(vz, 0.0f, 1e-6f);
    QvTr.settings.retardation = kTrue;
    QvTr.settings.layerretardation[1] = 2.0f;
    trvelocity(10.0f, 20.0f, 10.0f, vx, vy, vz);
    EXPECT_NEAR(vx, expected / 2.0f, 1e-6f);
}

TEST_F(Integrator, DistanceTerminationEndsAtItsLengthAndTime) {
    buildModel(false);
    QvTr.settings.stopdistance = kTrue;
    QvTr.settings.maxdistance = 100.0f;
    clearText();
    const PathState end = trace(-300.0f, 50.0f, 10.0f);
    EXPECT_NEAR(end.s3d, 100.0f, 1e-3f);
    EXPECT_NEAR(end.x, -200.0f, 1e-3f);
    // Time n H L / Q0, whatever the steps.
    EXPECT_NEAR(end.t, 500.0f, 5e-3f);
    EXPECT_THAT(text(), HasSubstr("DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"));
}

struct AxisCase {
    double x0;
    double expected;
};

class AxisTravel : public TraceTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTravel, ReachesTheWellInTheClosedFormTime) {
    buildModel(true);
    fillLists();
    // Steps short against the distances over which the velocity changes near the well.
    QvTr.settings.maxstep = 0.25f;
    QvTr.settings.minstep = 0.05f;
    QvTr.settings.maxstepgiven = kTrue;
    QvTr.settings.minstepgiven = kTrue;
    QvTr.settings.loopdistance = 0.1f;
    QvTr.settings.loopgiven = kTrue;
    clearText();
    const PathState end = trace(static_cast<float>(GetParam().x0), 0.0f, 10.0f);
    EXPECT_LT(std::hypot(end.x, end.y), kTraceRw);
    EXPECT_NEAR(end.t, GetParam().expected, 2e-3 * GetParam().expected) << text();
    EXPECT_THAT(text(), ::testing::Not(HasSubstr("PATHLINE TERMINATES")));
}

INSTANTIATE_TEST_SUITE_P(Upstream, AxisTravel,
                         ::testing::Values(AxisCase{-200.0, upstreamTime(200.0)},
                                           AxisCase{-50.0, upstreamTime(50.0)},
                                           AxisCase{-100.0, upstreamTime(100.0)},
                                           AxisCase{10.0, downstreamTime(10.0)}));

TEST_F(Integrator, StreamFunctionIsConstantAlongAPathline) {
    buildModel(true);
    fillLists();
    // Psi = Im Omega is constant along a streamline; across the well's branch cut it jumps by Q.
    auto psi = [](const PathState& p) { return mnpotential(1, {p.x, p.y}).imag(); };
    QvTr.settings.maxstep = 1.0f;
    QvTr.settings.minstep = 0.05f;
    QvTr.settings.maxstepgiven = QvTr.settings.minstepgiven = kTrue;
    for (const float y0 : {30.0f, -45.0f, 80.0f}) {
        PathState p{-300.0f, y0, 10.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        const double psi0 = psi(p);
        trscalesteps();
        Logical stop = kFalse;
        std::int32_t code = 0;
        for (int step = 0; step < 1000 && !isTrue(stop); ++step) {
            trstep(toLogical(step == 0), p, stop, code);
            // The distance from the true streamline: the change of Psi over its gradient |W|,
            // within two minimum steps while the particle is farther than five maximum steps from
            // the well (closer, steps of fixed length no longer follow the bend of the flow).
            if (std::hypot(p.x, p.y) < 5.0f * QvTr.settings.maxstep) break;
            const double d = std::remainder(psi(p) - psi0, kTraceQ);
            const double w = std::abs(mndischarge(1, {p.x, p.y}));
            ASSERT_LT(std::abs(d) / w, 2.0 * QvTr.settings.minstep)
                << "y0 " << y0 << " at " << p.x << ", " << p.y;
        }
    }
}

TEST_F(Integrator, StagnationPointDividesCaptureFromPassage) {
    buildModel(true);
    fillLists();
    const float xs = static_cast<float>(kTraceA / kTraceQ0);  // 15.915
    QvTr.settings.maxstep = 0.25f;
    QvTr.settings.minstep = 0.05f;
    QvTr.settings.maxstepgiven = QvTr.settings.minstepgiven = kTrue;
    QvTr.settings.loopdistance = 0.01f;
    QvTr.settings.loopgiven = kTrue;
    const PathState inside = trace(xs - 0.5f, 0.0f, 10.0f);
    EXPECT_LT(std::hypot(inside.x, inside.y), kTraceRw);
    const PathState outside = trace(xs + 0.5f, 0.0f, 10.0f);
    EXPECT_GT(outside.x, 400.0f);
}

TEST(AxisTimes, ClosedFormsGiveTheKnownTravelTimes) {
    EXPECT_NEAR(upstreamTime(200.0), 792.48, 0.01);
    EXPECT_NEAR(upstreamTime(50.0), 136.90, 0.01);
    EXPECT_NEAR(upstreamTime(100.0), 341.98, 0.01);
    EXPECT_NEAR(downstreamTime(10.0), 28.74, 0.01);
}

}  // namespace
}  // namespace zyfon::test
