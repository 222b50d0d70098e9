// Replies that a command file gives, run through the driver: the line after a question answers it
// only when it is an answer, a refused name or choice is not asked again, and a file that ends
// where a reader is still owed a line is an error. The driver's count of a file's errors and its
// exit code tell the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/example_runs.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kTime = "CURRENT TIME IS";
const std::string kNotAnswered =
    "+++ARE YOU SURE? (YES OR NO) IS NOT ANSWERED BY THE COMMAND FILE'S NEXT LINE:\n";
const std::string kNoAction = "NO ACTION TAKEN; THE LINE RUNS AS THE NEXT COMMAND+++\n";

// The text from the first line "from" to the next line "to" after it.
std::string between(const std::string& text, const std::string& from, const std::string& to,
                    std::size_t start = 0) {
    const std::size_t begin = text.find(from, start);
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find(to, begin + from.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

class CommandFileReplies : public CommandFileTest {
  protected:
    // The solution files a script saves are new in each run.
    void removeSolutions() {
        for (const char* name : {"before.sol", "after.sol"}) std::filesystem::remove(dir() / name);
    }
    // The names in the working directory besides the driver's own files.
    std::vector<std::string> files() const { return filesBesides({"run.dat", "qvdflt.ra"}); }
};

// Every element family and model part in one model, solved, and a retardation that TRACE's
// RESET takes back.
std::string everyFamilyModelTraced() {
    return everyFamilyModel() + "trace\ntran\nreta 2\nreturn\nreturn\n";
}

// What a RESET would change: the solution file and TRACE's transport values.
std::string readBack(const std::string& name) {
    return "save\ns\n" + name + ".sol\ntrace\ntran\nvalu\nreturn\nreturn\n";
}

// Every caller of the question "ARE YOU SURE?": each family's RESET, the main menu's and the
// main menu's LAYER that adds a layer. The line after the question is the command the menu goes
// on with (RETURN in a family's menu, TIME in the main menu): no answer, so nothing is reset, the
// error stream says so, and the line runs. Answered YES, the same script resets.
TEST_F(CommandFileReplies, EveryQuestionTakesOnlyAnAnswerFromTheFile) {
    struct Case {
        const char* enter;     // the lines to the menu
        const char* question;  // the command that asks
        const char* line;      // the line after it: no answer
        const char* back;      // the lines after that to the main menu
    };
    const std::vector<Case> cases{
        {"", "reset", "time", ""},
        {"", "layer 3", "time", ""},
        {"aquifer\n", "reset", "return", ""},
        {"polygon\n", "reset", "return", ""},
        {"vden\n", "reset", "return", ""},
        {"given\n", "reset", "return", ""},
        {"well\n", "reset", "return", ""},
        {"linesink\n", "reset", "return", ""},
        {"doublet\n", "reset", "return", ""},
        {"droo\n", "reset", "return", ""},
        {"arel\n", "reset", "return", ""},
        {"atar\n", "reset", "return", ""},
        {"qvar\n", "reset", "return", ""},
        {"string\n", "reset", "return", ""},
        {"sd\n", "reset", "return", ""},
        {"ware\n", "reset", "return", ""},
        {"ware\nmanu\n", "reset", "return", "return\n"},
        {"trace\n", "reset", "return", ""},
    };
    const std::string model = everyFamilyModelTraced();
    ASSERT_THAT(model, HasSubstr("ware\nmanu\n"));
    for (const Case& c : cases) {
        const std::string what = std::string(c.enter) + c.question;
        const std::string visit =
            c.line == std::string("time") ? "" : c.enter + std::string(c.line) + "\n" + c.back;
        auto runScript = [&](const std::string& reply) {
            removeSolutions();
            // A first visit leaves the menu's own work (done at RETURN) in both files.
            return runFile(model + visit + readBack("before") + c.enter + c.question + "\n" +
                           reply + "\n" + c.back + "time\n" + readBack("after"));
        };
        const BatchRun r = runScript(c.line);
        EXPECT_EQ(r.exitCode, 3) << what;
        EXPECT_THAT(r.out, HasSubstr(kNotAnswered + c.line + "\n" + kNoAction)) << what << r.out;
        EXPECT_THAT(r.out, HasSubstr(kTime)) << what << ": the line ran as a command";
        EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << what;
        ASSERT_FALSE(read("after.sol").empty()) << what << r.out;
        EXPECT_EQ(read("after.sol"), read("before.sol")) << what << ": nothing was reset";
        const std::string before = between(r.out, "valu\n", "return\n");
        EXPECT_THAT(before, HasSubstr("RETARDATION")) << what;
        EXPECT_EQ(between(r.out, "valu\n", "return\n", r.out.find(kTime)), before) << what;

        const BatchRun yes = runScript("yes");
        EXPECT_THAT(yes.out, Not(HasSubstr(kNotAnswered))) << what;
        EXPECT_TRUE(read("after.sol") != read("before.sol") ||
                    between(yes.out, "valu\n", "return\n", yes.out.find(kTime)) !=
                        between(yes.out, "valu\n", "return\n"))
            << what << ": answered yes, it resets";
    }
}

// In a command file the first word of the line decides: YES or Y does it, NO, N or an empty
// line does nothing, and any other line (a word that only begins with Y or N) is no answer.
TEST_F(CommandFileReplies, TheFirstWordOfTheLineDecides) {
    const std::string script = kOneWellModel + "save\ns\nbefore.sol\nreset\n";
    const std::string after = "time\nsave\ns\nafter.sol\n";
    for (const char* yes : {"YES", "y", "Yes please"}) {
        removeSolutions();
        const BatchRun r = runFile(script + yes + "\n" + after);
        EXPECT_EQ(r.exitCode, 0) << yes << r.out;
        EXPECT_NE(read("after.sol"), read("before.sol")) << yes << ": reset";
        EXPECT_THAT(r.out, HasSubstr(kTime)) << yes;
    }
    for (const char* no : {"NO", "n", ""}) {
        removeSolutions();
        const BatchRun r = runFile(script + no + "\n" + after);
        EXPECT_EQ(r.exitCode, 0) << no << r.out;
        EXPECT_EQ(read("after.sol"), read("before.sol")) << no << ": not reset";
        EXPECT_THAT(r.out, HasSubstr(kTime)) << no;
    }
    for (const char* other : {"yeah", "nope"}) {
        removeSolutions();
        const BatchRun r = runFile(script + other + "\n" + after);
        EXPECT_EQ(r.exitCode, 3) << other;
        EXPECT_THAT(r.out, HasSubstr(kNotAnswered + other + "\n" + kNoAction)) << other << r.out;
        EXPECT_EQ(read("after.sol"), read("before.sol")) << other << ": not reset";
    }
}

// Comment lines between a question and its answer are passed over, as menus pass them: the line
// after them answers, or is the command the file goes on with.
TEST_F(CommandFileReplies, CommentLinesBeforeTheAnswerArePassedOver) {
    const std::string script = kOneWellModel + "save\ns\nbefore.sol\nreset\n* yes, clear them\n";
    const std::string after = "time\nsave\ns\nafter.sol\n";
    struct Case {
        const char* lines;  // after the first comment
        bool reset;
        int exitCode;
    };
    for (const Case& c : {Case{"yes\n", true, 0}, Case{"; and this too\n\n", false, 0},
                          Case{"* still a comment\nno\n", false, 0}, Case{"", false, 3}}) {
        removeSolutions();
        const BatchRun r = runFile(script + c.lines + after);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.lines << r.out;
        EXPECT_EQ(read("after.sol") != read("before.sol"), c.reset) << c.lines;
        EXPECT_THAT(r.out, HasSubstr(kTime)) << c.lines;
        if (c.exitCode == 3) {
            EXPECT_THAT(r.out, HasSubstr(kNotAnswered + "time\n" + kNoAction)) << r.out;
        } else {
            EXPECT_THAT(r.out, Not(HasSubstr("IS NOT ANSWERED"))) << c.lines << r.out;
        }
    }
    // Before the file's answer to the delete question of a file that exists too.
    write("old.sol", "the old file");
    const BatchRun r = runFile(kOneWellModel + "save\ns\nold.sol\n* replace it\nyes\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(read("old.sol"), "the old file");
}

// Typed at the console the question asks again until a line begins with Y or N.
TEST_F(CommandFileReplies, TypedLinesAskAgainUntilYesOrNo) {
    const BatchRun r = runAtTerminal("", kOneWellModel + "reset\ntime\nmaybe\nyes\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "ARE YOU SURE? PLEASE ANSWER YES OR NO"), 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("\nACTION TAKEN\n"));
    EXPECT_THAT(r.out, Not(HasSubstr(kTime))) << "TIME was no answer, and no command";
    EXPECT_THAT(r.out, Not(HasSubstr("IS NOT ANSWERED")));
}

// A name or a choice that the prompt refuses, given by a command file, is not asked again: the
// command ends as after R, the refusal is the file's error, and the next line (TIME) runs as a
// command. A file named like that line is neither written nor read.
TEST_F(CommandFileReplies, ARefusedNameOrChoiceEndsTheCommand) {
    const std::string longName = std::string(72, 'n') + ".sol";  // fits the line
    struct Case {
        const char* lines;  // from the command on, up to the refused reply
        std::string refusal;
    };
    const std::vector<Case> cases{
        {"save\ns\nmy dir/x.sol\n", "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++\n"},
        {"save\ns\n\n", "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++\n"},
        {"save\ng\nmy dir/x.grd\n", "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++\n"},
        {"read\ns\nnosuch.sol\n", "FILE nosuch.sol\nDOES NOT EXIST; PLEASE ENTER NEW NAME\n"},
        {"read\ns\n\n", "+++ ILLEGAL OR MISSING PARAMETERS IN OPFILU +++\n"},
        {"read\nx\n", "+++ ILLEGAL COMMAND IN IO +++\n"},
        {"read\n\n", "+++ILLEGAL OR MISSING PARAMETERS+++\n"},
        {"read\ns\njunk.sol\n", "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"},
        {"read\nl\nold.sol\n", "+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++\n"},
    };
    runFile(kOneWellModel + "window -1000 -1000 1000 1000\ngrid 4\nsave\ns\nold.sol\n");
    const std::string solution = read("old.sol");
    ASSERT_GT(solution.size(), 1000u);
    auto check = [&](const std::string& lines, const std::string& refusal) {
        write("time", solution);
        write("junk.sol", "junk");
        const BatchRun r = runFile(kOneWellModel + "window -1000 -1000 1000 1000\ngrid 4\n" +
                                   lines + "time\nsave\ns\nnew.sol\n");
        EXPECT_EQ(r.exitCode, 3) << lines;
        EXPECT_THAT(r.out, HasSubstr(refusal)) << lines << r.out;
        EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << lines << r.out;
        EXPECT_THAT(r.out, HasSubstr(kTime)) << lines << ": the line ran as a command";
        EXPECT_THAT(r.out, Not(HasSubstr("HAS BEEN READ"))) << lines;
        EXPECT_EQ(read("time"), solution) << lines;
        EXPECT_EQ(files(), (std::vector<std::string>{"junk.sol", "new.sol", "old.sol", "time"}))
            << lines << ": the next commands ran, nothing else was written";
        std::filesystem::remove(dir() / "new.sol");
    };
    for (const Case& c : cases) check(c.lines, c.refusal);
    // A long name is reported on the error stream, where a command file's reader sees it.
    check("read\ns\n" + longName + "\n", "DOES NOT EXIST; PLEASE ENTER NEW NAME\n");
}

// Typed at the console a refused name is asked for again.
TEST_F(CommandFileReplies, TypedNamesAreAskedForAgain) {
    const BatchRun r =
        runAtTerminal("", kOneWellModel + "save\ns\nold.sol\nread\ns\nnosuch.sol\nold.sol\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;  // the missing file is an error
    EXPECT_THAT(r.out, HasSubstr("FILE nosuch.sol\nDOES NOT EXIST; PLEASE ENTER NEW NAME\n"));
    EXPECT_THAT(r.out, HasSubstr("SOLUTION FILE HAS BEEN READ"));
}

// TRACE's SET refuses to be left while the minimum step is not below the maximum step (here a
// minimum step of 500 m in a window whose maximum step is a fraction of its 2.8 km diagonal). From
// a command file the refusal is the file's error and the menu is left, so that the file's next
// lines run where their author wrote them; typed, the menu stays until the steps are mended.
TEST_F(CommandFileReplies, ARefusedReturnOfTheTraceStepsLeavesTheMenuInAFile) {
    const std::string refusal = "+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE\n";
    const std::string model = kOneWellModel + "window -1000 -1000 1000 1000\n";
    const BatchRun file = runFile(model + "trace\nset\nmins 500\nreturn\nreturn\ntime\n");
    EXPECT_EQ(file.exitCode, 3) << file.out;
    EXPECT_EQ(occurrences(file.out, refusal), 1) << file.out;
    EXPECT_THAT(file.out, HasSubstr(errorCount(1))) << file.out;
    EXPECT_THAT(file.out, HasSubstr(kTime)) << "the lines after the menu ran: " << file.out;

    const BatchRun typed =
        runAtTerminal("", model + "trace\nset\nmins 500\nreturn\nmaxs\nmins 1\nreturn\nreturn\n");
    EXPECT_EQ(occurrences(typed.out, refusal), 1) << typed.out;
    EXPECT_THAT(typed.out, HasSubstr("MAXIMUM STEP :")) << "typed, the menu stayed: " << typed.out;
    EXPECT_THAT(typed.out, Not(HasSubstr("ILLEGAL COMMAND"))) << typed.out;
}

// A command file that ends where a reader is still owed a line is an error that names it; one
// that ends at a menu's prompt is not.
TEST_F(CommandFileReplies, AFileThatEndsWhereALineIsDueIsAnError) {
    const std::string square = "polygon\ninput SQ\n300 300\n400 300\n400 400\n300 400\nreturn\n";
    struct Case {
        std::string lines;
        std::string due;
    };
    const std::vector<Case> cases{
        {"reset\n", "THE ANSWER TO ARE YOU SURE?"},
        {"layer 3\n", "THE ANSWER TO ARE YOU SURE?"},
        {"well\nreset\n", "THE ANSWER TO ARE YOU SURE?"},
        {"save\ns\n", "THE NAME OF THE FILE TO WRITE"},
        {"save\ns\nold.sol\n", "THE ANSWER WHETHER TO REPLACE THE FILE"},
        {"read\ns\n", "THE NAME OF THE FILE TO READ"},
        {"read\n", "THE SAVE OR READ SELECTION"},
        {"switch\noutp old.sol\n", "THE ANSWER WHETHER TO DELETE THE FILE"},
        {"title\n", "THE TITLE"},
        {"grid\ntitle\n", "THE GRID TITLE"},
        {"iter\n", "THE ITERATION ACCURACY"},
        {"window -1000 -1000 1000 1000\ngrid 4\nplot\n", "THE PLOT LEVELS"},
        {"linesink\ngive\n100 0\n", "A LINE OF A LINE SINK"},
        {"linesink\nhead\n100 0 200 0 30\nfchange 1\n", "THE CHANGED HEAD LINE SINK"},
        {"string\nopen\ninput S\ncu\n0 0\n", "A POINT OF A STRING SEGMENT"},
        {"well\ntwel\n300 400\n", "THE DISCHARGE LINE OF A TRANSIENT WELL"},
        {"doublet\nelement\n1000 500\n", "THE SECOND END OF A DOUBLET"},
        {"arel\ngive\n100 -500\n", "A CORNER OF AN AREA SINK"},
        {"arel\ngive\n100 -500\n200 -500\n200 -400\n100 -400\n", "THE VALUES OF AN AREA SINK"},
        {square + "nste 2\nqvar\npoly SQ\nstor\n350 350\n0.1 1\n",
         "TIME STEP 1 OF A STORAGE ELEMENT"},
    };
    write("old.sol", "the old file");
    for (const Case& c : cases) {
        const BatchRun r = runFile(kOneWellModel + c.lines);
        EXPECT_EQ(r.exitCode, 3) << c.lines;
        EXPECT_THAT(r.out, HasSubstr("+++COMMAND FILE ENDED WHERE " + c.due + " WAS DUE+++\n"))
            << c.lines << r.out;
        EXPECT_EQ(read("old.sol"), "the old file") << c.lines;
    }
    for (const char* atAPrompt :
         {"well\n", "aquifer\nperm 10\n", "well\ngive\n300 300 10 0.3\n", "trace\n", "switch\n"}) {
        const BatchRun r = runFile(kOneWellModel + atAPrompt);
        EXPECT_EQ(r.exitCode, 0) << atAPrompt << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("COMMAND FILE ENDED"))) << atAPrompt;
    }
}

// The errors the driver counts for a file are those that set its exit code: advice and prompts
// on the error stream are none (a GRID or main title cut to 16 characters), and a refusal written
// on another stream is one.
TEST_F(CommandFileReplies, TheCountOfErrorsIsWhatTheExitCodeTells) {
    const std::string solved = kOneWellModel + "window -1000 -1000 1000 1000\n";
    for (const char* title :
         {"grid\ntitle\nA TITLE OF 20 CHARS\nreturn\n", "title\nA TITLE OF 20 CHARS\n"}) {
        const BatchRun cut = runFile(solved + title);
        EXPECT_EQ(cut.exitCode, 0) << cut.out;
        EXPECT_THAT(cut.out, HasSubstr("++++TITLE MUST BE LESS THAN 17 CHARACTERS"));
    }
    struct Case {
        std::string lines;
        std::string refusal;
    };
    const std::vector<Case> refusals{
        {"trace\ncursor off\nstart\n-200 20 wgen 8\nmenu\nreturn\n",
         "+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT AT ANY WELL+++"},
        {"trace\ncursor off\nstart\n-200 20 wgen\nmenu\nreturn\n",
         "+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS NOT SPECIFIED+++"},
        {"polygon\narea 5\nreturn\n", "+++POLYGON NUMBER OUT OF RANGE; THERE ARE ONLY    0"},
    };
    for (const Case& c : refusals) {
        const BatchRun r = runFile(solved + c.lines);
        EXPECT_EQ(r.exitCode, 3) << c.lines;
        EXPECT_THAT(r.out, HasSubstr(c.refusal)) << c.lines << r.out;
        EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << c.lines << r.out;
    }
    // A missing file shown by FILE is reported on the messages stream, silent while a file is
    // read: the count is all that shows it.
    const BatchRun missing = runFile("file nosuch.txt\n");
    EXPECT_EQ(missing.exitCode, 3) << missing.out;
    EXPECT_THAT(missing.out, HasSubstr(errorCount(1)));
    const BatchRun typed = runAtTerminal("", "file nosuch.txt\n");
    EXPECT_EQ(typed.exitCode, 3) << typed.out;
    EXPECT_THAT(typed.out, HasSubstr("FILE nosuch.txt"));
}

}  // namespace
}  // namespace zyfon::batch
