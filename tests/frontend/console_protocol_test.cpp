// The console's line protocol on its own, with a console whose waits hand out a list of typed
// lines: path tokens, the switch from path to command and back, when the console waits, the
// "switch" line of a file load and the cut of text that does not fit the engine's buffer.
#include "frontend/console_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/headless.h"

namespace zyfon::frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct PathExhausted : std::runtime_error {
    PathExhausted() : std::runtime_error("return path used up") {}
};

class ListConsole : public ConsoleProtocol {
  public:
    std::deque<std::string> typed;
    int waits = 0;
    std::vector<std::string> shown;

    // The engine reads `n` lines; each is recorded with whether a path was fed.
    std::vector<std::string> reads(int n) {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i) {
            std::string line = pullAndPrepareCommand();
            lines.push_back(followsPath() ? line + " (path)" : line);
        }
        return lines;
    }

  protected:
    void waitForUserCommand() override {
        ++waits;
        if (typed.empty()) return;
        setCommand(typed.front());
        typed.pop_front();
    }
    [[noreturn]] void returnPathExhausted() override { throw PathExhausted(); }
    void showOutputLine(std::string_view line) override { shown.emplace_back(line); }
    void showErrorLine(std::string_view line) override {
        shown.push_back("error: " + std::string(line));
    }
    void showCharacter(char c) override { shown.push_back(std::string(1, c)); }
};

class ConsoleProtocolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        batch::headless().reset();
        batch::headless().ready = true;
        console.insideEngine = true;
    }
    void TearDown() override { batch::headless().reset(); }

    ListConsole console;
};

TEST_F(ConsoleProtocolTest, EntryPathTokensComeBeforeTheTypedLinesThenTheReturnPathWalksOut) {
    console.setEntryPath("check#well#");
    console.setEntry(Entry::EntryPath);
    console.typed = {"summary", "list"};
    EXPECT_THAT(console.reads(10),
                ElementsAre("check (path)", "well (path)", "summary", "list", " (path)",
                            "ret (path)", "ret (path)", "ret (path)", "ret (path)", "ret (path)"));
    EXPECT_EQ(console.waits, 3);
    EXPECT_THROW(console.pullAndPrepareCommand(), PathExhausted);
}

TEST_F(ConsoleProtocolTest, AStoredCommandIsTakenWithoutWaiting) {
    console.setCommand("solve");
    EXPECT_EQ(console.pullAndPrepareCommand(), "solve");
    EXPECT_EQ(console.waits, 0);
    EXPECT_FALSE(console.commandPending());
}

// A caller's command and a file load never wait for typed lines: the engine walks back out at
// once after them.
TEST_F(ConsoleProtocolTest, NoWaitWhileACommandRunsOrAFileLoads) {
    for (bool ConsoleProtocol::*flag :
         {&ConsoleProtocol::runningCommand, &ConsoleProtocol::loadingFile}) {
        ListConsole c;
        c.insideEngine = true;
        c.*flag = true;
        c.typed = {"never"};
        c.setCommand("grid 10");
        EXPECT_THAT(c.reads(3), ElementsAre("grid 10", " (path)", "ret (path)"));
        EXPECT_EQ(c.waits, 0);
    }
}

TEST_F(ConsoleProtocolTest, InitialisingAndPromptingWalkOutAtTheFirstRead) {
    for (bool ConsoleProtocol::*flag :
         {&ConsoleProtocol::initializing, &ConsoleProtocol::prompting}) {
        ListConsole c;
        c.insideEngine = true;
        c.*flag = true;
        EXPECT_THAT(c.reads(2), ElementsAre("ret (path)", "ret (path)"));
        EXPECT_EQ(c.waits, 0);
    }
}

TEST_F(ConsoleProtocolTest, TheReturnPathEndsWithTheRun) {
    console.setEntry(Entry::ReturnPath);
    console.insideEngine = false;
    console.updateGuiEntry();
    EXPECT_EQ(console.entry(), Entry::User);
}

TEST_F(ConsoleProtocolTest, PathLinesAreHiddenErrorLinesShownAndCollected) {
    console.setEntry(Entry::ReturnPath);
    console.addEngineLine("menu header");
    console.setEntry(Entry::User);
    console.addEngineLine("result");
    console.echoCommand("+++ERROR+++");
    console.setSuppressErrorOutput(true);
    console.echoCommand("+++QUIET+++");
    console.putCharacter(13);
    EXPECT_THAT(console.shown, ElementsAre("result", "error: +++ERROR+++", "\n"));
    EXPECT_THAT(console.errorLines(), ElementsAre("+++ERROR+++", "+++QUIET+++"));
    EXPECT_TRUE(console.promptNeeded());
}

TEST_F(ConsoleProtocolTest, LoadCommandShowsLongPathsByTheirFileName) {
    const std::string dir = "/data/" + std::string(59, 'd') + "/";  // 66 characters
    EXPECT_EQ(ConsoleProtocol::loadCommand(dir + "ab.dat"), "switch " + dir + "ab.dat");
    EXPECT_EQ(ConsoleProtocol::loadCommand(dir + "abc.dat"),
              "switch [long path placeholder] abc.dat");
}

TEST_F(ConsoleProtocolTest, AFileLoadReportsItsErrorCount) {
    console.beginFileLoad("model.dat");
    EXPECT_TRUE(console.loadingFile);
    EXPECT_EQ(console.pullAndPrepareCommand(), "switch model.dat");
    EXPECT_EQ(console.fileLoadReport(), "");
    console.countError();
    console.countError();
    EXPECT_EQ(console.fileLoadReport(),
              "2 error(s) occured while opening file:\n\nmodel.dat\n\nSee Command Console for "
              "details.");
    console.endFileLoad();
    EXPECT_FALSE(console.loadingFile);
    console.beginFileLoad("other.dat");
    EXPECT_EQ(console.errorCount(), 0);
}

TEST_F(ConsoleProtocolTest, TextLongerThanTheEngineBufferIsCutWithAMessage) {
    const std::string text(90, 'a');
    EXPECT_EQ(stringToIntString(text, 80).size(), 80u);
    ASSERT_EQ(batch::headless().transcript().size(), 1u);
    EXPECT_THAT(batch::headless().transcript()[0].text,
                HasSubstr("at most 80 characters. The incoming text had 90 characters"));
    batch::headless().clearTranscript();
    EXPECT_EQ(stringToIntString(std::string(79, 'a'), 80).size(), 79u);
    EXPECT_THAT(batch::headless().transcript(), IsEmpty());
}

TEST_F(ConsoleProtocolTest, IntStringsCarryTheLowestByte) {
    const int codes[] = {'a' + 256, -56, 'z'};
    EXPECT_EQ(intStringToString(codes, 3), std::string("a\xC8z"));
    EXPECT_EQ(stringToIntString("\xC8", 1), std::vector<std::int32_t>{-56});
}

}  // namespace
}  // namespace zyfon::frontend
