// The console's line protocol. On its own, with a console whose waits hand out a list of typed
// lines: path tokens, the switch from path to command and back, when the console waits, the
// "switch" line of a file load and the cut of text that does not fit the engine's buffer. And as
// the headless front end plays it towards the engine, checked against a scripted engine that does
// only its part of the protocol: the main loop reports the empty re-entry path and prompts unless
// a path is fed, and ends its call on a line read while a path is fed after its first line; a
// submenu "grid" reports "grid#", prompts unless a path is fed, and is left by "ret" with an
// error-unit line.
#include "frontend/console_protocol.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "batch/headless.h"
#include "engine/bridge/stubs.h"
#include "engine/command/match.h"
#include "tests/bridge/front_end_fixture.h"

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
    // The third wait ends without a line: that read takes the first of the five "ret".
    EXPECT_THAT(console.reads(9),
                ElementsAre("check (path)", "well (path)", "summary", "list", "ret (path)",
                            "ret (path)", "ret (path)", "ret (path)", "ret (path)"));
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
        EXPECT_THAT(c.reads(3), ElementsAre("grid 10", "ret (path)", "ret (path)"));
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

namespace zyfon::batch {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One line as the engine read it, and whether a path was fed at that read.
struct Read {
    std::string line;
    bool followsPath;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* os) {
    *os << '"' << read.line << '"' << (read.followsPath ? " (path)" : "");
}

class ScriptedEngine {
  public:
    std::vector<Read> reads;
    std::vector<std::int32_t> modes;

    void operator()(std::int32_t mode) {
        modes.push_back(mode);
        if (mode == 1) return;
        bool firstPass = true;
        for (;;) {
            if (!isTrue(GUIFOLLOWSPATH())) {
                SETGUIENTRYPATH("", 0);
                if (!firstPass) say("MAIN PROMPT");
            }
            const std::string line = read();
            if (isTrue(GUIFOLLOWSPATH()) && !firstPass) return;
            firstPass = false;
            if (line == "grid") gridMenu();
            if (line == "question") question();
            if (line == "stop") STOPGUI();
        }
    }

  private:
    std::string read() {
        Line line;
        std::int32_t length = 80;
        READGUIALINE(line.span(), length);
        std::string text(line.view().substr(0, static_cast<std::size_t>(length)));
        reads.push_back({text, isTrue(GUIFOLLOWSPATH())});
        return text;
    }

    static void say(const std::string& text) {
        std::vector<std::int32_t> codes(text.begin(), text.end());
        WRITEGUIOUTPUT(codes.data(), static_cast<std::int32_t>(codes.size()));
    }

    static void shout(const std::string& text) {
        std::vector<std::int32_t> codes(text.begin(), text.end());
        ECHOGUICOMMAND(codes.data(), static_cast<std::int32_t>(codes.size()));
    }

    void gridMenu() {
        for (;;) {
            if (!isTrue(GUIFOLLOWSPATH())) {
                SETGUIENTRYPATH("grid#", 5);
                say("GRID PROMPT");
            }
            if (read() == "ret") {
                shout("+++LEFT GRID+++");
                return;
            }
        }
    }

    // A question answered only by YES or NO.
    void question() {
        for (;;) {
            const std::string answer = read();
            if (answer == "yes" || answer == "no") return;
        }
    }
};

class ConsoleProtocolRunTest : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        frontEnd().setEngineEntry([this](std::int32_t mode) { engine(mode); });
    }

    std::vector<Read> runLines(std::vector<std::string> lines) {
        engine.reads.clear();
        ListLineSource source(std::move(lines));
        frontEnd().runUserLines(source);
        return engine.reads;
    }

    ScriptedEngine engine;
};

TEST_F(ConsoleProtocolRunTest, UserLinesThenTheReturnPathEndTheRun) {
    EXPECT_THAT(runLines({"one", "two"}),
                ElementsAre(Read{"one", false}, Read{"two", false}, Read{"ret", true}));
    EXPECT_EQ(frontEnd().entry(), Entry::User);
}

TEST_F(ConsoleProtocolRunTest, TheReturnPathWalksOutOfASubmenu) {
    EXPECT_THAT(runLines({"grid", "x"}), ElementsAre(Read{"grid", false}, Read{"x", false},
                                                     Read{"ret", true}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolRunTest, TheNextRunReentersTheMenuTheUserWasIn) {
    runLines({"grid"});
    EXPECT_THAT(runLines({"x", "ret", "y"}),
                ElementsAre(Read{"grid", true}, Read{"x", false}, Read{"ret", false},
                            Read{"y", false}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolRunTest, OnlyErrorLinesShowWhileAPathIsFed) {
    runLines({"grid"});
    frontEnd().clearTranscript();
    runLines({"x"});
    // The re-entry into GRID shows no prompt; the prompt after "x" shows; of the walk back out
    // only the error-unit line shows.
    EXPECT_EQ(frontEnd().transcriptText(), "GRID PROMPT\n+++LEFT GRID+++\n");
}

TEST_F(ConsoleProtocolRunTest, AQuestionLeftOpenAtTheEndOfTheInputEndsTheRun) {
    EXPECT_THROW(runLines({"question"}), InputExhausted);
    EXPECT_EQ(engine.reads.size(), 6u);  // the question, then the five "ret"
    EXPECT_EQ(frontEnd().entry(), Entry::User);
    // The console is usable again.
    EXPECT_THAT(runLines({"question", "yes"}),
                ElementsAre(Read{"question", false}, Read{"yes", false}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolRunTest, StopEndsTheRunWithoutTakingFurtherLines) {
    EXPECT_THAT(runLines({"stop", "never"}), ElementsAre(Read{"stop", false}, Read{"ret", true}));
    EXPECT_TRUE(frontEnd().stopRequested());
    EXPECT_THAT(runLines({"never"}), IsEmpty());
}

TEST_F(ConsoleProtocolRunTest, TheInitialisePassIsWalkedBackAtOnce) {
    frontEnd().setUpEngine();
    frontEnd().startEngine();
    EXPECT_THAT(engine.modes, ElementsAre(1, 2));
    EXPECT_THAT(engine.reads, ElementsAre(Read{"ret", true}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolRunTest, AFileIsLoadedThroughSwitchWithItsWholePath) {
    bool loadingSeen = false;
    std::string fileSent;
    frontEnd().setEngineEntry([&](std::int32_t mode) {
        loadingSeen = isTrue(GETGUIFILELOADING());
        GETGUIFILENAME();
        fileSent = Match.AFILE.str();
        engine(mode);
    });
    const std::string longPath =
        "/a/very/long/directory/name/that/goes/on/and/on/and/on/and/on/"
        "and/on/model.dat";
    frontEnd().loadFile(longPath);
    EXPECT_TRUE(loadingSeen);
    EXPECT_EQ(fileSent, longPath);
    EXPECT_THAT(engine.reads, ElementsAre(Read{"switch [long path placeholder] model.dat", false},
                                          Read{"ret", true}));
    EXPECT_EQ(GETGUIFILELOADING(), kFalse);

    engine.reads.clear();
    frontEnd().loadFile("short.dat");
    EXPECT_THAT(engine.reads, ElementsAre(Read{"switch short.dat", false}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolRunTest, LinesSavedWithCarriageReturnsReadLikeOthers) {
    EXPECT_THAT(runLines({"one\r", "two  \r"}),
                ElementsAre(Read{"one", false}, Read{"two", false}, Read{"ret", true}));
}

}  // namespace
}  // namespace zyfon::batch
