// The tree's examples (examples/*.dat) run as the README runs them, and the messages that changes
// to the engine brought in for faulty input, failed solves and doubtful results: no example meets
// any of them. Each row of the table names the messages of one such change; the examples run once
// for the whole table, and every row looks at the same runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "engine/command/warnings.h"
#include "solve_notes.h"

namespace zyfon::batch::example_messages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct ExampleOutput {
    std::string name;  // the example's file
    BatchRun run;
};

struct Row {
    const char* name;
    // Texts that none of the examples prints.
    std::vector<std::string> messages;
    // Every example also ends with exit code 0 and writes no warning of the error stream.
    bool endsCleanly = false;
};

class ExampleMessages : public BatchProcessTest, public ::testing::WithParamInterface<Row> {
  protected:
    // Every example's run, in name order; made by the first row that asks, in its working
    // directory, and kept for the rows after it.
    const std::vector<ExampleOutput>& outputs() {
        static const std::vector<ExampleOutput> runs = [this] {
            std::vector<ExampleOutput> made;
            for (const std::vector<std::filesystem::path>& files : test::exampleRuns()) {
                made.push_back({files.back().filename().string(), runExamples(files)});
            }
            return made;
        }();
        return runs;
    }
};

TEST_P(ExampleMessages, NoExampleMeetsThem) {
    const std::vector<ExampleOutput>& runs = outputs();
    ASSERT_GE(runs.size(), 4u);
    for (const ExampleOutput& example : runs) {
        EXPECT_FALSE(example.run.out.empty()) << example.name << " printed nothing";
        for (const std::string& message : GetParam().messages) {
            EXPECT_THAT(example.run.out, Not(HasSubstr(message))) << example.name;
        }
        if (!GetParam().endsCleanly) continue;
        EXPECT_EQ(example.run.exitCode, 0) << example.name << example.run.err;
        std::istringstream lines(example.run.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_FALSE(luwarningof(line).has_value()) << example.name << ": " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ExampleMessages,
    ::testing::Values(
        Row{"EndWithZeroAndNoWarning", {}, true},
        // The notes before results that belong to no converged solve of the current model, and
        // the driver's count of errors.
        Row{"SolveNotes", {kChanged, kFailed, kNotConverged, "error(s) occured"}},
        // A command file's line that answers no question, and a file that ends where a line is
        // due (only such a file is said to be read incompletely).
        Row{"CommandFileReplies",
            {"IS NOT ANSWERED", "COMMAND FILE ENDED WHERE",
             "+++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++", "IS KEPT"}},
        // A word where a number belongs (a typing slip in a number).
        Row{"NumberWords", {"+++ILLEGAL"}},
        // CHECK's flux tolerance refused, and GRID's increments changed.
        Row{"ResultSettings", {"+++EPS MUST BE AT LEAST", "NUMBER OF INCREMENTS IS SET TO"}},
        // A value outside the input ranges given for modellers.
        Row{"InputBounds", {"+++OUT OF RANGE:"}},
        // Area elements and varels refused.
        Row{"AreaElements",
            {"+++ILLEGAL OR MISSING PARAMETERS IN AREL+++", "CROSSES ITSELF OR ENCLOSES NO AREA",
             "+++VAREL POINT WITHIN"}},
        // The advice on coordinates kept in single precision.
        Row{"Coordinates", {"+++WARNING: ELEMENT POSITIONS ARE KEPT IN SINGLE PRECISION"}},
        // Well areas refused.
        Row{"WellAreas",
            {" OF POLYGON ", "+++R0 MUST LIE BETWEEN", "+++A RESISTANCE MUST LIE BETWEEN",
             "+++THE WELL RADIUS MUST BE AT MOST", " WOULD COME TOO CLOSE TO A SIDE:"}},
        // Strings refused.
        Row{"Strings",
            {"COINCIDES WITH ITS START", "+++TIP SEGMENT", "+++THE LAST POINT OF CLOSED STRING"}},
        // Tracing settings refused.
        Row{"Tracing",
            {"THE MINIMUM STEP MUST BE GREATER THAN 0", "THE SECTION LINE'S COORDINATES MUST LIE"}},
        // Settings whose stored or derived values would be no finite numbers, or that mean nothing
        // (and made solves fail), refused with their limits; a model a failed solve left such
        // numbers in, not saved.
        Row{"SettingLimits",
            {"+++SBFAR MUST", "+++RARTOL MUST", "+++RARFAR MUST", "+++TOL MUST",
             "+++DBLEPOINT MUST", "+++HSCALE MUST", "+++DELTA MUST", "+++TIME MUST",
             "+++CONVECT MUST", "'S CORNERS MUST LIE BETWEEN", "+++THE TIME OF THE LAST STEP",
             "+++THE LAST SOLVE FAILED AND LEFT SUCH NUMBERS"}},
        // Words of a line that its command does not read.
        Row{"WordsNotRead", {"+++WORDS NOT READ"}},
        // Values replaced by their limits.
        Row{"ValuesAtTheirLimits", {" IS USED+++", "+++MAX PALETTE NUMBER"}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zyfon::batch::example_messages
