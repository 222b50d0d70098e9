// Where the driver's input comes from and where it ends, run through the driver: a `switch FILE`
// that cannot be followed, standard input that is no terminal (read as a command file), and the
// end of a file cut short with every stream switched to files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using InputEnds = CommandFileTest;

// NSTE's report of n steps (n in six columns).
std::string steps(int n) {
    const std::string number = std::to_string(n);
    return "CURRENT NUMBER OF TIMESTEPS IS " + std::string(6 - number.size(), ' ') + number + "\n";
}

// The lines around a `switch FILE` that cannot be followed: each runs in the main menu, CHECK's
// time too.
const std::string kAround = "nste 5\ncheck\ntime\nreturn\nnste 6\n";
const std::string kCheckShown = "time\nCURRENT TIME IS   0.00000D+00\nreturn\n";

// A `switch FILE` whose file does not exist or is being read already is refused on the error
// stream, naming the file, as an error; the lines after it are the main menu's commands, as they
// are after a CALL that cannot be followed.
TEST_F(InputEnds, ASwitchThatCannotBeFollowedGoesOnWithTheNextLine) {
    struct Case {
        std::string what;
        std::string file;     // run.dat, given to the driver
        std::string called;   // inner.dat, when run.dat calls it
        std::string refusal;  // on the error stream
    };
    const std::vector<Case> cases{
        {"a file that does not exist", "nste 4\nswitch nosuch.dat\n" + kAround, "",
         "FILE nosuch.dat\nDOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME\n"},
        {"the file itself", "nste 4\nswitch run.dat\n" + kAround, "",
         "+++A FILE CANNOT REPLACE ITSELF AS INPUT:run.dat"},
        {"the file that called it", "switch\ncall inner.dat\nreturn\n",
         "nste 4\nswitch run.dat\n" + kAround, "+++ERROR IN OPENING FILE:run.dat"},
    };
    for (const Case& c : cases) {
        if (!c.called.empty()) write("inner.dat", c.called);
        const BatchRun r = runFile(c.file);
        EXPECT_EQ(r.exitCode, 3) << c.what << r.out;
        EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << c.what << r.out;
        EXPECT_THAT(r.out, HasSubstr(c.refusal)) << c.what << r.out;
        for (int n : {4, 5, 6}) EXPECT_THAT(r.out, HasSubstr(steps(n))) << c.what << r.out;
        EXPECT_THAT(r.out, HasSubstr(kCheckShown)) << c.what << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("ILLEGAL COMMAND IN SWITCH"))) << c.what << r.out;
    }
    // The refusal is on the error stream: with that stream in a file, the file has it.
    const BatchRun r = runFile(
        "switch\noverwritefiles on\nerror errors.txt\nreturn\n"
        "switch nosuch.dat\nnste 5\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(read("errors.txt"), HasSubstr("FILE nosuch.dat\n"));
    EXPECT_THAT(r.out, HasSubstr(steps(5)));
}

// Files that replace each other in turn, each naming the next with `switch FILE` and the last the
// first, would be read for ever: the switch back to a file read already at that level is refused
// as a file that replaces itself is, naming it, and the line after it runs. Each file's NSTE runs
// once; the lines after a switch that was followed are never read.
TEST_F(InputEnds, FilesThatReplaceEachOtherInTurnAreRefused) {
    for (int count : {2, 3}) {
        for (const bool called : {false, true}) {
            const auto name = [](int i) { return "f" + std::to_string(i) + ".dat"; };
            for (int i = 1; i <= count; ++i) {
                write(name(i), "nste " + std::to_string(i) + "\nswitch " +
                                   name(i == count ? 1 : i + 1) + "\nnste " +
                                   std::to_string(10 + i) + "\n");
            }
            // Read as the driver's file, or called from it (the second level).
            write("run.dat", called ? "switch\ncall f1.dat\nreturn\nnste 20\n" : "");
            const BatchRun r = run(called ? "run.dat" : "f1.dat", "");
            const std::string what = std::to_string(count) + (called ? " called" : "");
            EXPECT_EQ(r.exitCode, 3) << what << r.out;
            EXPECT_THAT(r.out, HasSubstr(errorCount(1))) << what << r.out;
            EXPECT_THAT(r.out, HasSubstr("+++A FILE CANNOT REPLACE ITSELF AS INPUT:f1.dat"))
                << what << r.out;
            for (int i = 1; i <= count; ++i) {
                EXPECT_EQ(occurrences(r.out, steps(i)), 1) << what << r.out;
                EXPECT_EQ(occurrences(r.out, steps(10 + i)), i == count ? 1 : 0) << what << r.out;
            }
            if (called) EXPECT_THAT(r.out, HasSubstr(steps(20))) << what << r.out;
        }
    }
    // A file read anew is no cycle: called twice, or given to the driver twice, its replacement
    // is followed each time.
    write("a.dat", "switch b.dat\n");
    write("b.dat", "nste 4\n");
    write("run.dat", "switch\ncall a.dat\ncall a.dat\nreturn\n");
    for (const std::string& arguments : {"run.dat", "a.dat a.dat"}) {
        const BatchRun r = run(arguments, "");
        EXPECT_EQ(r.exitCode, 0) << arguments << r.out;
        EXPECT_EQ(occurrences(r.out, steps(4)), 2) << arguments << r.out;
    }
}

// `switch FILE` replaces the file being read at its own level: at the fifth level it is followed
// (there is no sixth), and the lines after it are never read.
TEST_F(InputEnds, ASwitchAtTheFifthLevelReplacesTheFileThere) {
    for (int level = 1; level <= 4; ++level) {
        write("level" + std::to_string(level) + ".dat",
              "switch\ncall level" + std::to_string(level + 1) + ".dat\nreturn\n");
    }
    write("level5.dat", "switch other.dat\nnste 8\n");
    write("other.dat", "nste 9\n");
    const BatchRun r = run("level1.dat", "");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr(steps(9)));
    EXPECT_THAT(r.out, Not(HasSubstr(steps(8))));
    EXPECT_THAT(r.out, Not(HasSubstr("MAX.LEVEL OF NESTING")));
}

// Files of the working directory and their contents.
std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[std::filesystem::relative(entry.path(), dir).string()] = text.str();
    }
    return files;
}

// The driver's output without the lines that name the command file it read (its `switch` line
// and the name in the error count), which are all that tells a piped input from a FILE.
std::string withoutName(const std::string& out) {
    static const std::regex name(
        "^switch [^\n]*\n|^(/tmp/zyfon-stdin-|examples/|run\\.dat)[^\n]*\n", std::regex::multiline);
    return std::regex_replace(out, name, "");
}

// Standard input that is no terminal is a command file: the same lines piped give what they give
// as FILE, output, exit code and files written alike. The reproducers among them: LAYOUT
// reads no go-ahead (the head is the solved one), an unanswered RESET runs the line after it, and
// a called file that ends inside an element leaves it.
TEST_F(InputEnds, PipedInputRunsAsTheSameFileGivenAsFile) {
    std::filesystem::copy(test::examplesDirectory(), dir() / "examples");
    const std::string unsolved =
        "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n-3000 0 40\nreturn\nwell\ngive\n"
        "0 0 800 0.3\nreturn\n";
    write("inner.dat", "well\ntwell\n100 100\n");
    std::vector<std::pair<std::string, std::string>> inputs{
        {"layout", unsolved + "layout\nsolve\ncheck\nhead 100 0\nreturn\n"},
        {"reset", kOneWellModel + "reset\nnste 5\ncheck\nhead 100 0\nreturn\n"},
        {"call", unsolved + "switch\ncall inner.dat\nreturn\nlinesink\nhead\n"
                            "800 -200 800 200 32\nreturn\nsolve\ncheck\nhead 100 0\nreturn\n"},
        {"save", kOneWellModel + "save\ns\nwell.sol\nsave\ns\n"},
    };
    for (const auto& entry : std::filesystem::directory_iterator(dir() / "examples")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        inputs.emplace_back("examples/" + entry.path().filename().string(), text.str());
    }
    const std::map<std::string, std::string> before = filesOf(dir());
    // What a run wrote, which is then removed for the next run.
    const auto written = [&] {
        std::map<std::string, std::string> files;
        for (const auto& [name, text] : filesOf(dir())) {
            if (name.starts_with(".") || name == "run.dat" || before.contains(name)) continue;
            files[name] = text;
            std::filesystem::remove(dir() / name);
        }
        return files;
    };
    for (const auto& [name, lines] : inputs) {
        write("run.dat", lines);
        const BatchRun file = run(name.starts_with("examples/") ? name : "run.dat", "");
        const std::map<std::string, std::string> fileWrote = written();
        const BatchRun piped = run("", lines);
        const std::map<std::string, std::string> pipedWrote = written();
        EXPECT_EQ(piped.exitCode, file.exitCode) << name << piped.out;
        EXPECT_EQ(withoutName(piped.out), withoutName(file.out)) << name;
        EXPECT_EQ(pipedWrote, fileWrote) << name;
        EXPECT_EQ(piped.err, "") << name;
        // The results example reads the demo's results and runs after it: alone, its model has
        // no layer that values can come from.
        if (name.starts_with("examples/") && name != "examples/results.dat") {
            EXPECT_EQ(piped.exitCode, 0) << name << piped.out;
        }
    }
}

// The reproducers piped, each with what a command file does.
TEST_F(InputEnds, PipedInputHasACommandFilesRoles) {
    const std::string unsolved =
        "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n-3000 0 40\nreturn\nwell\ngive\n"
        "0 0 800 0.3\nreturn\n";
    const BatchRun layout = run("", unsolved + "layout\nsolve\ncheck\nhead 100 0\nreturn\n");
    EXPECT_EQ(layout.exitCode, 0) << layout.out;
    EXPECT_THAT(layout.out, Not(HasSubstr("+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++")));
    const BatchRun reset = run("", kOneWellModel + "reset\nnste 5\n");
    EXPECT_EQ(reset.exitCode, 3) << reset.out;
    EXPECT_THAT(reset.out, HasSubstr("IS NOT ANSWERED BY THE COMMAND FILE'S NEXT LINE:\nnste 5"));
    EXPECT_THAT(reset.out, HasSubstr(steps(5)));
    // Its end leaves the menus: the end of a file cut short is an error.
    const BatchRun cut = run("", kOneWellModel + "well\ntwell\n100 100\n");
    EXPECT_EQ(cut.exitCode, 3) << cut.out;
    EXPECT_THAT(cut.out, HasSubstr("+++COMMAND FILE ENDED WHERE THE DISCHARGE LINE OF A TRANSIENT "
                                   "WELL WAS DUE+++"));
}

// At a terminal the lines are typed: a question asks again until it is answered, and the line
// that is no answer runs as nothing.
TEST_F(InputEnds, TerminalInputKeepsTheConsolesRoles) {
    const BatchRun r = runAtTerminal("", kOneWellModel + "reset\ntime 5\nyes\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "ARE YOU SURE? PLEASE ANSWER YES OR NO"), 2) << r.out;
    EXPECT_THAT(r.out, HasSubstr("\nACTION TAKEN\n"));
    EXPECT_THAT(r.out, Not(HasSubstr("CURRENT TIME IS")));
    EXPECT_THAT(r.out, Not(HasSubstr("IS NOT ANSWERED")));
}

// With every stream switched to files, a file cut short says so where errors go: both lines.
TEST_F(InputEnds, AFileCutShortSaysSoWhereErrorsGo) {
    const BatchRun r = runFile(
        "switch\noverwritefiles on\nmessages msgs.txt\nerror errs.txt\n"
        "output outs.txt\nreturn\n" +
        kOneWellModel + "save\ns\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(
        read("errs.txt"),
        HasSubstr("  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++\n"
                  "+++COMMAND FILE ENDED WHERE THE NAME OF THE FILE TO WRITE WAS DUE+++\n"));
    EXPECT_THAT(r.out, Not(HasSubstr("INCOMPLETELY")));
    EXPECT_THAT(r.out, HasSubstr("+++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++"));
}

}  // namespace
}  // namespace zyfon::batch
