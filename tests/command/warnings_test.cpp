// The warnings the engine writes on the ERROR stream so that they show while a command file is
// read: each is written there, is known by the text it begins with, and says whether it reports
// a solve that failed or did not converge.
#include "engine/command/warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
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

// Written through the gate's ERROR stream, which the driver shows while a file is read; known as
// a warning only while it is being written.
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
    EXPECT_EQ(luwarningbeingwritten(), std::nullopt);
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

}  // namespace
}  // namespace zyfon::test
