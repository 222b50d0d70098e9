// Words a command does not read, from a command file. Menus read their words by position; the
// words of a line after the last one its command reads (a keyword typed with its element's data,
// a value too many, a word where none belongs) are reported on the ERROR stream as
// "+++WORDS NOT READ: " with the words and "+++", an error, so the run ends with exit code 3. The
// command still does what it does with the words it read. Lines read whole (comments, HELP, a
// question's answer), labels in brackets, the window's "boundary condition" and optional values
// give no such message, and neither does a line already refused for what it holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/elements/well/well_record.h"
#include "tests/command/engine_fixture.h"

namespace zyfon::test::words_not_read {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Lines = std::vector<std::string>;

constexpr const char* kNotRead = "+++WORDS NOT READ";

// One layer (k 10, H 20, base 0) with its reference point, head 40 at 3000 west of the origin.
const Lines kModel = {"aquifer", "perm 10",   "thic 20",    "base 0",
                      "return",  "reference", "-3000 0 40", "return"};

// The open string RIVER, (0, 20) to (100, 20) in two segments, then the SD menu's lines of a string
// on it.
Lines onRiver(const Lines& sd) {
    Lines lines = {"string", "open",   "input RIVER", "cu",    "0 20",
                   "50 20",  "100 20", "return",      "return"};
    lines.insert(lines.end(), sd.begin(), sd.end());
    return lines;
}

// The command file of the model and the lines after it.
std::string commandFile(const Lines& after) {
    std::string text;
    for (const std::string& line : kModel) text += line + "\n";
    for (const std::string& line : after) text += line + "\n";
    return text;
}

struct Case {
    std::string name;
    Lines lines;         // after the model
    std::string unread;  // the words reported, empty when none are
    int wells = -1;      // the wells stored afterwards, when it matters
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class WordsNotRead : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WordsNotRead, AreReportedAsAnError) {
    const Case& c = GetParam();
    ScratchDir::write("case.dat", commandFile(c.lines));
    const batch::RunResult r = file("case.dat");
    const std::vector<std::string> errorLines = errors(r);
    if (c.unread.empty()) {
        EXPECT_THAT(r.text, Not(HasSubstr(kNotRead))) << r.text;
    } else {
        EXPECT_THAT(errorLines, ::testing::Contains("+++WORDS NOT READ: " + c.unread + "+++"))
            << r.text;
        EXPECT_EQ(errorLines.size(), 1u) << r.text;
        EXPECT_EQ(r.exitCode(), 3) << r.text;
    }
    if (c.wells >= 0) EXPECT_EQ(QvWl.nwl, c.wells) << r.text;
}

// A well keyword typed with its element's data on its own line: the keyword with its data enters
// nothing, and the head is the reference point's alone.
TEST_F(WordsNotRead, AWellKeywordWithItsDataStoresNoWell) {
    ScratchDir::write("case.dat", commandFile({"well", "give 0 0 800 0.3", "return", "solve",
                                               "check", "head 100 0", "return"}));
    const batch::RunResult r = file("case.dat");
    EXPECT_THAT(r.text, HasSubstr("give 0 0 800 0.3\n+++WORDS NOT READ: 0 0 800 0.3+++\n"));
    EXPECT_THAT(r.text, HasSubstr("  1  1.00000E+02  0.00000E+00  4.00000E+01\n"));
    EXPECT_EQ(r.exitCode(), 3);
}

// Words too many for one message line with the text before them follow on a line of their own.
TEST_F(WordsNotRead, ALongTailTakesALineOfItsOwn) {
    const std::string tail =
        "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee ffffffffff gggggggg";
    ScratchDir::write("case.dat", commandFile({"solve " + tail}));
    const batch::RunResult r = file("case.dat");
    EXPECT_THAT(errors(r), ::testing::ElementsAre("+++WORDS NOT READ:", tail + "+++"));
    EXPECT_EQ(r.exitCode(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordsNotRead,
    ::testing::Values(
        // A keyword typed with its element's data enters the input mode, and the data are lost.
        Case{"WellGiveWithItsData", {"well", "give 0 0 800 0.3", "return"}, "0 0 800 0.3", 0},
        Case{"LineSinkHeadWithItsData",
             {"linesink", "head 600 -1000 600 1000 32", "return"},
             "600 -1000 600 1000 32"},
        Case{"GivenPondWithItsData", {"given", "pond 0 0 100 0.01", "return"}, "0 0 100 0.01"},
        Case{"MainCommandThatReadsNoWord", {"solve extra words"}, "extra words"},
        Case{"LayerWithTwoNumbers", {"layer 1 2"}, "2"},
        Case{"ResetWithAWord", {"reset now", "yes"}, "now"},
        // A menu's RETURN: the line is judged by the menu it returns to.
        Case{"ReturnWithAWord", {"well", "return now"}, "now"},
        // Data lines: the menu runner's (REFERENCE), an input mode's own loop (WELL GIVE), a line
        // a command reads for itself (a transient well's second line) and a label between.
        Case{"ReferencePointWithAValueTooMany", {"reference", "-3000 0 40 9", "return"}, "9"},
        Case{"WellLineWithAWordTooMany", {"well", "give", "0 0 800 0.3 9", "return"}, "9", 1},
        Case{"WellLineWithAWordAfterItsLabel",
             {"well", "give", "0 0 800 0.3 [W] 9", "return"},
             "9",
             1},
        Case{"TransientWellSecondLine",
             {"well", "twel", "0 0", "800 0.3 0 0.1 9", "return"},
             "9",
             1},
        Case{"BoundaryWithAnotherWord",
             onRiver({"sd", "string RIVER", "head", "boundary xyz", "10 20 5 1", "return",
                      "return"}),
             "xyz"},
        // Read whole, labels, optional values.
        Case{"CommentCommand", {"well", "comm pumping starts in may", "return"}, ""},
        Case{"HelpTopic", {"help well"}, ""},
        Case{"LabelOfTwoWords", {"well", "give", "0 0 800 0.3 [North well]", "return"}, "", 1},
        Case{"LabelForTheRadius", {"well", "give", "0 0 800 [W]", "return"}, "", 1},
        Case{"LabelOfTwoWordsForTheRadius",
             {"well", "give", "0 0 800 [North well]", "return"},
             "",
             1},
        Case{"OptionalValuesLeftOff", {"well", "give", "0 0 800", "return", "time"}, "", 1},
        Case{"BoundaryConditionAsTheWindowWritesIt",
             onRiver({"sd", "string RIVER", "head", "boundary condition", "10 20 5 1", "return",
                      "return"}),
             ""},
        Case{"AnswerLine", {"reset", "yes"}, ""},
        // A line refused for what it holds says so once.
        Case{"RefusedElementLine", {"well", "give", "0 0 abc 0.3 9", "return"}, "", 0},
        Case{"IllegalCommand", {"xyz extra"}, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zyfon::test::words_not_read
