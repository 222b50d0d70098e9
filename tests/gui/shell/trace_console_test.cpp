// The console's TRACE control in the window: typed lines take the engine into TRACE's cursor menu,
// which keeps waiting for TRACE commands between engine runs; a line typed then continues TRACE
// instead of going to the main menu, the last of them can be repeated, and "return" leaves TRACE.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw/grid.h"
#include "gui/bridge/reference_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/families/array_container.h"
#include "gui/reference/reference_objects.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

class TraceConsoleTest : public ViewTest {
  protected:
    // A confined aquifer with uniform flow along +x, solved, and the window around the origin.
    static Typing modelSession() {
        Typing typing;
        for (const char* line :
             {"aquifer", "glob", "layer 1", "perm 10", "thic 20", "base 0", "poro 0.25", "return",
              "reference", "-2000 0 50", "return", "given", "unif 1 0", "return", "solve",
              "window -500 -500 500 500"}) {
            typing.line(line);
        }
        return typing.wait(5);
    }
    long linesWith(const std::string& part) const {
        const std::vector<std::string> lines = consoleLines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
};

// The window closed while TRACE keeps its recording open between commands (the program itself,
// playing a hidden session whose last event is the close): the program's end finishes the file
// as leaving TRACE would, it takes its name, and no temporary is left.
TEST_F(TraceConsoleTest, ClosingTheWindowFinishesTheRecordedPathlineFile) {
    Typing typing = modelSession();
    typing.line("trace").line("cursor off").line("save").line("p.pth").line("start").wait(5);
    typing.line("-100 0 trace 10").wait(30).quit();
    TempDir::write("events.txt", typing.file());
    TempDir::write("settings.json", R"({"hidden": true, "play events file": "events.txt"})");
    const std::string program = std::string(ZYFON_BINARY_DIR) + "/zyfon";
    const int status = std::system((program + " > out.txt 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << TempDir::read("out.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::read("out.txt");
    // The payload's 4-byte words up to the zeros that fill the last record: the pathline's
    // separator, then the end marker.
    const std::string bytes = TempDir::read("p.pth");
    ASSERT_GE(bytes.size(), 25608u) << TempDir::read("out.txt");
    std::vector<std::int32_t> words(6400);
    std::memcpy(words.data(), bytes.data() + 4, 25600);
    while (!words.empty() && words.back() == 0) words.pop_back();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[words.size() - 2], -100);
    EXPECT_EQ(words.back(), -1000);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find(".zyf~"), std::string::npos)
            << entry.path();
    }
}

TEST_F(TraceConsoleTest, TypedTraceCommandsContinueTraceBetweenRuns) {
    Typing typing = modelSession();
    typing.line("trace").line("cursor off").line("start").wait(5);
    // Escape closes the console: the engine's wait in the cursor menu ends and the run walks out,
    // with TRACE input kept. F5 opens the console again.
    typing.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE).wait(5).key(SDL_SCANCODE_F5, SDLK_F5).wait(10);
    typing.line("-100 0 trace 10").wait(30).line("return").wait(5).line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    Settings settings = testSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    start(settings);

    // Whether a frame outside every engine run saw the console in TRACE input, and the repeat of
    // the traced command, asked once while the engine waits for the next TRACE command.
    bool inTraceBetweenRuns = false;
    bool repeated = false;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        ZyfonConsole& console = *gui().view->Console();
        if (!console.IsInsideEngine() && console.InTrace()) inTraceBetweenRuns = true;
        if (!repeated && console.IsWaitingForUser() && console.InTrace() &&
            linesWith("STARTING POINT OF PATHLINE") == 1) {
            console.RepeatTraceCommand();
            repeated = true;
        }
    };
    gui().view->Run();
    ASSERT_EQ(gui().view->ExitCode(), 0);

    EXPECT_TRUE(inTraceBetweenRuns);
    EXPECT_TRUE(repeated);
    // The typed command and its repeat each traced a pathline from the typed point.
    EXPECT_EQ(linesWith("STARTING POINT OF PATHLINE"), 2);
    EXPECT_EQ(linesWith(" X,Y,Z               : -1.000000E+02  0.000000E+00  1.000000E+01"), 2);
    EXPECT_EQ(linesWith("ILLEGAL COMMAND"), 0);
    // "return" left TRACE; "stop" then ended the program from the main menu.
    EXPECT_FALSE(gui().view->Console()->InTrace());
}

// A caller's command (a stored dialog command) while the engine is in TRACE input: the console
// leaves TRACE, runs the command from the main menu and enters TRACE again, whose cursor menu then
// takes the typed lines.
TEST_F(TraceConsoleTest, ACallersCommandLeavesTraceAndEntersItAgain) {
    Typing typing = modelSession();
    typing.line("trace").line("cursor off").line("start").wait(5);
    typing.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE).wait(5).key(SDL_SCANCODE_F5, SDLK_F5).wait(30);
    typing.line("-100 0 trace 10").wait(10).line("return").wait(5).line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    Settings settings = testSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    start(settings);

    // The command runs once the console is in TRACE input between runs; then whether a frame saw
    // the engine waiting in TRACE again after the console's "trace" line.
    bool ran = false;
    bool waitingInTraceAgain = false;
    long traceLines = 0;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.updateHandler = [&, update = renderer.updateHandler](float seconds) {
        update(seconds);
        ZyfonConsole& console = *gui().view->Console();
        if (!ran && !console.IsInsideEngine() && console.InTrace()) {
            ran = true;
            traceLines = linesWith("trace");
            console.RunCommand("window -400 -400 400 400");
        } else if (ran && console.IsWaitingForUser() && console.InTrace() &&
                   linesWith("trace") > traceLines) {
            waitingInTraceAgain = true;
        }
    };
    gui().view->Run();
    ASSERT_EQ(gui().view->ExitCode(), 0);

    EXPECT_TRUE(ran);
    EXPECT_TRUE(waitingInTraceAgain);
    // The command ran at the main menu and the point typed afterwards was traced in TRACE.
    EXPECT_EQ(zyfon::Grid.X1, -400.0f);
    EXPECT_EQ(linesWith("STARTING POINT OF PATHLINE"), 1);
    EXPECT_EQ(linesWith("ILLEGAL COMMAND"), 0);
    EXPECT_FALSE(gui().view->Console()->InTrace());
}

TEST_F(TraceConsoleTest, NothingToRepeatOutsideTraceShowsAnErrorAndRunsNothing) {
    start();
    frames(2);
    ZyfonConsole& console = *gui().view->Console();
    const std::size_t before = consoleLines().size();
    console.RepeatTraceCommand();
    EXPECT_THAT(gui().view->PendingMessageNames(), ::testing::Contains("Error"));
    EXPECT_FALSE(console.InTrace());
    EXPECT_EQ(consoleLines().size(), before);
}

// A TRACE command from a tool when TRACE cannot open its cursor menu (its pathline file is a link
// into a folder that does not exist, so the file cannot be written): the engine's message, no
// pathline, and the program goes on outside TRACE.
TEST_F(TraceConsoleTest, ATraceThatCannotStartLeavesTheProgramRunning) {
    start();
    frames(2);
    std::filesystem::create_symlink("no-such-folder/QVDFLT.PTH", "QVDFLT.PTH");
    ZyfonConsole& console = *gui().view->Console();
    // The engine then waits in TRACE's own menu: the wait ends as when the console loses focus.
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        if (console.IsWaitingForUser()) console.EndWait();
    };
    console.RunTraceCommand("0 0 trace 10");
    EXPECT_FALSE(console.InTrace());
    EXPECT_FALSE(console.IsInsideEngine());
    EXPECT_EQ(linesWith("STARTING POINT OF PATHLINE"), 0);
    frames(2);
    EXPECT_FALSE(gui().view->IsExitRequested());
}

// A pathline traced and recorded leaves the engine in TRACE with its pathline file open on the
// engine's one record buffer; the Plot dialog's "Apply" then reads the grid file: it leaves TRACE
// first, so the plot is drawn without an I/O clash, and TRACE takes the next typed point again.
TEST_F(TraceConsoleTest, ThePlotDialogPlotsOutsideTrace) {
    Typing typing = modelSession();
    typing.line("grid").line("head").line("grid 20").line("return").wait(10);
    typing.line("trace").line("cursor off").line("start").line("-100 0 trace 10").wait(10);
    typing.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE).wait(10).key(SDL_SCANCODE_F5, SDLK_F5).wait(10);
    typing.line("-100 100 trace 10").wait(10).line("return").wait(5).line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    Settings settings = testSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    start(settings);

    bool plotted = false;
    bool backInTrace = false;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.updateHandler = [&, update = renderer.updateHandler](float seconds) {
        update(seconds);
        ZyfonConsole& console = *gui().view->Console();
        if (!plotted && !console.IsInsideEngine() && console.InTrace() &&
            linesWith("STARTING POINT OF PATHLINE") == 1) {
            plotted = gui().view->GetPlotDialog()->Apply();
            backInTrace = console.InTrace();
        }
    };
    gui().view->Run();
    ASSERT_EQ(gui().view->ExitCode(), 0);

    EXPECT_TRUE(plotted);
    EXPECT_TRUE(backInTrace);
    EXPECT_EQ(linesWith("Number of contours plotted was"), 1);
    EXPECT_EQ(linesWith("+++BUFFERED IO"), 0);
    EXPECT_EQ(linesWith("STARTING POINT OF PATHLINE"), 2);
    EXPECT_EQ(linesWith("+++ERROR"), 0);
}

// An object edited while the console waits in TRACE input: the push leaves TRACE first, so the
// engine takes the edit at its main menu and not in the middle of a TRACE command.
TEST_F(TraceConsoleTest, APushLeavesTraceInputFirst) {
    Typing typing = modelSession();
    typing.line("trace").line("cursor off").line("start").wait(5);
    typing.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE).wait(10).key(SDL_SCANCODE_F5, SDLK_F5).wait(10);
    typing.line("return").wait(5).line("stop").wait(20);
    TempDir::write("events.txt", typing.file());
    Settings settings = testSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    start(settings);

    bool edited = false;
    bool checked = false;
    bool leftTraceBeforeTheReturnLine = false;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.updateHandler = [&, update = renderer.updateHandler](float seconds) {
        update(seconds);
        ZyfonConsole& console = *gui().view->Console();
        if (!edited && !console.IsInsideEngine() && console.InTrace()) {
            ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePointOfLayer(1);
            ASSERT_NE(point, nullptr);
            point->Move({-1500.0, 10.0});
            point->SetChanged();
            edited = true;
        } else if (edited && !checked && !console.IsInsideEngine()) {
            leftTraceBeforeTheReturnLine = !console.InTrace();
            checked = true;
        }
    };
    gui().view->Run();
    ASSERT_EQ(gui().view->ExitCode(), 0);

    EXPECT_TRUE(edited);
    EXPECT_TRUE(leftTraceBeforeTheReturnLine);
    int layer = 1;
    double head = 0.0;
    std::complex<double> position;
    int set = 0;
    ENGNrfsend(&layer, &head, &position, &set);
    EXPECT_EQ(position, std::complex<double>(-1500.0, 10.0));
    EXPECT_EQ(linesWith("ILLEGAL COMMAND"), 0);
}

class TraceToolTest : public ToolCanvasTest {};

// A line typed for TRACE's cursor menu after a pathline of the "TR" tool: the menu takes its
// point from the tool, and when the line gave coordinates the console says that they were not
// used; a line without coordinates needs no such word.
TEST_F(TraceToolTest, CoordinatesTypedForTheCursorMenuAreSaidNotToBeUsed) {
    TempDir::write("model.dat",
                   "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.25\nreturn\nreference\n-2000 0 50\n"
                   "return\ngiven\nunif 1 0\nreturn\n");
    gui().view->Console()->LoadFileIntoZYFON("model.dat");
    ASSERT_TRUE(gui().view->Console()->RunCommand("solve"));
    // The engine's window is the canvas's: the tool's points lie in it.
    ASSERT_TRUE(gui().view->Console()->RunCommand("window -3500 -2000 3500 2000"));
    frames(2);
    gui().view->ToResultsMode();
    gui().view->CloseAllWindows();
    frames(2);
    ASSERT_TRUE(gui().view->ResultsToolkit()->SelectToolByLabel("TR"));
    frames(2);
    // Away from the tool's options window, which opens in the middle of the window.
    const std::pair<int, int> start = pixelOf({-2500.0, -1000.0});
    clickAt(start);
    frames(3);
    ASSERT_TRUE(gui().view->Console()->InTrace());
    ASSERT_TRUE(consoleHas("STARTING POINT OF PATHLINE"));
    for (const char* line : {"head", "head 0 0"}) {
        gui().view->Console()->EnterLine(line);
        frames(3);
    }
    int notes = 0;
    for (const std::string& line : consoleLines()) {
        if (line.find("TRACE took the point of the Results tool") == std::string::npos) continue;
        ++notes;
        EXPECT_NE(line.find("\"head 0 0\""), std::string::npos) << line;
    }
    EXPECT_EQ(notes, 1);
    // Both heads are the head at the tool's point.
    long heads = 0;
    for (const std::string& line : consoleLines()) heads += line.rfind("LAYER,X,Y,HEAD:", 0) == 0;
    EXPECT_EQ(heads, 2);
}

}  // namespace
}  // namespace aem::test
