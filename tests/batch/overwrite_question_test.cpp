// The question before a file that exists is replaced ("ALREADY EXISTS; DELETE?"), asked while a
// command file is read: the file's next line answers it only when it is an answer (empty, or a
// first word YES, Y, NO or N). Any other line is the file's next command: the file stays as it
// was, nothing is written, the error stream says why, and the line runs as a command. Run through
// the driver with a command file, for every command that creates a file by asking for its name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The well's model with a small grid.
const std::string kModel = kWellModel + "grid 4\n";

const std::string kOldFile = "the old file";

class OverwriteQuestionTest : public BatchProcessTest {
  protected:
    // The driver on a command file of the model and the lines; the command file is "run.dat".
    BatchRun runFile(const std::string& lines) {
        write("run.dat", kModel + lines);
        return run("run.dat", "");
    }
    // The names in the working directory besides the driver's own files.
    std::vector<std::string> files() const { return filesBesides({"run.dat", "qvdflt.ra"}); }
};

// The command, the name asked for (an existing file), and the lines that take the menus back to
// the main menu, where TIME shows that they ran as commands.
TEST_F(OverwriteQuestionTest, ANextCommandIsNoAnswerAndTheFileIsKept) {
    struct Case {
        const char* command;  // up to the name
        const char* name;
        const char* back;                 // the commands after the name, back to the main menu
        std::vector<std::string> others;  // the files the run writes besides
    };
    const std::vector<Case> cases{
        {"save\ns\n", "old.sol", "", {}},
        {"save\ng\n", "old.grd", "", {}},
        {"grid\nswrite\ngrid\n", "old.txt", "return\nreturn\n", {}},
        {"grid\nawrite\ngrid\n", "old.asc", "return\nreturn\n", {}},
        {"map\nsave\n", "old.map", "return\n", {}},
        {"fipl\nreco on\n", "old.plt", "return\n", {}},
        {"vden\nwrit on\n", "old.lst", "return\n", {}},
        {"vden\nsave\n", "old.vqd", "return\n", {}},
        {"trace\nsave\n", "old.pth", "return\n", {"QVDFLT.GRD"}},
        {"trace\nssave\n", "old.str", "return\n", {"QVDFLT.GRD"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        write(c.name, kOldFile);
        const BatchRun r = runFile(std::string(c.command) + c.name + "\n" + c.back + "time\n");
        const std::string what = std::string(c.command) + c.name;
        EXPECT_THAT(r.out, HasSubstr("+++FILE " + std::string(c.name) +
                                     "\nALREADY EXISTS AND IS KEPT: THE COMMAND FILE'S NEXT LINE "
                                     "IS NOT YES OR NO;\nSWITCH OVERWRITEFILES ON REPLACES FILES "
                                     "WITHOUT ASKING+++\n"))
            << what << "\n"
            << r.out;
        EXPECT_THAT(r.out, HasSubstr("CURRENT TIME IS")) << what << ": the line ran as a command";
        EXPECT_EQ(read(c.name), kOldFile) << what;
        std::vector<std::string> expected = c.others;
        expected.push_back(c.name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files(), expected) << what << ": nothing else was written";
    }
}

// The reproducer in TRACE: SAVE of a pathline file that exists, then START and a pathline. The
// START runs (the pathline goes to the default file), and a second run of the script leaves the
// folder as the first did.
TEST_F(OverwriteQuestionTest, AScriptThatWorkedOnceWorksAgain) {
    const std::string script =
        "trace\ncursor off\nsave\np2.pth\nstart\n-200 20 trace 10\nmenu\n"
        "return\n";
    const BatchRun first = runFile(script);
    EXPECT_THAT(first.out, Not(HasSubstr("ALREADY EXISTS"))) << first.out;
    const std::string written = read("p2.pth");
    ASSERT_GT(written.size(), 25600u) << "the pathline was recorded";
    EXPECT_EQ(files(), (std::vector<std::string>{"QVDFLT.GRD", "p2.pth"}));
    const BatchRun second = runFile(script);
    EXPECT_THAT(second.out, HasSubstr("+++FILE p2.pth\nALREADY EXISTS AND IS KEPT"));
    EXPECT_THAT(second.out, HasSubstr("ENDPOINT OF PATHLINE")) << "the pathline was traced";
    EXPECT_EQ(read("p2.pth"), written);
    EXPECT_GT(read("QVDFLT.PTH").size(), 25600u) << "into the default file";
    EXPECT_EQ(files(), (std::vector<std::string>{"QVDFLT.GRD", "QVDFLT.PTH", "p2.pth"}))
        << "no file is named after a line of the script";
}

// A next line that is an answer answers: YES (any case, or its first letter) replaces the file,
// NO or an empty line asks for another name.
TEST_F(OverwriteQuestionTest, AnAnswerLineAnswers) {
    for (const char* yes : {"yes", "Y", "YES please"}) {
        write("old.sol", kOldFile);
        const BatchRun r = runFile(std::string("save\ns\nold.sol\n") + yes + "\ntime\n");
        EXPECT_THAT(r.out, Not(HasSubstr("IS KEPT"))) << yes;
        EXPECT_NE(read("old.sol"), kOldFile) << yes << ": replaced";
        EXPECT_THAT(r.out, HasSubstr("CURRENT TIME IS")) << yes;
    }
    for (const char* no : {"no", "N", ""}) {
        write("old.sol", kOldFile);
        std::filesystem::remove(dir() / "new.sol");
        const BatchRun r = runFile(std::string("save\ns\nold.sol\n") + no + "\nnew.sol\ntime\n");
        EXPECT_THAT(r.out, Not(HasSubstr("IS KEPT"))) << no;
        EXPECT_EQ(read("old.sol"), kOldFile) << no;
        EXPECT_TRUE(std::filesystem::exists(dir() / "new.sol")) << no << ": another name";
        EXPECT_THAT(r.out, HasSubstr("CURRENT TIME IS")) << no;
    }
}

// Typed at the console the question takes the next line as its answer, whatever it holds.
TEST_F(OverwriteQuestionTest, TypedLinesAnswer) {
    write("old.sol", kOldFile);
    const BatchRun r = runAtTerminal("", kModel + "save\ns\nold.sol\ntime\nnew.sol\n");
    EXPECT_THAT(r.out, Not(HasSubstr("IS KEPT")));
    EXPECT_EQ(read("old.sol"), kOldFile);
    EXPECT_TRUE(std::filesystem::exists(dir() / "new.sol"));
}

}  // namespace
}  // namespace zyfon::batch
