// The warnings the engine writes on the ERROR stream so that they show while a command file is
// read: each is written there, is known by the text it begins with, and says whether it reports
// a solve that failed or did not converge.
#include "engine/command/warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "tests/command/engine_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;

TEST(WarningTexts, EachIsKnownByItsTextAndOnlyTheSolveReportsReportAFailedSolve) {
    for (const WarningText& w : kWarnings) {
        EXPECT_EQ(luwarningof(std::string(w.start) + " and what follows"), w.warning) << w.start;
        EXPECT_EQ(&warningtext(w.warning), &w);
        const bool solve = w.warning == Warning::kNotConverged ||
                           w.warning == Warning::kAccuracyOutOfReach ||
                           w.warning == Warning::kStrengthNotFinite;
        EXPECT_EQ(lfwarningsolvefailed(w.warning), solve) << w.start;
    }
    EXPECT_EQ(luwarningof("+++ILLEGAL COMMAND IN MAIN+++"), std::nullopt);
    EXPECT_EQ(luwarningof(""), std::nullopt);
}

using WarningStream = EngineTest;

// Written through the gate's ERROR stream, which the driver shows while a file is read.
TEST_F(WarningStream, WarningsGoToTheErrorStream) {
    const batch::RunResult r = call({}, [&] {
        luwarning(Warning::kNotConverged);
        luwarning(Warning::kPoleControlPoints,
                  {"+++THE NUMBER OF CONTROL POINTS MUST BE >=     9  ; IT IS     5 +++"});
    });
    EXPECT_THAT(
        errors(r),
        ElementsAre("+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++",
                    "+++THE NUMBER OF CONTROL POINTS MUST BE >=     9  ; IT IS     5 +++"));
}

// The warnings of the menus, from a command file: the title cut to 16 characters, and a plot
// command no longer carried out.
TEST_F(WarningStream, MenuWarningsShowWhileAFileIsRead) {
    {
        std::ofstream out("warnings.dat");
        out << "grid\ntitl\nMeadow Creek and its long name\nreturn\npset\nprinter\nreturn\n";
    }
    const batch::RunResult r = lines({"switch warnings.dat"});
    EXPECT_THAT(errors(r), ::testing::IsSupersetOf(
                               {"++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED+++",
                                "+++THIS COMMAND IS NO LONGER SUPPORTED+++"}));
}

// The engine's count of the errors it reported: every write on the ERROR stream, one per write,
// also with the stream switched off; not the advice among the warnings, and not a question asked
// there, but the warnings of a failed or unconverged solve.
TEST_F(WarningStream, TheErrorCountLeavesOutAdviceAndQuestions) {
    const struct {
        const char* what;
        std::function<void()> write;
        std::int64_t counted;
    } cases[] = {
        {"an error", [] { luwrite(kErrors, {"+++ILLEGAL COMMAND IN MAIN+++"}); }, 1},
        {"an error of two lines",
         [] {
             luwrite(kErrors, {"+++LOGICAL UNITS   8,  9", "ARE RESERVED+++"});
         },
         1},
        {"an unconverged solve", [] { luwarning(Warning::kNotConverged); }, 1},
        {"a strength that is no number",
         [] {
             luwarning(Warning::kStrengthNotFinite, {"+++SOLUTION STOPPED: A STRENGTH IS NOT A "
                                                     "FINITE NUMBER AT",
                                                     "WELL 1+++"});
         },
         1},
        {"advice", [] { luwarning(Warning::kTitleTruncated); }, 0},
        {"the zones' advice",
         [] {
             luwarning(Warning::kZonesCross, {"+++WARNING: THE SIDES OF "
                                              "TWO AQUIFER POLYGONS OF "
                                              "LAYER 1 CROSS: A, B+++"});
         },
         0},
        {"a question",
         [] {
             luwrite(kErrors, {"FILE head.grd",
                               "ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS "
                               "ENTER FOR NO"});
         },
         0},
        {"a message of the OUTPUT stream",
         [] { luwrite(kOutput, {"+++THE LAST SOLVE FAILED+++"}); }, 0},
    };
    for (const auto& c : cases) {
        const std::int64_t before = luerrorcount();
        call({}, c.write);
        EXPECT_EQ(luerrorcount() - before, c.counted) << c.what;
    }
    // Switched off, an error is still an error.
    lines({"switch", "erro NUL", "return"});
    const std::int64_t before = luerrorcount();
    const batch::RunResult r = lines({"xyz"});
    EXPECT_THAT(errors(r), ::testing::IsEmpty());
    EXPECT_EQ(luerrorcount() - before, 1);
    EXPECT_EQ(r.engineErrors, 1);
}

}  // namespace
}  // namespace zyfon::test
