// The terminations of a pathline in the uniform flow of the test model: each ends where its
// limit lies, with its code's message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/model/evaluation.h"
#include "engine/trace/trace_checks.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct TerminationCase {
    // Also becomes the last part of the test's name, so it must stay unique after the characters
    // that are not letters or digits are replaced.
    const char* name;
    std::function<void(TraceSettings&)> set;
    // Looked for as a part of the text; an empty string is found in any text, so such a case rests
    // on its code and end state alone.
    const char* message;
    std::int32_t code;  // the code that ends the pathline
    // The end state against the closed form of the uniform flow (v = Q0/(n H) = 0.2 along +x
    // from x = -300; head 50 - (x + 2000)/200).
    std::function<void(const PathState&)> check;
};

class Terminations : public TraceTest, public ::testing::WithParamInterface<TerminationCase> {};

TEST_P(Terminations, EndAtTheirLimitWithTheirMessage) {
    buildModel(false);
    fillLists();
    // Each case changes only the settings of its own limit, after the model is built and the lists
    // are filled. The text is cleared next, so the message found must come from the trace.
    GetParam().set(QvTr.settings);
    clearText();
    std::int32_t code = -1;
    const PathState end = trace(-300.0f, 20.0f, 10.0f, &code);
    EXPECT_THAT(text(), HasSubstr(GetParam().message));
    EXPECT_EQ(code, GetParam().code);
    GetParam().check(end);
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.t));
}

INSTANTIATE_TEST_SUITE_P(
    Trace, Terminations,
    ::testing::Values(
        TerminationCase{"distance",
                        [](TraceSettings& s) {
                            s.stopdistance = kTrue;
                            s.maxdistance = 50.0f;
                        },
                        "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE", kStepDistance,
                        [](const PathState& p) {
                            EXPECT_NEAR(p.s3d, 50.0f, 1e-3f);
                            // At the pore velocity of 0.2 a distance of 50 takes 50/0.2 = 250.
                            EXPECT_NEAR(p.t, 250.0f, 1e-2f);
                        }},
        TerminationCase{
            "time",
            [](TraceSettings& s) {
                s.stoptime = kTrue;
                s.maxtime = 100.0f;
            },
            "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE", kStepTime,
            [](const PathState& p) { EXPECT_NEAR(p.x, -300.0f + 0.2f * 100.0f, 1e-2f); }},
        TerminationCase{"head",
                        [](TraceSettings& s) {
                            s.stophead = kTrue;
                            // The head at the start is 50 - 1700/200 = 41.5, so the limit lies 0.1
                            // lower, which the flow reaches after 20 at x = -280.
                            s.minhead = 41.4f;
                        },
                        "HEAD AT PATHLINE REACHED SPECIFIED VALUE", kStepHead,
                        [](const PathState& p) {
                            // The head falls below 41.4 past x = -280, within one
                            // step.
                            EXPECT_LT(mnhead(1, {p.x, p.y}), 41.4);
                            EXPECT_GT(p.x, -280.0f);
                            EXPECT_LT(p.x, -280.0f + QvTr.settings.maxstep);
                        }},
        TerminationCase{"velocity at the start",
                        [](TraceSettings& s) {
                            s.stopvelocity = kTrue;
                            // The limit is five times the velocity of 0.2, so the first evaluation
                            // already ends the pathline and x stays at exactly -300.
                            s.minvelocity = 1.0f;
                        },
                        "PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL POINT\n"
                        "CODE =    201\nVELOCITY TOO SMALL TO CONTINUE",
                        kStepVelocity, [](const PathState& p) { EXPECT_EQ(p.x, -300.0f); }},
        TerminationCase{"loop",
                        [](TraceSettings& s) {
                            s.loopgiven = kTrue;
                            // Longer than the 800 from the start to the window edge at x = 500, so
                            // the loop check has to act before the window does. The pathline must
                            // still have moved from its start.
                            s.loopdistance = 1.0e4f;
                        },
                        "PATHLINE TERMINATED DUE TO LOOPING ACROSS AN ELEMENT", kStepLooping,
                        [](const PathState& p) { EXPECT_GT(p.x, -300.0f); }},
        TerminationCase{"window", [](TraceSettings&) {},
                        "",  // code 2 ends the pathline without a message
                        kStepOutsideWindow,
                        [](const PathState& p) {
                            // The pathline ends on a step near the edge at x = 500, not exactly on
                            // it, hence a margin of 1.3 times the largest step on both sides.
                            EXPECT_GT(p.x, 500.0f - QvTr.settings.maxstep * 1.3f);
                            EXPECT_LE(p.x, 500.0f + QvTr.settings.maxstep * 1.3f);
                        }}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores here, so "velocity at the start"
        // becomes "velocity_at_the_start". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Runs once, outside the parameter list, so GetParam must not be called here.
TEST_F(Terminations, StepCapEndsAnEndlessPathline) {
    buildModel(false);
    TraceSettings& s = QvTr.settings;
    // At this length the 800 to the window edge would take 800000 steps, so the cap of 100000 is
    // met first, about 100 from the start.
    s.maxstep = 1.0e-3f;
    s.minstep = 1.0e-4f;
    s.maxstepgiven = s.minstepgiven = kTrue;
    // A thousandth of the largest step, which keeps the loop check from ending the pathline before
    // the cap.
    s.loopdistance = 1.0e-6f;
    s.loopgiven = kTrue;
    clearText();
    std::int32_t code = -1;
    const PathState end = trace(-300.0f, 20.0f, 10.0f, &code);
    EXPECT_THAT(text(), HasSubstr("+++PATHLINE STOPPED AFTER 100000 STEPS+++"));
    EXPECT_EQ(code, kStepCapped);
    // 100000 steps of 1e-3, summed in single precision.
    EXPECT_NEAR(end.s3d, 100.0f, 1.0f);
}

TEST_F(Terminations, NoFlowEndsAtTheFirstStepWithoutNaN) {
    // The model has a reference point but no well and no uniform flow, so the head is 50
    // everywhere and nothing moves.
    const auto r = run({"aquifer", "glob", "layer 1", "perm 10", "thic 20", "base 0", "poro 0.25",
                        "return", "reference", "-2000 0 50", "return", "solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++")));
    QvTr.settings.stopvelocity = kTrue;
    // The speed is 0 and so not below this limit, yet the pathline must still end for want of
    // velocity.
    QvTr.settings.minvelocity = 0.0f;
    clearText();
    const PathState end = trace(10.0f, 10.0f, 10.0f);
    EXPECT_THAT(text(), Not(HasSubstr("PATHLINE NOT CREATED")));
    EXPECT_THAT(text(), HasSubstr("VELOCITY TOO SMALL TO CONTINUE"));
    // No distance is covered at zero speed, so a time computed as distance over speed would be
    // 0/0; the last check guards against that NaN.
    EXPECT_EQ(end.x, 10.0f);
    EXPECT_EQ(end.s3d, 0.0f);
    EXPECT_FALSE(std::isnan(end.t));
}

}  // namespace
}  // namespace zyfon::test
