// A click on the map while the engine waits for a typed line answers nothing (engine/command/
// linegate.h). Played sessions type lines into the console up to each read of the engine's
// inventory that is owed a line (the table of tests/command/withdrawn_reads.h: the title, a node,
// an element's further line, levels, a name or choice, a question's answer, a retry), click on the
// empty map, and then list the model and save its solution file: the listing and the file are the
// ones before the lines, no "+++" follows the click and the engine counted no error but those of
// the typed lines; the console shows where the next typed line goes. At the prompt of a loop of
// whole elements the click walks the engine back out, and the element line typed next is stored
// as the same lines typed without the click store it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "tests/command/withdrawn_reads.h"
#include "tests/gui/played_session.h"

// Its own namespace: the reads' table names (Case, kModel) stay out of other tests' files.
namespace aem::test::click_while_owed {
namespace {

using zyfon::withdrawn::Case;
using zyfon::withdrawn::kModel;
using zyfon::withdrawn::listingAndSave;
using zyfon::withdrawn::Loop;

constexpr const char* kClickSessionWindow = "window -1000 -750 1000 750";
constexpr const char* kAfterClick = "* after the click";

// The session's window neither grids after a solve nor plots after a grid: the model's grid is the
// one the typed lines make.
Settings clickSessionSettings() {
    Settings settings = playedSettings();
    settings.autoGridAfterSolve = false;
    settings.autoPlotAfterGrid = false;
    return settings;
}

std::string clickSessionFile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text + "switch\n  end\n";
}

class ClickWhileOwedTest : public PlayedSessionTest {
  protected:
    // The probe: where the empty map and the console's input line are once the window is typed.
    void probe() {
        startProbe(kClickSessionWindow);
        for (const std::complex<double> z : {std::complex<double>(-900, 650), {-600, 650}}) {
            if (!onSomeWindow(pixelOf(z))) {
                empty_ = pixelOf(z);
                break;
            }
        }
        ASSERT_NE(empty_.first, -1) << "no empty map point clear of the windows";
        console_ = consoleInput();
        endProbe();
    }
    int play(const Typing& typing) {
        const PlayLimit limit(240000, "The played session has not ended within its time limit.\n");
        return ViewTest::play(typing, clickSessionSettings());
    }
    // The console's lines from the one that equals `from` (its n-th) up to the next that begins
    // with `to`, or to the end.
    static std::vector<std::string> between(const std::vector<std::string>& lines,
                                            const std::string& from, int n, const std::string& to) {
        std::vector<std::string> part;
        int seen = 0;
        bool in = false;
        for (const std::string& line : lines) {
            if (in && line.rfind(to, 0) == 0) break;
            if (in) part.push_back(line);
            if (line == from && ++seen == n) in = true;
        }
        return part;
    }

    // The console's prompt after the click is where the line typed next goes: the prompt that
    // the comment typed after the click gets (the lines after it, up to the line typed next)
    // ends the lines before it, from the marker of the case on.
    static void expectTruePrompt(const std::vector<std::string>& lines, const std::string& marker,
                                 int n, const std::string& next) {
        const std::vector<std::string> before = between(lines, marker, 1, kAfterClick);
        const std::vector<std::string> prompt = between(lines, kAfterClick, n, next);
        ASSERT_FALSE(prompt.empty());
        ASSERT_GE(before.size(), prompt.size());
        EXPECT_EQ(std::vector<std::string>(
                      before.end() - static_cast<std::ptrdiff_t>(prompt.size()), before.end()),
                  prompt);
    }

    std::pair<int, int> empty_{-1, -1};
    std::pair<int, int> console_{-1, -1};
};

// Every read owed a line, and the cases among them: `title`, `grid / title`, the nodes of
// `polygon / input TRI`, `doublet / element / 0 0`, `arel / given / 0 0`, `string / input S2 /
// tip`, `plot` and `window 0 0 0 0`.
TEST_F(ClickWhileOwedTest, AClickWhereALineIsOwedChangesNothingAndWritesNoError) {
    TempDir::write("start.dat", clickSessionFile(kModel));
    TempDir::write("old.txt", "kept\n");
    probe();

    Typing typing;
    typing.line(kClickSessionWindow).line("switch start.dat").wait(30);
    typing.line("save").line("s").line("old.sol");
    typing.line("* base");
    for (const std::string& line : listingAndSave("base.sol")) typing.line(line);
    int typedErrors = 0;
    const std::vector<Case>& cases = zyfon::withdrawn::cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        typing.line(std::string("* case ") + c.name);
        for (const std::string& line : c.lines) typing.line(line);
        typing.wait(3);
        clickOn(typing, empty_).wait(10);
        clickOn(typing, console_);
        typing.line(kAfterClick);
        for (const std::string& line : c.back) typing.line(line);
        for (const std::string& line : listingAndSave("case" + std::to_string(i + 1) + ".sol")) {
            typing.line(line);
        }
        typedErrors += c.typedErrors;
    }
    typing.line("stop").wait(20);
    ASSERT_EQ(play(typing), 0);

    const std::vector<std::string> lines = consoleLines();
    const std::vector<std::string> base = between(lines, "check", 1, "save");
    ASSERT_FALSE(base.empty());
    const std::string baseFile = TempDir::read("base.sol");
    ASSERT_FALSE(baseFile.empty());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::vector<std::string> after =
            between(lines, kAfterClick, static_cast<int>(i) + 1, "* case");
        for (const std::string& line : after) EXPECT_EQ(line.find("+++"), std::string::npos);
        // A go-ahead is owed nothing: the drawing goes on.
        if (cases[i].sites.front()->role != zyfon::ReaderRole::kGoAhead) {
            expectTruePrompt(lines, std::string("* case ") + cases[i].name, static_cast<int>(i) + 1,
                             cases[i].back.empty() ? "check" : cases[i].back.front());
        }
        EXPECT_EQ(between(after, "check", 1, "save"), base);
        EXPECT_TRUE(TempDir::read("case" + std::to_string(i + 1) + ".sol") == baseFile);
    }
    EXPECT_EQ(gui().view->Console()->errorCount(), typedErrors);
}

// Each loop of whole elements: its lines typed, a click on the map, and an element line typed:
// the line goes into the loop, as the console's last prompt says, and is stored as the same lines
// typed without the clicks store it (the solution files of the two are the same). In SUPERBLOCK a
// click writes nothing either.
TEST_F(ClickWhileOwedTest, TheLineTypedAfterAClickInALoopIsStoredAsTyped) {
    TempDir::write("start.dat", clickSessionFile(kModel));
    probe();

    Typing typing;
    typing.line(kClickSessionWindow).line("switch start.dat").wait(30);
    std::vector<std::string> typed;
    for (const Loop& loop : zyfon::withdrawn::loops()) {
        typing.line(std::string("* loop ") + loop.name);
        for (const std::string& line : loop.lines) typing.line(line);
        typing.wait(3);
        clickOn(typing, empty_).wait(10);
        clickOn(typing, console_);
        typing.line(kAfterClick);
        for (const std::string& line : loop.element) typing.line(line);
        for (const std::string& line : loop.back) typing.line(line);
        typed.insert(typed.end(), loop.lines.begin(), loop.lines.end());
        typed.insert(typed.end(), loop.element.begin(), loop.element.end());
        typed.insert(typed.end(), loop.back.begin(), loop.back.end());
    }
    typing.line("save").line("s").line("clicked.sol");
    typing.line("* superblock").line("supe").line("xbox 4").wait(3);
    clickOn(typing, empty_).wait(10);
    clickOn(typing, console_);
    typing.line(kAfterClick).line("return").line("stop").wait(20);
    ASSERT_EQ(play(typing), 0);

    // What each click left is checked up to the line typed after it; SUPERBLOCK says nothing of
    // the box window until its RETURN is typed.
    const std::vector<std::string> lines = consoleLines();
    const std::vector<std::string> superblock = between(lines, "xbox 4", 1, kAfterClick);
    ASSERT_FALSE(superblock.empty());
    for (const std::string& line : superblock)
        EXPECT_EQ(line.find("BOX WINDOW"), std::string::npos);
    for (std::size_t i = 0; i <= zyfon::withdrawn::loops().size(); ++i) {
        SCOPED_TRACE(i < zyfon::withdrawn::loops().size() ? zyfon::withdrawn::loops()[i].name
                                                          : "superblock");
        const std::vector<std::string> after =
            between(lines, kAfterClick, static_cast<int>(i) + 1, "*");
        ASSERT_FALSE(after.empty());
        for (const std::string& line : after) EXPECT_EQ(line.find("+++"), std::string::npos);
        if (i < zyfon::withdrawn::loops().size()) {
            const Loop& loop = zyfon::withdrawn::loops()[i];
            expectTruePrompt(lines, std::string("* loop ") + loop.name, static_cast<int>(i) + 1,
                             loop.element.front());
        }
    }
    EXPECT_EQ(gui().view->Console()->errorCount(), 0);

    // The same lines typed without the clicks, read by a fresh view over a fresh engine.
    delete gui().view;
    gui().view = nullptr;
    zyfon::test::freshEngine();
    emptyEngine();
    start(clickSessionSettings());
    frames(3);
    std::vector<std::string> file = kModel;
    file.insert(file.end(), typed.begin(), typed.end());
    for (const char* line : {"save", "s", "typed.sol"}) file.emplace_back(line);
    TempDir::write("typed.dat", clickSessionFile(file));
    gui().view->Console()->LoadFileIntoZYFON("typed.dat");
    frames(3);
    const std::string reference = TempDir::read("typed.sol");
    ASSERT_FALSE(reference.empty());
    EXPECT_TRUE(TempDir::read("clicked.sol") == reference);
}

}  // namespace
}  // namespace aem::test::click_while_owed
