// The in-process API: a session runs lines and command files and reports how each run ended.
#include "batch/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace zyfon::batch {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// Every test in its own empty working directory, so no "Initaem.dat" or file of another test is
// seen.
class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        dir_ =
            std::filesystem::temp_directory_path() /
            ("zyfon-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

TEST_F(SessionTest, LinesRunAsTypedAndReportErrorsOnTheErrorUnit) {
    HeadlessSession session;
    const RunResult r = session.runLines({"xyz", "usa on"});
    EXPECT_EQ(r.engineErrors, 1);
    EXPECT_EQ(r.exitCode(), 3);
    EXPECT_FALSE(r.fatalStop);
    EXPECT_THAT(r.linesOf(Channel::Error), Contains("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_THAT(r.linesOf(Channel::Output), Contains("xyz"));
    EXPECT_TRUE(r.contains("usa on\n"));
}

TEST_F(SessionTest, TheFatalStopEndsTheRunWithExitCodeOne) {
    HeadlessSession session;
    const RunResult r = session.runLines({"dump", "xyz"});
    EXPECT_TRUE(r.fatalStop);
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_FALSE(r.fatalText.empty());
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back().channel, Channel::Fatal);
    EXPECT_FALSE(r.contains("+++ILLEGAL COMMAND IN MAIN+++"));
    // A fatal stop ends the process of a real run; here the engine stays as the stop left it,
    // and the sessions after it in this process would start no engine of their own. STOP ends
    // it, so that the next session starts the engine again.
    HeadlessSession after;
    EXPECT_TRUE(after.runLines({"stop"}).stopRequested);
}

TEST_F(SessionTest, StopEndsTheInput) {
    HeadlessSession session;
    const RunResult r = session.runLines({"stop", "xyz"});
    EXPECT_TRUE(r.stopRequested);
    EXPECT_EQ(r.exitCode(), 0);
    EXPECT_FALSE(r.contains("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_THAT(session.runLines({"xyz"}).lines, IsEmpty());
    // A new session starts the engine again.
    HeadlessSession next;
    EXPECT_THAT(next.runLines({"xyz"}).linesOf(Channel::Error),
                Contains("+++ILLEGAL COMMAND IN MAIN+++"));
}

TEST_F(SessionTest, TheHelpPrefixIsSetOnlyFromAPathThatIsOneWord) {
    HeadlessSession session;
    const auto helpPrefix = [&] {
        for (const std::string& line :
             session.runLines({"switch", "pref", "return"}).linesOf(Channel::Output)) {
            if (line.starts_with("HELP   PREFIX:")) return line;
        }
        return std::string("no listing");
    };
    EXPECT_TRUE(session.frontEnd().setHelpPrefix("hlp"));
    EXPECT_EQ(helpPrefix(), "HELP   PREFIX: hlp");
    // The command line would cut these paths, or take them for a comment and clear the prefix:
    // each is refused and the prefix stays.
    for (const char* path : {"two words", "a=b", "x(1)", ";help", "*help"}) {
        EXPECT_FALSE(session.frontEnd().setHelpPrefix(path)) << path;
    }
    EXPECT_EQ(helpPrefix(), "HELP   PREFIX: hlp");
    // Characters that split no word pass whole.
    EXPECT_TRUE(session.frontEnd().setHelpPrefix("h*e;l\tp"));
    EXPECT_EQ(helpPrefix(), "HELP   PREFIX: h*e;l\tp");
}

TEST_F(SessionTest, ACommandFileRunsSilentlyThroughSwitch) {
    HeadlessSession session;
    const RunResult r = session.runFile(std::string(ZYFON_TEST_DATA_DIR) + "/main_commands.dat");
    EXPECT_EQ(r.exitCode(), 3);  // its lines give the module menus lines they refuse
    EXPECT_FALSE(r.inputExhausted);
    EXPECT_FALSE(r.contains("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_TRUE(r.contains("ALL DONE\n"));
    // Menu headers and prompts are silent while a file is read.
    EXPECT_FALSE(r.contains("ROUTINE SWITCH"));
}

}  // namespace
}  // namespace zyfon::batch
