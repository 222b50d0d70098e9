// zyfon-batch as a program: set-up, files, standard input, exit codes, no hang.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kMainPrompt =
    "\\\\\\ Main Menu; Layer=   1 Level=0  Type <COMMAND> for Command Summary///";
const std::string kIllegal = "+++ILLEGAL COMMAND IN MAIN+++";

using DriverTest = BatchProcessTest;

TEST_F(DriverTest, EmptyInputRunsSetUpAndEndsWithZero) {
    const BatchRun r = run("", "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("MAX. NR. OF EQUATIONS =    2500 MAX GRID =    3129361"));
    EXPECT_EQ(r.err, "");
}

TEST_F(DriverTest, TerminalLinesRunWithPromptsAndMessages) {
    const BatchRun r = runAtTerminal("", "xyz\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;       // the illegal line is an engine error
    EXPECT_THAT(r.out, HasSubstr("xyz\n"));  // the typed line is echoed
    EXPECT_THAT(r.out, HasSubstr(kIllegal + "\n" + kMainPrompt + "\n"));
}

TEST_F(DriverTest, StopEndsTheRunWithZeroAndReadsNoFurtherLine) {
    const BatchRun r = runAtTerminal("", "stop\nxyz\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr(kIllegal)));
}

// Exit code 3 tells a run whose input made the engine report errors, from a command file or
// from standard input, also when STOP ends it; a run whose lines all worked ends with 0, a
// question answered and advice on the error stream included.
TEST_F(DriverTest, EngineErrorsEndTheRunWithThree) {
    write("bad.dat", "aquifer\nperm x\nreturn\n");
    write("good.dat", "aquifer\nperm 10\nreturn\n");
    write("called.dat", "switch\ncall good.dat\ncall good.dat\nreturn\ntime 2\n");
    // A file that hands over to another one, which is missing: nothing is read, and the message
    // (on the messages stream) is silent while the file is read.
    write("handover.dat", "time 1\nswitch missing.dat\n");
    write("title.dat", "grid\ntitle\nHeads\nreturn\n");
    const struct {
        const char* files;
        const char* input;
        int exitCode;
    } cases[] = {
        {"bad.dat", "", 3},
        {"", "aquifer\nperm x\nreturn\n", 3},
        {"bad.dat good.dat", "", 3},
        {"good.dat", "xyz\n", 3},
        {"handover.dat", "", 3},
        {"", "switch missing.dat\nreturn\n", 3},
        {"", "switch\ninpu missing.dat\nreturn\n", 3},
        {"", "xyz\nstop\n", 3},
        {"good.dat", "", 0},
        {"called.dat", "", 0},
        {"", "aquifer\nperm 10\nreturn\nstop\n", 0},
        // A file written twice: the question whether to replace it, answered, is no error.
        {"",
         "aquifer\nreturn\nreference\n0 0 10\nreturn\nwindow\ngrid 4\nsave\ng\ng.grd\nsave\ng\n"
         "g.grd\nyes\n",
         0},
        // GRID TITLE asks for the title on the error stream: the prompt is no error, nor the
        // advice that a long title was cut.
        {"title.dat", "", 0},
        {"", "grid\ntitle\nHeads\nreturn\n", 0},
        {"", "grid\ntitle\nHeads of the model layer 1\nreturn\n", 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir() / "g.grd");
        const BatchRun r = run(c.files, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.files << " / " << c.input << "\n" << r.out;
    }
}

TEST_F(DriverTest, DumpIsTheFatalStopWithExitCodeOne) {
    const BatchRun r = run("", "dump\nxyz\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr(kIllegal)));
}

TEST_F(DriverTest, AQuestionOpenAtTheEndOfTheTerminalInputDoesNotHang) {
    for (const char* input : {"reset\n", "reset\nmaybe\n", "title\n"}) {
        const BatchRun r = runAtTerminal("", input);
        EXPECT_EQ(r.exitCode, 0) << input << r.err;
    }
    // A command file that ends there leaves the question unanswered: an error.
    write("question.dat", "reset\n");
    EXPECT_EQ(run("question.dat", "").exitCode, 3);
}

TEST_F(DriverTest, FilesRunSilentlyAsCommandFilesBeforeTheTerminalInput) {
    write("first.dat", "xyz\n");
    write("second.dat", "title\r\nSecond file\r\n");
    const BatchRun r = runAtTerminal("first.dat second.dat", "abc\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const auto first = r.out.find(kIllegal);
    const auto title = r.out.find("Second file");
    const auto typed = r.out.find("abc\n");
    ASSERT_NE(first, std::string::npos) << r.out;
    ASSERT_NE(title, std::string::npos) << r.out;
    ASSERT_NE(typed, std::string::npos) << r.out;
    EXPECT_LT(first, title);
    EXPECT_LT(title, typed);
    // Prompts are silent while a file is read: the title's request shows, the prompt does not.
    EXPECT_THAT(r.out.substr(0, title), Not(HasSubstr("ENTER TITLE")));
}

TEST_F(DriverTest, StartUpFileIsReadAtInitialise) {
    write("Initaem.dat", "return\nxyz\n");
    const BatchRun r = run("", "");
    EXPECT_EQ(r.exitCode, 3) << r.err;  // the start-up file is a command file too
    EXPECT_THAT(r.out, HasSubstr(kIllegal));
}

TEST_F(DriverTest, TheHelpPrefixIsTheHelpFolderOfThisBuild) {
    const BatchRun r = runAtTerminal("", "switch\npref\nreturn\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("HELP   PREFIX: " + std::string(ZYFON_SOURCE_DIR) + "/help/\n"));
}

TEST_F(DriverTest, ACommandFileRunsThroughEveryMainMenuCommand) {
    const BatchRun r = run("'" + std::string(ZYFON_TEST_DATA_DIR) + "/main_commands.dat'", "");
    // Its lines give the module menus lines they refuse, and solve a model with no aquifer.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr(kIllegal)));
    EXPECT_THAT(r.out, Not(HasSubstr("+++ILLEGAL OR MISSING PARAMETERS IN MAIN+++")));
    EXPECT_THAT(r.out, HasSubstr("CURRENT TIME IS   0.25000D+01  UNITS"));
    EXPECT_THAT(r.out, HasSubstr("CURRENT NUMBER OF TIMESTEPS IS      2"));
    // The file was read to its end, and the input then went back to the console.
    EXPECT_THAT(r.out, HasSubstr("ALL DONE\n"));
    EXPECT_THAT(r.out, HasSubstr("+++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++"));
}

TEST_F(DriverTest, DrawingCallsGoToTheDrawLog) {
    const BatchRun r = run("--draw-log=draw.txt", "reset\nyes\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The reset re-establishes the default plot window twice: in the model reset and after it.
    EXPECT_THAT(read("draw.txt"),
                HasSubstr("SETGUICANVASFLAG 0\nSETGUIWINDOW -200 -200 200 200\n"
                          "SETGUIWINDOW -200 -200 200 200\nSETGUICANVASFLAG -1\n"));
}

TEST_F(DriverTest, AFileThatCannotBeReadEndsWithTwoBeforeAnythingRuns) {
    // Given to the engine, such a file would leave it in the SWITCH menu, which would then take
    // the lines of standard input as its commands and end the run with 0.
    write("good.dat", "time 5\n");
    std::filesystem::create_directory(dir() / "folder");
    ASSERT_EQ(mkfifo((dir() / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string reason;
    };
    for (const Case& c : {Case{"missing.dat", "No such file or directory"},
                          Case{"folder", "is a directory"}, Case{"pipe", "is not a plain file"}}) {
        const BatchRun r = run("good.dat " + c.name + " --draw-log=draw.txt", "time 6\n");
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(r.err, "zyfon-batch: cannot read " + c.name + ": " + c.reason + "\n");
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir() / "draw.txt")) << c.name;
    }
}

TEST_F(DriverTest, BadCommandLineEndsWithTwo) {
    EXPECT_EQ(run("--no-such-option", "").exitCode, 2);
}

}  // namespace
}  // namespace zyfon::batch
