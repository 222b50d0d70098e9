// Whole sessions in the window: generated recordings type lines into the console, press keys and
// close the window, and the frame loop runs until the program ends. Captures requested with F8
// are written by the exit sequence as "capture1.png", "capture2.png" and so on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include <imgui_internal.h>
#include "engine/bridge/stubs.h"
#include "sre/ImGuiAddOn.h"
#include "tests/batch/terminal.h"
#include "tests/gui/view_fixture.h"

#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"

namespace aem::test {
namespace {

// The top left corner of a stretch of canvas that no window covers.
constexpr int kCanvasX = 150;
constexpr int kCanvasY = 60;

class SessionTest : public ViewTest {
  protected:
    // The demo model in the working directory, loaded through SWITCH by a short relative name.
    static void copyDemo() {
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                                   "demo.dat");
    }
    static Typing demoSession() {
        Typing typing;
        typing.line("window -3000 -2000 3000 2000")
            .line("switch demo.dat")
            .wait(5)
            .line("solve")
            .line("grid")
            .line("head")
            .line("grid 20")
            .wait(5);
        return typing;
    }
};

TEST_F(SessionTest, StopEndsTheProgramWithExitCodeZeroWithoutAQuestion) {
    // "stop" typed while the engine waits for the line after "aquifer" in its aquifer menu.
    EXPECT_EQ(play(Typing().line("aquifer").line("stop").wait(20)), 0);
    EXPECT_TRUE(consoleHas("stop"));
    EXPECT_THAT(gui().view->PendingQuestionNames(), ::testing::IsEmpty());
}

// A session typed from start to end: a command, the demo model loaded with "switch", solved,
// gridded and contoured by typed commands, with a capture before and after PLOT.
TEST_F(SessionTest, ATypedSessionSolvesGridsAndPlotsContours) {
    copyDemo();
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    settings.autoPlotAfterGrid = false;
    Typing typing = demoSession();
    typing.capture().line("plot").line("d").wait(5);
    typing.capture().line("stop").wait(20);
    ASSERT_EQ(play(typing, settings), 0);

    EXPECT_TRUE(consoleHas("SOLVING      5 EQUATIONS"));
    EXPECT_TRUE(consoleHas("ITERATION    2"));
    EXPECT_TRUE(consoleHas("PLOTTED START LEVEL"));
    EXPECT_TRUE(consoleHas("CAPTURED IMAGE #2"));
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(before.width, 1200);
    ASSERT_EQ(after.width, 1200);
    // The upper left of the canvas, clear of the console in the lower right corner and of the
    // menu bar and the tool palette in the upper left corner.
    const int drawnBefore = before.drawnPixels(kCanvasX, kCanvasY, 500, 400);
    const int drawnAfter = after.drawnPixels(kCanvasX, kCanvasY, 500, 400);
    EXPECT_GT(drawnAfter, drawnBefore + 500) << drawnBefore << " -> " << drawnAfter;
}

// With "Automatically Plot After Grid" on, the grid's contours appear without a PLOT command.
TEST_F(SessionTest, ANewGridIsContouredAutomatically) {
    copyDemo();
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    Typing typing;
    typing.line("window -3000 -2000 3000 2000").line("switch demo.dat").wait(5);
    typing.capture();
    typing.line("grid").line("head").line("grid 20").wait(5);
    typing.capture().line("stop").wait(20);
    ASSERT_EQ(play(typing, settings), 0);

    EXPECT_FALSE(consoleHas("PLOTTED START LEVEL"));
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(after.width, 1200);
    EXPECT_GT(after.drawnPixels(kCanvasX, kCanvasY, 500, 400),
              before.drawnPixels(kCanvasX, kCanvasY, 500, 400) + 500);
}

// The program itself, as a user starts it: settings.json plays the session, the exit sequence
// writes the captures, and the exit code is 0.
TEST_F(SessionTest, TheProgramPlaysARecordedSessionAndExitsWithZero) {
    copyDemo();
    Typing typing = demoSession();
    typing.capture().line("plot").line("d").wait(5);
    typing.capture().line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    TempDir::write("settings.json", R"({"testing": true, "play events file": "events.txt",)"
                                    R"( "automatically plot after grid": false,)"
                                    R"( "initial app size": {"width": 1200, "height": 900}})");
    const std::string program = std::string(ZYFON_BINARY_DIR) + "/zyfon";
    const int status = std::system((program + " > out.txt 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << TempDir::read("out.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::read("out.txt");
    const Capture before = Capture::load("capture1.png");
    const Capture after = Capture::load("capture2.png");
    ASSERT_EQ(after.width, 1200);
    EXPECT_GT(after.drawnPixels(kCanvasX, kCanvasY, 500, 400),
              before.drawnPixels(kCanvasX, kCanvasY, 500, 400) + 500);
}

// The lines of a text that match a pattern, in order.
std::vector<std::string> matching(const std::vector<std::string>& lines,
                                  const std::regex& pattern) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (std::regex_match(line, pattern)) found.push_back(line);
    }
    return found;
}

// The engine's result rows (lines that begin with a number after blanks) of a text, in order.
std::vector<std::string> resultRows(const std::vector<std::string>& lines) {
    return matching(lines, std::regex(R"(^\s*[0-9]+\s+[-+0-9.E]+\s.*)"));
}

// The engine's number lines (those that hold a number in exponent form) of a text, in order.
std::vector<std::string> numberLines(const std::vector<std::string>& lines) {
    return matching(lines, std::regex(R"(.*[0-9]\.[0-9]+E[-+][0-9].*)"));
}

// Lines for both front ends: typed at the headless driver's terminal, and typed into the window's
// console.
struct BothFrontEnds {
    void line(const std::string& text) {
        input += text + "\n";
        typing.line(text);
    }
    // The headless driver's output for the lines.
    std::vector<std::string> headless() const {
        const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
        EXPECT_EQ(zyfon::test::typedAtTerminal(driver + " > batch.txt 2>&1", input), 0);
        std::vector<std::string> lines;
        std::istringstream batch(TempDir::read("batch.txt"));
        for (std::string line; std::getline(batch, line);) lines.push_back(line);
        return lines;
    }

    std::string input;
    Typing typing;
};

// The console protocol is one for both front ends: the same lines fed to the headless driver on
// its standard input and typed into the window's console give the same engine results.
TEST_F(SessionTest, TheWindowConsoleAndTheHeadlessDriverGiveTheSameResults) {
    copyDemo();
    const std::vector<std::string> lines = {"switch demo.dat", "check",          "head 300 0",
                                            "discharge 300 0", "head -1000 500", "control",
                                            "return"};
    BothFrontEnds both;
    for (const std::string& line : lines) both.line(line);
    const std::vector<std::string> batchLines = both.headless();

    ASSERT_EQ(play(both.typing.line("stop").wait(20)), 0);
    const std::vector<std::string> windowRows = resultRows(consoleLines());
    EXPECT_GE(windowRows.size(), 10u);
    EXPECT_EQ(windowRows, resultRows(batchLines));
}

// The console's paths against the headless driver, which reads the same lines one after the
// other: lines typed while the engine waits in the well check menu ("check#well#") are taken by
// the waiting read, within the run that loaded the model; closing the console ends that wait and
// the return path walks the engine out, so the run ends; the next typed line starts a second run
// whose entry path brings the engine back into the well check menu, where the line gives the same
// results as in the headless driver.
TEST_F(SessionTest, TheConsolesPathsGiveTheSameResultsAsTheHeadlessDriver) {
    copyDemo();
    const std::vector<std::string> before = {"switch demo.dat", "check", "well", "range given 1",
                                             "discharge"};
    const std::vector<std::string> after = {"input", "return", "head 300 0", "return"};
    BothFrontEnds both;
    for (const std::string& line : before) both.line(line);
    both.typing.wait(5).key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE).wait(5);
    both.typing.key(SDL_SCANCODE_F5, SDLK_F5).wait(10);
    for (const std::string& line : after) both.line(line);
    both.typing.line("stop").wait(20);
    const std::vector<std::string> batchLines = both.headless();

    TempDir::write("events.txt", both.typing.file());
    Settings settings = testSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    start(settings);
    // Engine runs seen by the frames (every run here waits for typed lines in frames of its own),
    // and whether a frame saw the console closed with the engine's run over.
    int runs = 0;
    bool wasInside = false;
    bool closedAndOut = false;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        const bool inside = gui().view->Console()->IsInsideEngine();
        if (inside && !wasInside) ++runs;
        wasInside = inside;
        if (!gui().view->ShowConsole() && !inside) closedAndOut = true;
    };
    gui().view->Run();
    ASSERT_EQ(gui().view->ExitCode(), 0);

    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(closedAndOut);
    EXPECT_TRUE(consoleHas("NR,DISCHARGE    1  0.800000E+03 [PW1]"));
    const std::vector<std::string> windowNumbers = numberLines(consoleLines());
    EXPECT_GE(windowNumbers.size(), 4u);
    EXPECT_EQ(windowNumbers, numberLines(batchLines));
}

// The exit roads that do not go through a played recording: the window's close button with the
// question answered by a click (real events, as the frame loop polls them outside playback), and
// the fatal path.
class ExitTest : public ViewTest {
  protected:
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    // Lines of the console that show the aquifer menu's header.
    long aquiferMenus() const {
        const std::vector<std::string> lines = consoleLines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("MODULE=AQUIFER") != std::string::npos;
        });
    }
    // Steps taken after every frame of the frame loop and its nested loops (each pass draws its
    // frame): the window's close button once closeWhen_ holds (by default once the engine waits
    // for a typed line); a click on "No" of the exit question; once the question is gone, the
    // state of the view and "aquifer" once more; once its menu shows, "stop". Whether the
    // question showed while a command ran is noted. A session that goes wrong is ended after 3000
    // frames.
    static bool questionStillOpen() {
        const ImGuiWindow* question = ImGui::FindWindowByName("Exit Zyfon");
        return question != nullptr && question->Active;
    }

    void closeAnswerNoAndGoOn() {
        sre::SDLRenderer& renderer = gui().view->Renderer();
        renderer.SetMinimalRendering(false);
        renderer.renderHandler = [this, render = renderer.renderHandler] {
            render();
            ZyfonConsole& console = *gui().view->Console();
            if (++frames_ == 3000) gui().view->RequestExit();
            if (console.IsEngineBusy() && questionStillOpen()) questionWhileBusy_ = true;
            if (step_ == 0 && closeWhen_(console)) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                push(quit);
                step_ = 1;
            } else if (step_ == 1) {
                ImGuiWindow* question = ImGui::FindWindowByName("Exit Zyfon");
                // An automatically sized popup takes its size and place on its first frames.
                if (question == nullptr || !question->Active || ++questionFrames_ < 3) return;
                // The buttons are the popup's last row: "Yes", then "No" to its right; 13
                // character cells from the left edge of the content lie inside "No".
                const ImGuiStyle& style = ImGui::GetStyle();
                no_ = ImVec2(question->Pos.x + style.WindowPadding.x + CharsToPixelsX(13.0f),
                             question->Pos.y + question->Size.y - style.WindowPadding.y -
                                 0.5f * ImGui::GetFrameHeight());
                pushMouse(SDL_MOUSEMOTION, no_);
                step_ = 2;
            } else if (step_ == 2) {
                pushMouse(SDL_MOUSEBUTTONDOWN, no_);
                step_ = 3;
            } else if (step_ == 3) {
                pushMouse(SDL_MOUSEBUTTONUP, no_);
                step_ = 4;
            } else if (step_ == 4 && questionStillOpen()) {
                // A click that reached the popup before it had settled is lost: click again,
                // once the double-click time has passed, so that the new click is one of its own.
                if (++openFrames_ > 10 && doubleClickTimePassed()) {
                    step_ = 1;
                    questionFrames_ = 0;
                    openFrames_ = 0;
                }
            } else if (step_ == 4 && !gui().view->MessagesPending() && !console.IsInsideEngine() &&
                       ++settledFrames_ == 2) {
                // The frame after the answer's: the exit sequence has taken it.
                exitRequestedAfterNo_ = gui().view->IsExitRequested();
                stoppingAfterNo_ = gui().view->IsStopping();
                menusAfterNo_ = aquiferMenus();
                console.EnterLine("aquifer");
                step_ = 5;
            } else if (step_ == 5 && aquiferMenus() > menusAfterNo_) {
                console.EnterLine("stop");
                step_ = 6;
            }
        };
    }

    std::function<bool(const ZyfonConsole&)> closeWhen_ = [](const ZyfonConsole& console) {
        return console.IsWaitingForUser();
    };
    bool questionWhileBusy_ = false;
    int frames_ = 0;
    int step_ = 0;
    int questionFrames_ = 0;
    int settledFrames_ = 0;
    int openFrames_ = 0;
    ImVec2 no_;
    bool exitRequestedAfterNo_ = true;
    bool stoppingAfterNo_ = true;
    long menusAfterNo_ = 0;
};

TEST_F(ExitTest, CloseWhileTheConsoleWaitsAnsweredNoKeepsRunning) {
    start();
    closeAnswerNoAndGoOn();
    // "aquifer" runs on the first frame, and the engine then waits for the next line in the
    // console's own loop, where the close button arrives.
    gui().view->Console()->EnterLine("aquifer");
    gui().view->Run();
    EXPECT_LT(frames_, 3000);
    EXPECT_EQ(step_, 6);
    EXPECT_FALSE(exitRequestedAfterNo_);
    EXPECT_FALSE(stoppingAfterNo_);
    EXPECT_GT(menusAfterNo_, 0);
    EXPECT_EQ(gui().view->ExitCode(), 0);
}

// The close button pressed while a typed command runs (the frames of a grid's progress take it)
// is kept: the exit question comes once the grid is done, not before; answered "No", the program
// goes on.
TEST_F(ExitTest, CloseWhileACommandRunsAsksOnceItEnds) {
    std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                               "demo.dat");
    start();
    frames(3);
    TempDir::write("start.dat", "reset\nyes\nswitch demo.dat\nwindow -3000 -2000 3000 2000\n");
    gui().view->Console()->LoadFileIntoZYFON("start.dat");
    frames(3);
    closeAnswerNoAndGoOn();
    closeWhen_ = [](const ZyfonConsole& console) { return console.IsEngineBusy(); };
    gui().view->Console()->EnterLine("grid 40");
    gui().view->Run();
    EXPECT_LT(frames_, 3000);
    EXPECT_EQ(step_, 6);
    EXPECT_FALSE(questionWhileBusy_);
    EXPECT_FALSE(exitRequestedAfterNo_);
    EXPECT_FALSE(stoppingAfterNo_);
    // The grid's last row of progress: it ran to its end.
    EXPECT_THAT(consoleLines(), ::testing::Contains("  40 ."));
    EXPECT_EQ(gui().view->ExitCode(), 0);
}

// The close button pressed while a message or a question is on show is kept, as during a running
// command: once the popup is answered, the exit question comes, and "Yes" ends the program. The
// popup's own answer is taken first ("No" to "Discard Model?" keeps the model and opens nothing).
// A session that goes wrong ends after 1000 frames.
class CloseOverAPopupTest : public ViewTest {
  protected:
    // The popup shown first: the first pending message, else the first pending question.
    static std::string shownPopup() {
        const std::vector<std::string> messages = gui().view->PendingMessageNames();
        if (!messages.empty()) return messages.front();
        const std::vector<std::string> questions = gui().view->PendingQuestionNames();
        return questions.empty() ? std::string() : questions.front();
    }
    // The window of the popup while it shows, settled, else null.
    ImGuiWindow* settled(const std::string& name) {
        ImGuiWindow* window = name.empty() ? nullptr : ImGui::FindWindowByName(name.c_str());
        if (window == nullptr || !window->Active) {
            shownFrames_ = 0;
            return nullptr;
        }
        return ++shownFrames_ < 4 ? nullptr : window;
    }
    // A point inside a button of the popup's last row: its first, or 13 character cells from
    // the content's left edge (the question's "No").
    static ImVec2 lastRow(const ImGuiWindow* popup, bool second) {
        const ImGuiStyle& style = ImGui::GetStyle();
        return ImVec2(
            popup->Pos.x + style.WindowPadding.x + (second ? CharsToPixelsX(13.0f) : 4.0f),
            popup->Pos.y + popup->Size.y - style.WindowPadding.y - 0.5f * ImGui::GetFrameHeight());
    }
    // Steps after every frame of the frame loop and its nested loops: the close button once the
    // popup has settled; a click on its answer; a click on "Yes" of the exit question.
    void closeOverPopupThenYes(const char* popup, bool answerSecond) {
        sre::SDLRenderer& renderer = gui().view->Renderer();
        renderer.SetMinimalRendering(false);
        renderer.renderHandler = [this, popup, answerSecond, render = renderer.renderHandler] {
            render();
            if (++frames_ == 1000) gui().view->RequestExit();
            if (step_ == 0) {
                if (shownPopup().rfind(popup, 0) != 0 || settled(shownPopup()) == nullptr) return;
                popupName_ = shownPopup();
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                step_ = 1;
            } else if (step_ == 1) {
                ImGuiWindow* window = settled(popupName_);
                if (window == nullptr) return;
                // The close waits for the popup's answer.
                exitRequestedOverPopup_ = gui().view->IsExitRequested();
                click_ = lastRow(window, answerSecond);
                clickStep_ = 0;
                step_ = 2;
            } else if (step_ == 2 || step_ == 4) {
                const Uint32 types[] = {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP};
                pushMouse(types[clickStep_], click_);
                if (++clickStep_ == 3) ++step_;
            } else if (step_ == 3) {
                ImGuiWindow* question = settled("Exit Zyfon");
                if (question == nullptr) return;
                const ImGuiWindow* answered = ImGui::FindWindowByName(popupName_.c_str());
                askedAfterPopup_ = answered == nullptr || !answered->Active;
                click_ = lastRow(question, false);
                clickStep_ = 0;
                step_ = 4;
            }
        };
    }

    int frames_ = 0;
    int step_ = 0;
    int shownFrames_ = 0;
    int clickStep_ = 0;
    ImVec2 click_;
    std::string popupName_;
    bool exitRequestedOverPopup_ = true;
    bool askedAfterPopup_ = false;
};

TEST_F(CloseOverAPopupTest, TheCloseButtonOverAnErrorMessageAsksOnceItIsDismissed) {
    TempDir::write("two.dat", "aquifer\nthic 20\nbase 0\nlayer 2\nbase 10\nreturn\n");
    start();
    frames(3);
    gui().view->Console()->EnterLine("switch two.dat");
    frames(3);
    ASSERT_EQ(gui().view->PendingMessageNames(), std::vector<std::string>{"Error"});
    closeOverPopupThenYes("Error", false);
    gui().view->Run();
    EXPECT_LT(frames_, 1000);
    EXPECT_FALSE(exitRequestedOverPopup_);
    EXPECT_TRUE(askedAfterPopup_);
    EXPECT_EQ(step_, 5);
    EXPECT_TRUE(gui().view->IsStopping());
    EXPECT_EQ(gui().view->ExitCode(), 0);
}

TEST_F(CloseOverAPopupTest, TheCloseButtonOverDiscardModelAsksOnceItIsAnswered) {
    TempDir::write("well.dat", "well\ngiven\n100 200 50 0.3 [W1]\nreturn\nswitch\n  end\n");
    TempDir::write("other.dat", "aquifer\nthic 20\nbase -5\nreturn\n");
    start();
    frames(3);
    gui().view->Console()->LoadFileIntoZYFON("well.dat");
    frames(3);
    openThroughMenu("other.dat");
    frames(3);
    ASSERT_TRUE(popupActive("Discard Model?"));
    closeOverPopupThenYes("Discard Model?", true);
    gui().view->Run();
    EXPECT_LT(frames_, 1000);
    EXPECT_FALSE(exitRequestedOverPopup_);
    EXPECT_TRUE(askedAfterPopup_);
    EXPECT_EQ(step_, 5);
    EXPECT_TRUE(gui().view->IsStopping());
    EXPECT_EQ(gui().view->ExitCode(), 0);
    // "No": the model in memory stays, the other file was not read.
    EXPECT_EQ(gui().arrays->Wells().GivenWells().all.count, 1);
}

// The engine's fatal stop ends the program with exit code 1 and writes the events recorded so
// far.
TEST_F(ExitTest, TheFatalPathExitsWithOneAndWritesTheRecording) {
    const std::string recording = dir_->file("recorded.txt");
    EXPECT_EXIT(
        // As in the program, the assertion's exception reaches no handler.
        [&]() noexcept {
            Settings settings = testSettings();
            settings.recordEvents = true;
            settings.eventsFile = recording;
            start(settings);
            frames(3);
            zyfon::DUMPMODELANDSTOP("model dumped");
        }(),
        ::testing::ExitedWithCode(1), "Called DumpModelAndStop");
    EXPECT_THAT(TempDir::read(recording),
                ::testing::StartsWith("# File containing imgui.ini file and recorded SDL events"));
}

}  // namespace
}  // namespace aem::test
