// The console protocol the headless front end plays towards the engine, checked against a
// scripted engine that does only its part of the protocol: the main loop reports the empty
// re-entry path and prompts unless a path is fed, and ends its call on a line read while a path
// is fed after its first line; a submenu "grid" reports "grid#", prompts unless a path is fed, and
// is left by "ret" with an error-unit line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "batch/headless.h"
#include "engine/bridge/stubs.h"
#include "engine/command/match.h"
#include "front_end_fixture.h"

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

class ConsoleProtocolTest : public FrontEndTest {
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

TEST_F(ConsoleProtocolTest, UserLinesThenTheReturnPathEndTheRun) {
    EXPECT_THAT(runLines({"one", "two"}),
                ElementsAre(Read{"one", false}, Read{"two", false}, Read{"", true}));
    EXPECT_EQ(frontEnd().entry(), Entry::User);
}

TEST_F(ConsoleProtocolTest, TheReturnPathWalksOutOfASubmenu) {
    EXPECT_THAT(runLines({"grid", "x"}),
                ElementsAre(Read{"grid", false}, Read{"x", false}, Read{"", true},
                            Read{"ret", true}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolTest, TheNextRunReentersTheMenuTheUserWasIn) {
    runLines({"grid"});
    EXPECT_THAT(runLines({"x", "ret", "y"}),
                ElementsAre(Read{"grid", true}, Read{"x", false}, Read{"ret", false},
                            Read{"y", false}, Read{"", true}));
}

TEST_F(ConsoleProtocolTest, OnlyErrorLinesShowWhileAPathIsFed) {
    runLines({"grid"});
    frontEnd().clearTranscript();
    runLines({"x"});
    // The re-entry into GRID shows no prompt; the prompt after "x" shows; of the walk back out
    // only the error-unit line shows.
    EXPECT_EQ(frontEnd().transcriptText(), "GRID PROMPT\n+++LEFT GRID+++\n");
}

TEST_F(ConsoleProtocolTest, AQuestionLeftOpenAtTheEndOfTheInputEndsTheRun) {
    EXPECT_THROW(runLines({"question"}), InputExhausted);
    EXPECT_EQ(engine.reads.size(), 7u);  // the question, "", then five "ret"
    EXPECT_EQ(frontEnd().entry(), Entry::User);
    // The console is usable again.
    EXPECT_THAT(runLines({"question", "yes"}),
                ElementsAre(Read{"question", false}, Read{"yes", false}, Read{"", true}));
}

TEST_F(ConsoleProtocolTest, StopEndsTheRunWithoutTakingFurtherLines) {
    EXPECT_THAT(runLines({"stop", "never"}), ElementsAre(Read{"stop", false}, Read{"", true}));
    EXPECT_TRUE(frontEnd().stopRequested());
    EXPECT_THAT(runLines({"never"}), IsEmpty());
}

TEST_F(ConsoleProtocolTest, TheInitialisePassIsWalkedBackAtOnce) {
    frontEnd().setUpEngine();
    frontEnd().startEngine();
    EXPECT_THAT(engine.modes, ElementsAre(1, 2));
    EXPECT_THAT(engine.reads, ElementsAre(Read{"ret", true}, Read{"ret", true}));
}

TEST_F(ConsoleProtocolTest, AFileIsLoadedThroughSwitchWithItsWholePath) {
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
                                          Read{"", true}));
    EXPECT_EQ(GETGUIFILELOADING(), kFalse);

    engine.reads.clear();
    frontEnd().loadFile("short.dat");
    EXPECT_THAT(engine.reads, ElementsAre(Read{"switch short.dat", false}, Read{"", true}));
}

TEST_F(ConsoleProtocolTest, LinesSavedWithCarriageReturnsReadLikeOthers) {
    EXPECT_THAT(runLines({"one\r", "two  \r"}),
                ElementsAre(Read{"one", false}, Read{"two", false}, Read{"", true}));
}

}  // namespace
}  // namespace zyfon::batch
