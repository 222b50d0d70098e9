// HELP, COMMENT and comment lines among the lines of an element being entered, through the driver:
// at every prompt where an element is owed more lines (further lines, points, corners, nodes,
// table rows, boundary conditions), they are asides: the element keeps its place and takes the
// lines after them, so that the run is the run without them. Once such a line ended or refused
// the element (SD's string dropped with "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT
// IGNORED+++", a polygon cut short, a given varel of one point removed), and its further lines
// ran as commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::data_line_asides {
namespace {

using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

using DataLineAsides = CommandFileTest;

const std::string kHelp = "help";
const std::string kComment = "comment on the next line";
const std::string kCommentLine = "* a comment line";

// The unsolved model of one well, with the polygon SQ, 300 to 400 in x and y.
const Lines kModel = {"aquifer",     "perm 10",    "thic 20", "base 0",   "return",
                      "reference",   "-3000 0 40", "return",  "well",     "give",
                      "0 0 800 0.3", "return",     "polygon", "input SQ", "300 300",
                      "400 300",     "400 400",    "300 400", "return"};

// What the model gives after the element: solved, a head near it.
const Lines kProbe = {"* PROBE", "solve", "check", "head 150 50", "return"};

struct Case {
    std::string what;
    Lines lines;  // from the main menu back to it, asides among them
};

// The run's output from the probe on.
std::string probed(const std::string& out) {
    const std::size_t at = out.find("* PROBE");
    return at == std::string::npos ? "" : out.substr(at);
}

TEST_F(DataLineAsides, AnElementBeingEnteredKeepsItsPlace) {
    const std::vector<Case> cases = {
        {"a line sink's further lines",
         {"linesink", "head", "800 -200", kHelp, "800 200", kComment, kCommentLine, "32",
          "return"}},
        {"a changed head line sink's line",
         {"linesink", "head", "800 -200 800 200 32", "fchange 1", kHelp, kComment,
          "700 -200 700 200 30", "return"}},
        {"a doublet's second end",
         {"doublet", "element", "1000 500", kHelp, kCommentLine, "1100 600", "return"}},
        {"an area sink's corners and values",
         {"arel", "given", "100 -500", kHelp, "200 -500", kComment, "200 -400", kCommentLine,
          "100 -400", kHelp, "0.0005", "return"}},
        {"a transient well's discharge line",
         {"well", "twell", "100 100", kHelp, kComment, "100 0.3 0 0.2", "return"}},
        {"a storage varel's time steps",
         {"nste 1", "qvar", "poly SQ", "stor", "350 350", kHelp, "0.1 5", kComment, "0.1 5",
          "return"}},
        {"a given varel's points",
         {"qvar", "poly SQ", "give", "325 325 0.001", kHelp, kComment, "375 325 0.002",
          "350 375 0.0015", "return"}},
        {"a string's records and points",
         {"string", "open", "input R", kHelp, "cu", "0 20", kComment, "50 25", kHelp, "100 20",
          kCommentLine, "return", "return"}},
        {"SD's element and boundary-condition lines",
         {"string",   "open",   "input R", "cu",       "0 20",        "50 25", "100 20",
          "return",   "return", "sd",      "string R", "impermeable", kHelp,   kComment,
          "boundary", kHelp,    "50 20 1", kComment,   "return",      "return"}},
        {"a polygon's nodes",
         {"polygon", "input P", "-500 -500", kHelp, "-400 -500", kComment, "-400 -400", "-500 -400",
          "return", "aquifer", "polygon P", "perm -450 -450 20", "return"}},
        {"an aquitard table's rows",
         {"atar", "poly SQ", "mres", "350 350", "100 10", kHelp, kComment, "200 20", "return",
          "return"}},
    };
    for (const Case& c : cases) {
        Lines without;
        for (const std::string& line : c.lines) {
            if (line != kHelp && line != kComment && line != kCommentLine) without.push_back(line);
        }
        const BatchRun r = runFile(kModel + c.lines + kProbe);
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.out;
        const BatchRun plain = runFile(kModel + without + kProbe);
        EXPECT_EQ(plain.exitCode, 0) << c.what << "\n" << plain.out;
        EXPECT_THAT(probed(r.out), HasSubstr("HEAD")) << c.what << "\n" << r.out;
        EXPECT_EQ(probed(r.out), probed(plain.out)) << c.what;
    }
}

// The prompts that end their data at a command line: HELP and COMMENT do not end a MAP curve or
// a Bessel-well boundary, whose further points are then no commands.
TEST_F(DataLineAsides, HelpDoesNotEndACurveOrABoundary) {
    const std::vector<Case> cases = {
        {"a MAP curve", {"map", "curve", "0 0", kHelp, kComment, "10 10", "20 0", "return"}},
        {"a Bessel-well boundary",
         {"ware", "manual", "lambda 20", "boundary", "-100 -100", kHelp, "100 -100", kComment,
          "100 100", "-100 100", "return", "return"}},
    };
    for (const Case& c : cases) {
        const BatchRun r = runFile(kModel + c.lines);
        EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.out;
    }
}

// A letter alone is the prompt's own keyword, never an aside: C among a string's records is CU.
TEST_F(DataLineAsides, ALetterAloneIsThePromptsOwnKeyword) {
    const BatchRun r =
        runFile(kModel + Lines{"string", "open", "input R", "c", "0 20", "50 25", "100 20",
                               "return", "return", "sd", "string R", "impermeable", "boundary",
                               "50 20 1", "return", "return"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

// Typed at the console, HELP at SD's element and boundary-condition prompts (after IMPERMEABLE,
// the issue's case) lists SD's help there, and the string keeps its place: it is stored whole.
TEST(DataLineAsidesTyped, HelpAtSdsPromptsShowsTheHelpAndKeepsTheString) {
    HeadlessSession session({.helpDirectory = std::string(ZYFON_SOURCE_DIR) + "/help"});
    const RunResult r =
        session.runLines({"string", "open", "input ASIDES", "cu", "0 20", "50 25", "100 20",
                          "return", "return", "sd", "string ASIDES", "impermeable", "help",
                          "boundary", "help", "50 20 1", "return", "return"});
    EXPECT_EQ(r.exitCode(), 0) << r.text;
    EXPECT_EQ(occurrences(r.text, "SD/CUREL: CURVILINEAR ELEMENTS"), 2) << r.text;
    EXPECT_EQ(r.text.find("ERROR IN CURVILINEAR"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("ENTER BOUNDARY CONDITION #   2"), std::string::npos)
        << "the first condition was stored\n"
        << r.text;
}

}  // namespace
}  // namespace zyfon::batch::data_line_asides
