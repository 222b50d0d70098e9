// ./run.sh as a modeller starts it: the window alone, in the tree's run/, or the headless driver
// with the given command files, in the caller's directory, where names are taken from and files
// are written. The script is copied into a scratch tree and started with ZYFON_RUN_PREBUILT set to
// this build's driver, so the test exercises the script's own argument handling and working
// directory without installing or building anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class RunScriptTest : public BatchProcessTest {
  protected:
    void SetUp() override {
        BatchProcessTest::SetUp();
        std::filesystem::create_directories(dir() / "tree" / "examples");
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "run.sh",
                                   dir() / "tree" / "run.sh");
        write("tree/examples/demo.dat", "* the demo ran\n");
        std::filesystem::create_directories(dir() / "work" / "models");
        write("work/models/mine.dat", "* mine ran\n");
        write("work/upper.dat", "* upper ran\n");
    }

    // tree/run.sh with the arguments, started from work/models.
    BatchRun runScript(const std::string& arguments) {
        return shell("cd work/models && ZYFON_RUN_PREBUILT='" + driver() +
                     "' timeout 60 ../../tree/run.sh " + arguments + " < /dev/null");
    }
};

// Alone it starts the window program in run/, without arguments (a stand-in program here, which
// shows where and how it was started).
TEST_F(RunScriptTest, AloneItStartsTheWindowInRun) {
    write("window.sh", "#!/bin/sh\necho \"window in $(pwd) with $# arguments\"\n");
    std::filesystem::permissions(dir() / "window.sh", std::filesystem::perms::owner_all);
    const BatchRun r =
        shell("cd work/models && ZYFON_RUN_PREBUILT='" + (dir() / "window.sh").string() +
              "' timeout 60 ../../tree/run.sh < /dev/null");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out,
                HasSubstr("window in " + (dir() / "tree" / "run").string() + " with 0 arguments"));
    EXPECT_THAT(r.out, Not(HasSubstr("* the demo ran")));
    EXPECT_TRUE(std::filesystem::exists(dir() / "tree" / "run" / "Initaem.dat"));
}

// A program named by a relative path is taken from the caller's directory, as FILE names are:
// the window as well as the driver, though the window starts in run/.
TEST_F(RunScriptTest, ARelativeProgramIsTakenFromTheCallersDirectory) {
    std::filesystem::create_directories(dir() / "work" / "bin");
    write("work/bin/window.sh", "#!/bin/sh\necho \"window in $(pwd)\"\n");
    std::filesystem::permissions(dir() / "work" / "bin" / "window.sh",
                                 std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(driver(), dir() / "work" / "bin" / "zyfon-batch");
    const BatchRun window =
        shell("cd work/models && ZYFON_RUN_PREBUILT=../bin/window.sh timeout 60 ../../tree/run.sh");
    EXPECT_EQ(window.exitCode, 0) << window.err;
    EXPECT_THAT(window.out, HasSubstr("window in " + (dir() / "tree" / "run").string()));
    const BatchRun driver = shell(
        "cd work/models && ZYFON_RUN_PREBUILT=../bin/zyfon-batch timeout 60 ../../tree/run.sh "
        "mine.dat < /dev/null");
    EXPECT_EQ(driver.exitCode, 0) << driver.err;
    EXPECT_THAT(driver.out, HasSubstr("* mine ran"));
}

TEST_F(RunScriptTest, GivenFilesRunInsteadOfTheDemoWithNamesFromTheCallersDirectory) {
    const BatchRun r = runScript("mine.dat ../upper.dat");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto mine = r.out.find("* mine ran");
    const auto upper = r.out.find("* upper ran");
    ASSERT_NE(mine, std::string::npos) << r.out;
    ASSERT_NE(upper, std::string::npos) << r.out;
    EXPECT_LT(mine, upper);
    EXPECT_THAT(r.out, Not(HasSubstr("* the demo ran")));
}

// The driver works in the caller's directory: files called inside a command file are found
// there, and what the model writes lands there. The script writes nothing of its own: no
// start-up file (the driver sets the HELP prefix itself, and HELP finds its files), no run/.
TEST_F(RunScriptTest, TheDriverWorksInTheCallersDirectory) {
    write("work/models/model.dat",
          "switch\ncall part.dat\nreturn\nswitch\noutp written.txt\nreturn\ntime 7\n");
    write("work/models/part.dat", "* part ran\n");
    const BatchRun r = shell("cd work/models && ZYFON_RUN_PREBUILT='" + driver() +
                             "' timeout 60 ../../tree/run.sh model.dat < /dev/null");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // HELP typed at the terminal after a file named from the caller's directory.
    const BatchRun help = shellAtTerminal(
        "cd work/models && ZYFON_RUN_PREBUILT='" + driver() + "' ../../tree/run.sh ../upper.dat",
        "help\n");
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_THAT(r.out, HasSubstr("* part ran"));
    EXPECT_THAT(r.out, Not(HasSubstr("+++FILE DOES NOT EXIST+++")));
    EXPECT_EQ(read("work/models/written.txt"), "CURRENT TIME IS   0.70000D+01  UNITS\n");
    EXPECT_THAT(help.out, HasSubstr("MAIN MENU\n")) << "HELP did not find its file";
    EXPECT_FALSE(std::filesystem::exists(dir() / "work" / "models" / "Initaem.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "work" / "Initaem.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir() / "tree" / "run"));
}

// A start-up file of the caller's own is read, as the driver reads one wherever it runs.
TEST_F(RunScriptTest, TheCallersOwnStartUpFileIsRead) {
    write("work/models/Initaem.dat", "return\n* start-up ran\n");
    const BatchRun r = runScript("mine.dat");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto startUp = r.out.find("* start-up ran");
    ASSERT_NE(startUp, std::string::npos) << r.out;
    EXPECT_LT(startUp, r.out.find("* mine ran"));
}

TEST_F(RunScriptTest, AnAbsoluteNameIsTakenAsItIs) {
    const BatchRun r = runScript("'" + (dir() / "work" / "upper.dat").string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("* upper ran"));
}

TEST_F(RunScriptTest, AMissingFileStopsBeforeTheDriverStarts) {
    const BatchRun r = runScript("mine.dat nothere.dat");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("nothere.dat"));
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace zyfon::batch
