// The console's wait for a typed line is the program's idle state, not a busy engine. Played
// sessions type a command into the console first, so that the engine waits for the next line,
// and then work elsewhere: edits on the canvas, the "Shortcuts" buttons, the tools of the Results
// palette; the engine's state is read back through typed check commands and compared with the map
// and with the headless driver. Views driven frame by frame with SDL events take presses that
// come with the pointer onto a window, keys typed while the engine runs, Ctrl with "=" and "-",
// edits in the frames of a running command and a message raised outside any event; the program
// played hidden ends when its recording does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "tests/batch/terminal.h"
#include "tests/gui/played_session.h"

namespace aem::test {
namespace {

using Point = std::complex<double>;

// The world window of the sessions: in a window of 1200 by 900 pixels it fits exactly, 5/3
// units a pixel.
constexpr const char* kWaitWindowLine = "window -1000 -750 1000 750";

// An aquifer with a reference point and a square polygon "P1".
constexpr const char* kPolygonModel =
    "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n"
    "reference\n800 600 30\nreturn\n"
    "polygon\ninput P1\n-600 -400\n-100 -400\n-100 100\n-600 100\nreturn\n";

// A polygon as the engine lists it (CHECK, POLYGON, "polygon N") or as the map holds it.
struct ListedPolygon {
    std::string key;
    std::vector<Point> nodes;
};

class ConsoleWaitSessionTest : public PlayedSessionTest {
  protected:
    // Plays the session; one that has not ended after two minutes (a command kept waiting, a
    // question no recorded click answers) ends the test program with a message instead of
    // running on until the suite's time limit.
    int playSession(const Typing& typing) {
        const PlayLimit limit(kSessionLimitMs,
                              "The played session has not ended within its time limit.\n");
        return PlayedSessionTest::playSession(typing);
    }
    static constexpr Uint32 kSessionLimitMs = 120000;
    // Canvas points of the session, each clear of every window of the UI.
    std::pair<int, int> canvasPoint(Point z) const {
        const std::pair<int, int> at = pixelOf(z);
        EXPECT_FALSE(onSomeWindow(at)) << z;
        return at;
    }
    // The world point under a window pixel.
    Point worldOf(std::pair<int, int> at) const {
        return {wx1_ + at.first * upp_, wy2_ - at.second * upp_};
    }
    // The polygons the engine listed in the console, by number; a later listing of a number
    // replaces an earlier one.
    std::map<int, ListedPolygon> listedPolygons() const {
        const std::regex head(R"(POLYGON NUMBER:\s+(\d+) WITH\s+(\d+) NODES, KEY (\S*))");
        const std::regex node(R"(NODE\s+\d+ X=\s*(\S+) Y=\s*(\S+))");
        std::map<int, ListedPolygon> listed;
        ListedPolygon* current = nullptr;
        for (const std::string& line : consoleLines()) {
            std::smatch m;
            if (std::regex_search(line, m, head)) {
                current = &listed[std::stoi(m[1])];
                *current = {m[3], {}};
            } else if (current != nullptr && std::regex_search(line, m, node)) {
                current->nodes.emplace_back(std::stod(m[1]), std::stod(m[2]));
            }
        }
        return listed;
    }
    // The map's polygons, by key.
    static std::map<std::string, std::vector<Point>> mapPolygons() {
        std::map<std::string, std::vector<Point>> polygons;
        for (int i = 0; i < gui().arrays->Polygons().NumPolygons(); ++i) {
            const Polygon_c* polygon = gui().arrays->Polygons().GetPolygon(i);
            std::vector<Point>& nodes = polygons[polygon->GetKey()];
            for (int k = 0; k < polygon->GetNumNodes(); ++k) nodes.push_back(polygon->GetNode(k));
        }
        return polygons;
    }
    // The engine's listing of every map polygon, matched by key, holds the map's nodes in order
    // to the listing's five significant digits.
    void expectEngineListsTheMap(int enginePolygons) const {
        const std::map<int, ListedPolygon> listed = listedPolygons();
        const std::map<std::string, std::vector<Point>> map = mapPolygons();
        ASSERT_EQ(static_cast<int>(listed.size()), enginePolygons);
        ASSERT_EQ(map.size(), listed.size());
        for (const auto& [number, polygon] : listed) {
            SCOPED_TRACE("engine polygon " + std::to_string(number) + " " + polygon.key);
            const auto found = map.find(polygon.key);
            ASSERT_NE(found, map.end());
            const std::vector<Point>& nodes = found->second;
            ASSERT_EQ(polygon.nodes.size(), nodes.size());
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                EXPECT_NEAR(polygon.nodes[k].real(), nodes[k].real(), 1e-5 * std::abs(nodes[k]))
                    << "node " << k + 1;
                EXPECT_NEAR(polygon.nodes[k].imag(), nodes[k].imag(), 1e-5 * std::abs(nodes[k]))
                    << "node " << k + 1;
            }
        }
    }
};

// Polygon edits after a typed command: the command leaves the engine waiting for the next line in
// its CHECK menu; then a "P" drag on a side inserts a node, a "P" drag moves a node, and "+P"
// draws a new triangle. Typed check commands list the engine's polygons afterwards: the engine
// holds the map's polygons, node for node.
TEST_F(ConsoleWaitSessionTest, PolygonEditsAfterATypedCommandReachTheEngine) {
    TempDir::write("start.dat", kPolygonModel);
    startProbe(kWaitWindowLine);
    const auto joint = chooseTool("P");
    const auto newPolygon = chooseTool("+P");
    const auto console = consoleInput();
    const Point side(-350, -400), outward(-350, -560);
    const Point corner(-100, 100), moved(-40, 220);
    const std::vector<Point> triangle = {{200, 150}, {480, 150}, {340, 400}};
    std::vector<std::pair<int, int>> trianglePixels;
    for (Point z : triangle) trianglePixels.push_back(canvasPoint(z));
    const auto sidePixel = canvasPoint(side), outwardPixel = canvasPoint(outward);
    const auto cornerPixel = canvasPoint(corner), movedPixel = canvasPoint(moved);
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(kWaitWindowLine).line("switch start.dat").wait(5);
    clickOn(typing, joint);
    clickOn(typing, console).line("check").wait(5);
    dragOn(typing, sidePixel, outwardPixel).wait(5);
    clickOn(typing, console).line("check").wait(5);
    dragOn(typing, cornerPixel, movedPixel).wait(5);
    clickOn(typing, newPolygon);
    clickOn(typing, console).line("check").wait(5);
    for (auto at : trianglePixels) clickOn(typing, at);
    clickOn(typing, trianglePixels.front()).wait(5);
    clickOn(typing, console);
    for (const char* line : {"polygon", "summary", "polygon 1", "polygon 2", "return", "return"}) {
        typing.line(line);
    }
    typing.line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 2);
    const std::map<std::string, std::vector<Point>> map = mapPolygons();
    ASSERT_EQ(map.count("P1"), 1u);
    const std::vector<Point>& square = map.at("P1");
    ASSERT_EQ(square.size(), 5u);
    EXPECT_NEAR(std::abs(square[1] - worldOf(outwardPixel)), 0.0, upp_);
    EXPECT_NEAR(std::abs(square[3] - worldOf(movedPixel)), 0.0, upp_);
    EXPECT_TRUE(consoleHas("TOTAL NUMBER OF SIDES ENTERED          :      8"));
    expectEngineListsTheMap(2);
}

// The head the engine printed last for a CHECK "head" command (its value's text), from lines of
// output.
std::string lastHeadValue(const std::vector<std::string>& lines) {
    const std::regex row(R"(^\s+1\s+\S+\s+\S+\s+([-+0-9.E]+)\s*$)");
    std::string value;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, row)) value = m[1];
    }
    return value;
}

// A string node dragged after a typed command: a string of one curvilinear element with a head
// point on it, loaded by a typed "switch"; "S" chosen and "solve" typed, so that the engine waits
// for the next line; then a node of the element dragged with "S", and "solve" and a head typed. The
// head the window's engine gives is the one the headless driver gives for the model the map holds
// (its script).
TEST_F(ConsoleWaitSessionTest, AStringNodeDraggedAfterATypedCommandIsSolvedWhereTheMapHasIt) {
    startProbe(kWaitWindowLine);
    TempDir::write("base.dat",
                   "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n"
                   "reference\n800 600 30\nreturn\ngiven\nunif 0.5 0\nreturn\n");
    gui().view->Console()->LoadFileIntoZYFON("base.dat");
    frames(2);
    chooseTool("+S");
    closeOptions("Add Curvilinear Element Options");
    const Point node1(-400, 0), anchor(-150, 150), node2(100, 0), dragged(-20, -260);
    for (Point z : {node1, anchor, node2}) {
        const auto at = canvasPoint(z);
        ViewTest::clickAt(ImVec2(float(at.first), float(at.second)));
    }
    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    chooseTool("+SD");
    closeOptions("Add String Data Points (SDs)");
    const auto handle =
        canvasPoint(gui().arrays->Curvilinear().GetCurviString(0)->GetElement(0)->HandlePoint());
    ViewTest::clickAt(ImVec2(float(handle.first), float(handle.second)));
    ASSERT_TRUE(typeInto("Head-Specified String Data", "Head", "27.5"));
    ASSERT_TRUE(clickItem("Head-Specified String Data", "OK"));
    frames(3);
    ASSERT_TRUE(gui().arrays->WriteModelFile("written.dat").ok);
    std::string model;
    for (const std::string& line : fileLines("written.dat")) {
        if (line.rfind("window ", 0) != 0 && line != "fitwindow") model += line + "\n";
    }
    TempDir::write("start.dat", model);
    const auto move = chooseTool("S");
    const auto closeMove = closeOptions("Adjust Curvilinear String Options");
    const auto console = consoleInput();
    const auto from = canvasPoint(node2), to = canvasPoint(dragged);
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(kWaitWindowLine).line("switch start.dat").wait(5);
    clickOn(typing, move);
    clickOn(typing, closeMove);
    clickOn(typing, console).line("solve").wait(10);
    dragOn(typing, from, to).wait(5);
    clickOn(typing, console);
    for (const char* line : {"solve", "check", "head -100 -100", "return", "stop"}) {
        typing.line(line).wait(5);
    }
    typing.wait(15);
    ASSERT_EQ(playSession(typing), 0);
    expectProbedCanvas();

    ASSERT_EQ(gui().arrays->Curvilinear().NumCurviStrings(), 1);
    const CurviElement_c* element = gui().arrays->Curvilinear().GetCurviString(0)->GetElement(0);
    // The drag moved the node (the tool keeps the element's arc valid on its way).
    EXPECT_GT(std::abs(element->GetNode2() - node2), 100.0) << element->GetNode2();
    const std::string window = lastHeadValue(consoleLines());
    ASSERT_FALSE(window.empty());

    ASSERT_TRUE(gui().arrays->WriteModelFile("map.dat").ok);
    // The same lines typed at the headless driver's terminal.
    const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
    ASSERT_EQ(
        zyfon::test::typedAtTerminal(driver + " > batch.txt 2>&1",
                                     "switch map.dat\nsolve\ncheck\nhead -100 -100\nreturn\n"),
        0);
    EXPECT_EQ(window, lastHeadValue(fileLines("batch.txt")));
}

// The demo model, in the working directory, and the world window of the sessions with it.
constexpr const char* kDemoWindowLine = "window -3000 -2000 3000 2000";

class DemoSessionTest : public ConsoleWaitSessionTest {
  protected:
    // The probe over an engine without the demo of a session before (the engine outlives the
    // views).
    void startDemoProbe() {
        startProbe(kDemoWindowLine);
        TempDir::write("clear.dat", "reset\nyes\n");
        gui().view->Console()->LoadFileIntoZYFON("clear.dat");
        frames(2);
    }
    void SetUp() override {
        ConsoleWaitSessionTest::SetUp();
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                                   "demo.dat");
    }
    // A point over the item of the Results palette, clicked in the probe as the session clicks
    // it.
    static std::pair<int, int> chooseResultsTool(const char* label) {
        const std::string palette = gui().view->ResultsToolkit()->Name();
        const std::pair<int, int> at = itemPoint(palette, label);
        EXPECT_TRUE(clickItem(palette.c_str(), label)) << label;
        return at;
    }
    // A point over the title of a menu of the bar, clicked in the probe as the session clicks
    // it; (-1, -1) and a failure when the UI reports it nowhere.
    static std::pair<int, int> chooseMenu(const char* title) {
        const ImGuiWindow* bar = shownWindow("##MainMenuBar");
        EXPECT_NE(bar, nullptr);
        if (bar == nullptr) return {-1, -1};
        const ImGuiID id = itemId(itemId(bar->ID, "##menubar"), title);
        const ImRect rect = bar->MenuBarRect();
        const float y = 0.5f * (rect.Min.y + rect.Max.y);
        for (float x = rect.Min.x + 2.0f; x < rect.Max.x; x += 0.5f * ImGui::GetFontSize()) {
            if (!hovers(ImVec2(x, y), id)) continue;
            mouseFrames(SDL_MOUSEBUTTONDOWN, ImVec2(x, y), 1);
            mouseFrames(SDL_MOUSEBUTTONUP, ImVec2(x, y), 3);
            return {int(x), int(y)};
        }
        ADD_FAILURE() << "no menu " << title;
        return {-1, -1};
    }
    // An item of a window, clicked in the probe as the session clicks it.
    static std::pair<int, int> chooseItem(const std::string& window, const char* label) {
        const std::pair<int, int> at = itemPoint(window, label);
        EXPECT_TRUE(clickItem(window.c_str(), label)) << window << ": " << label;
        return at;
    }
    // The index of the first console line from `from` on that is the text, or -1.
    long lineIndex(const std::string& text, long from = 0) const {
        const std::vector<std::string> lines = consoleLines();
        for (long i = from; i < static_cast<long>(lines.size()); ++i) {
            if (lines[static_cast<std::size_t>(i)] == text) return i;
        }
        return -1;
    }
    long linesWith(const std::string& part) const {
        long count = 0;
        for (const std::string& line : consoleLines())
            count += line.find(part) != std::string::npos;
        return count;
    }
};

// A "Shortcuts" button clicked while the engine waits for the next line in its CHECK menu: its
// commands run at once, before the line typed next.
TEST_F(DemoSessionTest, AShortcutsButtonRunsItsCommandsAtOnceAfterATypedCommand) {
    struct Case {
        const char* button;
        const char* command;
    };
    for (const Case& c : {Case{"Solve", "iterate 0.05 3"}, Case{"Grid", "grid 100"}}) {
        SCOPED_TRACE(c.button);
        startDemoProbe();
        const auto console = consoleInput();
        const auto menu = chooseMenu("Project");
        pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        const auto button = chooseItem("Shortcuts", c.button);
        endProbe();
        emptyEngine();

        Typing typing;
        typing.line(kDemoWindowLine).line("switch demo.dat").wait(5).line("check").wait(5);
        clickOn(typing, button).wait(30);
        clickOn(typing, console).line("check").line("head 310 0").line("return").wait(5);
        // A click on a menu title (which, before, made the queued commands run at last), then
        // the end.
        clickOn(typing, menu).wait(5).key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE).wait(30);
        clickOn(typing, console).line("stop").wait(20);
        ASSERT_EQ(playSession(typing), 0);

        const long command = lineIndex(c.command);
        ASSERT_GE(command, 0);
        const long typed = lineIndex("head 310 0");
        ASSERT_GE(typed, 0);
        EXPECT_LT(command, typed);
        delete gui().view;
        gui().view = nullptr;
        emptyEngine();
    }
}

// A command while TRACE waits for its next line: the demo loaded, a pathline traced with "TR",
// "head 0 100" typed (the engine waits in TRACE for the next line), then the solve or grid of
// "Shortcuts" or of the Solve dialog. The command runs, the program goes on, and "TR" traces again
// afterwards.
TEST_F(DemoSessionTest, ACommandAfterATypedLineInTraceRunsAndTraceWorksAfterwards) {
    struct Case {
        const char* name;
        const char* window;
        const char* button;
        const char* command;
    };
    const Case cases[] = {{"Shortcuts Solve", "Shortcuts", "Solve", "iterate 0.05 3"},
                          {"Shortcuts Grid", "Shortcuts", "Grid", "grid 100"},
                          {"Solve dialog", "Solve Equations", "Apply", "iterate 0.05 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDemoProbe();
        std::vector<std::pair<int, int>> openDialog;
        if (std::string(c.window) == "Solve Equations") {
            openDialog.push_back(chooseMenu("Utilities"));
            openDialog.push_back(chooseItem(menuWindow(0), "Solve Dialog"));
            frames(3);
        }
        const auto button = itemPoint(c.window, c.button);
        gui().view->ToResultsMode();
        frames(3);
        const auto trace = chooseResultsTool("TR");
        const auto console = consoleInput();
        const auto origin = canvasPoint({-1500, 1000});
        endProbe();
        emptyEngine();

        Typing typing;
        typing.line(kDemoWindowLine).line("switch demo.dat").wait(5);
        for (auto at : openDialog) clickOn(typing, at).wait(3);
        typing.key(SDL_SCANCODE_F2, SDLK_F2);
        clickOn(typing, trace).wait(3);
        clickOn(typing, origin).wait(10);
        clickOn(typing, console).line("head 0 100").wait(5);
        clickOn(typing, button).wait(40);
        clickOn(typing, origin).wait(10);
        clickOn(typing, console).line("return").line("stop").wait(20);
        ASSERT_EQ(playSession(typing), 0);

        EXPECT_GE(lineIndex(c.command), lineIndex("head 0 100"));
        EXPECT_EQ(linesWith("STARTING POINT OF PATHLINE"), 2);
        EXPECT_EQ(linesWith("+++BUFFERED IO"), 0);
        EXPECT_EQ(linesWith("+++ERROR"), 0);
        delete gui().view;
        gui().view = nullptr;
        emptyEngine();
    }
}

// The demo solved and shown in Results mode while the engine waits for the next typed line: the
// frame captured then shows the river's line sinks and the well, where the engine's layouts put
// them, and nothing away from them.
TEST_F(DemoSessionTest, ResultsModeDrawsTheLayoutsWhileTheEngineWaitsForALine) {
    startDemoProbe();
    gui().view->ToResultsMode();
    frames(3);
    const std::vector<Point> elements = {{600, 1700}, {600, 900}, {600, 100}, {0, 0}};
    std::vector<std::pair<int, int>> pixels;
    for (Point z : elements) pixels.push_back(canvasPoint(z));
    const auto empty = canvasPoint({-1500, 1000});
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(kDemoWindowLine).line("switch demo.dat").wait(5);
    typing.key(SDL_SCANCODE_F2, SDLK_F2).wait(5);
    captureFrame(typing).wait(5).line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);
    EXPECT_TRUE(gui().view->IsResultsMode());

    const Capture frame = capture(1);
    ASSERT_EQ(frame.width, 1200);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto [x, y] = pixels[i];
        EXPECT_GT(frame.drawnPixels(x - 6, y - 6, 13, 13), 4) << elements[i];
    }
    EXPECT_EQ(frame.drawnPixels(empty.first - 6, empty.second - 6, 13, 13), 0);
}

// Characters typed at once after a short command, one a frame, without a click on the input line
// (which regains the keyboard meanwhile), all reach it.
TEST_F(DemoSessionTest, ALineTypedAtOnceAfterACommandKeepsEveryCharacter) {
    startDemoProbe();
    endProbe();
    emptyEngine();

    Typing typing;
    typing.line(kDemoWindowLine).line("switch demo.dat").wait(5);
    typing.quickLine("check").quickLine("head 310 0").wait(5).line("return").line("stop").wait(20);
    ASSERT_EQ(playSession(typing), 0);

    EXPECT_GE(lineIndex("head 310 0"), 0);
    EXPECT_EQ(linesWith("ILLEGAL COMMAND"), 0);
    EXPECT_EQ(linesWith("  1  3.10000E+02  0.00000E+00"), 1);
}

// A view driven frame by frame with real SDL events pushed to its queue; lines typed into the
// console as a user types them.
class ConsoleFrameTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        ENGNwlclear();
        ENGNbnclear();
    }
    void TearDown() override {
        ViewTest::TearDown();
        ENGNwlclear();
        ENGNbnclear();
    }
    // Text as SDL hands typed characters over, at most 31 bytes an event.
    static void pushText(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); i += 31) {
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::snprintf(event.text.text, sizeof event.text.text, "%s",
                          text.substr(i, 31).c_str());
            SDL_PushEvent(&event);
        }
    }
    static void pushKey(Uint32 type, SDL_Keycode code, SDL_Scancode scancode,
                        Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void pushReturn() {
        pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
        pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
    }
    // A line typed into the console's input line after a click on it, then Return.
    static void typeLine(const std::string& text) {
        ASSERT_TRUE(clickItem("Command Console", "##input"));
        pushText(text);
        eventFrames(1);
        pushReturn();
        eventFrames(3);
    }
    // A started view over an engine without the model of a test before (the engine outlives the
    // views), with the demo's file in the working directory.
    void startWithTheDemoFile() {
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                                   "demo.dat");
        start();
        frames(3);
        TempDir::write("clear.dat", "reset\nyes\n");
        gui().view->Console()->LoadFileIntoZYFON("clear.dat");
        frames(2);
    }
    // Whether a window pixel lies on a window of the UI rather than on the canvas.
    static bool onSomeWindow(ImVec2 at) {
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && !window->Hidden && window->Rect().Contains(at)) return true;
        }
        return false;
    }
};

// "+WL" is current; the pointer comes onto the menu bar, the palette, "Shortcuts" and the
// console in the same frame as a press there (a quick hand): no well is put under a window, and
// the engine, asked through typed commands, holds none. A press on the bare canvas the same way
// adds one, which the engine holds after its dialog's "OK".
TEST_F(ConsoleFrameTest, NoToolActsOnAPressOverAWindowOrTheMenuBar) {
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    start(settings);
    frames(3);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("+WL"));
    gui().view->InputToolkit()->GetCurrentTool()->ShowOptions() = false;
    frames(3);
    const ImVec2 canvas(200, 600);
    ASSERT_FALSE(onSomeWindow(canvas));
    std::vector<std::pair<std::string, ImVec2>> targets;
    const ImGuiWindow* bar = shownWindow("##MainMenuBar");
    ASSERT_NE(bar, nullptr);
    targets.emplace_back("menu bar", ImVec2(bar->Rect().Max.x - 20.0f, bar->Rect().GetCenter().y));
    for (const std::string& name : {gui().view->InputToolkit()->Name(), std::string("Shortcuts"),
                                    std::string("Command Console")}) {
        const ImGuiWindow* window = shownWindow(name.c_str());
        ASSERT_NE(window, nullptr) << name;
        targets.emplace_back(name, ImVec2(window->Pos.x + 0.5f * window->Size.x,
                                          window->Pos.y + 0.5f * ImGui::GetFrameHeight()));
    }
    const auto quickPress = [](ImVec2 from, ImVec2 at) {
        mouseFrames(SDL_MOUSEMOTION, from, 3);
        pushMouse(SDL_MOUSEMOTION, at);
        pushMouse(SDL_MOUSEBUTTONDOWN, at);
        pushMouse(SDL_MOUSEBUTTONUP, at);
        eventFrames(3);
    };
    for (const auto& [name, at] : targets) {
        SCOPED_TRACE(name);
        quickPress(canvas, at);
        EXPECT_EQ(gui().arrays->Wells().HeadWells().all.count, 0);
    }
    typeLine("check");
    typeLine("summary");
    typeLine("return");
    EXPECT_FALSE(consoleHas(" WELL SUMMARY"));

    quickPress(ImVec2(canvas.x + 40.0f, canvas.y), canvas);
    EXPECT_EQ(gui().arrays->Wells().HeadWells().all.count, 1);
    eventFrames(3);
    ASSERT_TRUE(clickItem("Head-Specified Well", "OK"));
    eventFrames(2);
    typeLine("check");
    typeLine("summary");
    typeLine("return");
    EXPECT_TRUE(consoleHas(" TOTAL NUMBER OF WELLS               :     1"));
}

// "Ctrl" with "=" and "-" zooms the map in and out while the console's input line has the
// keyboard; the "=" and "-" that come with the keys as text do not reach the line.
TEST_F(ConsoleFrameTest, CtrlEqualsAndMinusZoomWithoutTypingIntoTheConsole) {
    start();
    frames(3);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
    const float before = y2 - y1;
    ASSERT_TRUE(clickItem("Command Console", "##input"));
    pushText("chec");
    eventFrames(2);
    // Each a quick tap: Ctrl, the key and its text, and both let go, between two frames.
    for (const auto& [code, scancode, text] : {std::tuple{SDLK_EQUALS, SDL_SCANCODE_EQUALS, "="},
                                               std::tuple{SDLK_MINUS, SDL_SCANCODE_MINUS, "-"}}) {
        pushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
        pushKey(SDL_KEYDOWN, code, scancode, KMOD_LCTRL);
        pushText(text);
        pushKey(SDL_KEYUP, code, scancode, KMOD_LCTRL);
        pushKey(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
        eventFrames(2);
    }
    pushText("k");
    eventFrames(1);
    pushReturn();
    eventFrames(3);
    // The typed line, as the console shows it: exactly what was typed.
    std::vector<std::string> typed;
    for (const std::string& line : consoleLines()) {
        if (line.rfind("chec", 0) == 0) typed.push_back(line);
    }
    EXPECT_THAT(typed, ::testing::ElementsAre("check"));
    g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
    // In by 6 percent, then out by 6 percent of that.
    EXPECT_NEAR((y2 - y1) / before, 0.94 * 1.06, 1e-4);
}

// "solve" typed while the engine loads a model with "switch" (its keys wait in SDL's queue while
// the load runs, and the load's solve draws progress frames that take them): every character
// reaches the input line, and the line runs after the load.
TEST_F(ConsoleFrameTest, ALineTypedWhileALoadRunsKeepsEveryCharacter) {
    startWithTheDemoFile();
    ASSERT_TRUE(clickItem("Command Console", "##input"));
    pushText("switch demo.dat");
    eventFrames(1);
    pushReturn();
    eventFrames(1);
    // The load runs in the next frame's update, while the keys typed meanwhile wait.
    pushText("solve");
    pushReturn();
    gui().view->Renderer().drawFrame();
    eventFrames(5);
    const std::vector<std::string> lines = consoleLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "solve"), 2);
    // The typed solve, after the file's, solved the model.
    const auto typed = std::find(std::find(lines.begin(), lines.end(), "solve") + 1, lines.end(),
                                 std::string("solve"));
    EXPECT_NE(std::find(typed, lines.end(), "SOLVING      5 EQUATIONS"), lines.end());
    EXPECT_FALSE(consoleHas("ILLEGAL COMMAND"));
}

// A line typed while the start-up file "Initaem.dat" runs (its solve draws progress frames that
// take the keys; the initialise pass reads no typed line): the line runs after the start-up, in a
// run of its own.
TEST_F(ConsoleFrameTest, ALineTypedWhileTheStartUpFileRunsRunsAfterIt) {
    std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                               "demo.dat");
    // The start-up file is read in the SWITCH menu: its "return" goes on at the main menu.
    TempDir::write("Initaem.dat", "return\nswitch demo.dat\nsolve\n");
    start();
    // The line as the console takes it when Return is pressed in a frame of the solve.
    bool typed = false;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        if (!typed && gui().view->IsInitializing()) {
            gui().view->Console()->EnterLine("check");
            typed = true;
        }
    };
    frames(1);
    ASSERT_TRUE(typed);
    frames(5);
    // The start-up file solved the demo; the typed line's menu header shows (a file's do not).
    EXPECT_TRUE(consoleHas("SOLVING      5 EQUATIONS"));
    EXPECT_TRUE(consoleHas("Module=CHECK"));
}

// A model opened through the Project menu while a typed command runs (its progress frames draw
// the menus and the file dialog): the engine reads the file once the command is done, from its
// main menu, and the window follows the file.
TEST_F(ConsoleFrameTest, AModelOpenedWhileACommandRunsOpensWhenItIsDone) {
    startWithTheDemoFile();
    TempDir::write("other.dat", "aquifer\nperm 10\nthic 20\nbase -5\nreturn\n");
    gui().view->Console()->EnterLine("switch demo.dat");
    frames(3);
    bool opened = false;
    bool solvedFirst = false;
    sre::SDLRenderer& renderer = gui().view->Renderer();
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        if (!opened && gui().view->Console()->IsEngineBusy()) {
            // What the file dialog's "OK" leaves for the frame updates.
            gui().view->OpenModelFile("other.dat");
            opened = true;
            solvedFirst = !consoleHas("switch other.dat");
        }
    };
    gui().view->Console()->EnterLine("solve");
    frames(6);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(solvedFirst);
    EXPECT_TRUE(consoleHas("SOLVING      5 EQUATIONS"));
    EXPECT_TRUE(consoleHas("other.dat"));
    for (const char* line : {"check", "base 0 0", "return"}) {
        gui().view->Console()->EnterLine(line);
        frames(2);
    }
    EXPECT_TRUE(consoleHas("X,Y,BASE ELEV.   0.00000E+00  0.00000E+00 -5.00000E+00"));
}

// Two lines typed while a typed "grid" runs (its progress frames take the keys): the keys come in
// frames of their own, as a hand types them while the rows are computed, or all in one frame, as
// when the work drew no frame for a while. Both lines run after the grid, in the order typed:
// none is lost, and no two become one.
TEST_F(ConsoleFrameTest, LinesTypedWhileACommandRunsRunInTheirOrder) {
    startWithTheDemoFile();
    typeLine("switch demo.dat");
    typeLine("window -3000 -2000 3000 2000");
    sre::SDLRenderer& renderer = gui().view->Renderer();
    const std::function<void(float)> update = renderer.updateHandler;
    const std::vector<std::function<void()>> keys = {
        [] { pushText("check"); }, [] { pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN); },
        [] { pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN); },
        [] { pushText("head 310 0"); }, [] { pushReturn(); }};
    for (const bool oneFrame : {false, true}) {
        SCOPED_TRACE(oneFrame ? "in one frame" : "in frames of their own");
        // While the grid runs, the keys go to SDL's queue, the next group once the frames of the
        // run have taken the one before.
        std::size_t next = 0;
        renderer.updateHandler = [&](float dt) {
            update(dt);
            if (!gui().view->Console()->IsEngineBusy() || next == keys.size()) return;
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
                return;
            do {
                keys[next++]();
            } while (oneFrame && next < keys.size());
        };
        const std::size_t before = consoleLines().size();
        typeLine("grid 40");
        renderer.updateHandler = update;
        ASSERT_EQ(next, keys.size());
        eventFrames(5);
        std::vector<std::string> lines = consoleLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        const auto check = std::find(lines.begin(), lines.end(), "check");
        const auto head = std::find(check, lines.end(), "head 310 0");
        EXPECT_NE(head, lines.end());
        EXPECT_EQ(std::count_if(head, lines.end(),
                                [](const std::string& line) {
                                    return line.rfind("  1  3.10000E+02  0.00000E+00", 0) == 0;
                                }),
                  1);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("ILLEGAL COMMAND") != std::string::npos;
                                }),
                  0);
        typeLine("return");
    }
}

// A polygon edited with "P" in frames drawn while a command really runs (the progress frames of
// the engine's work, without the "Please Wait" popup, take the drag): the edit is held back while
// the command runs and reaches the engine once it is done. Typed check commands then list the
// engine's polygon as the map holds it.
TEST_F(ConsoleFrameTest, AnEditMadeWhileACommandRunsReachesTheEngineWhenItIsDone) {
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    start(settings);
    frames(2);
    float x1 = -1000, y1 = -750, x2 = 1000, y2 = 750;
    ESETGUIWINDOW(&x1, &y1, &x2, &y2);
    frames(2);
    g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
    upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    const auto pixel = [this](Point z) {
        return ImVec2(float((z.real() - wx1_) / upp_), float((wy2_ - z.imag()) / upp_));
    };
    TempDir::write("start.dat", kPolygonModel);
    gui().view->Console()->LoadFileIntoZYFON("start.dat");
    frames(3);
    ASSERT_EQ(gui().arrays->Polygons().NumPolygons(), 1);
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("P"));
    frames(2);
    const ImVec2 side = pixel({-350, -400});
    const ImVec2 outward = pixel({-350, -560});
    ASSERT_FALSE(onSomeWindow(side));
    ASSERT_FALSE(onSomeWindow(outward));
    mouseFrames(SDL_MOUSEMOTION, side, 2);

    // A command runs; its progress steps draw frames, which take the drag.
    ZyfonConsole& console = *gui().view->Console();
    console.insideEngine = true;
    pushMouse(SDL_MOUSEBUTTONDOWN, side);
    for (int i = 1; i <= 4; ++i) {
        pushMouse(SDL_MOUSEMOTION, ImVec2(side.x, side.y + (outward.y - side.y) * i / 4.0f),
                  SDL_BUTTON_LEFT, true);
    }
    pushMouse(SDL_MOUSEBUTTONUP, outward);
    for (int i = 0; i < 3; ++i) EYIELDTONOTIFIER();
    ASSERT_EQ(gui().arrays->Polygons().GetPolygon(0)->GetNumNodes(), 5);
    EXPECT_FALSE(gui().view->Values()->Changed());
    console.insideEngine = false;
    // The command is done: the next frame pushes the edit.
    frames(2);

    for (const char* line : {"check", "polygon", "polygon 1", "return", "return"}) {
        typeLine(line);
    }
    const std::regex head(R"(POLYGON NUMBER:\s+1 WITH\s+(\d+) NODES)");
    std::smatch m;
    std::string listed;
    for (const std::string& line : consoleLines()) {
        if (std::regex_search(line, m, head)) listed = m[1];
    }
    EXPECT_EQ(listed, "5");
}

// A message raised outside the handling of any event (a start-up basemap that is not an image):
// the frame loop, given no event at all, shows it in the next frames.
TEST_F(ConsoleFrameTest, AMessageRaisedOutsideAnEventShowsWithoutAnyInput) {
    TempDir::write("notanimage.png", "not an image\n");
    Settings settings = testSettings();
    settings.basemapFile = "notanimage.png";
    start(settings);
    sre::SDLRenderer& renderer = gui().view->Renderer();
    bool shown = false;
    renderer.renderHandler = [&, render = renderer.renderHandler] {
        render();
        if (shownWindow("Error") != nullptr) {
            shown = true;
            renderer.stopEventLoop();
        }
    };
    // Without the message drawn, the loop ends after a few seconds all the same.
    bool timedOut = false;
    renderer.otherEventHandler = [&](SDL_Event& event) {
        if (event.type != SDL_USEREVENT) return;
        timedOut = true;
        renderer.stopEventLoop();
    };
    const SDL_TimerID timer = SDL_AddTimer(
        3000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
            return 0;
        },
        nullptr);
    gui().view->Run();
    SDL_RemoveTimer(timer);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(timedOut);
}

class HiddenPlaybackTest : public ViewTest {};

// The program played hidden from "settings.json": a recording that ends without stopping the
// program ends it with exit code 1 and a message on standard error; one that types "stop" ends it
// with 0 and no message.
TEST_F(HiddenPlaybackTest, ARecordingThatDoesNotStopTheProgramEndsItWithExitCodeOne) {
    struct Case {
        bool typesStop;
        int exitCode;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.typesStop ? "stop typed" : "no stop");
        Typing typing;
        typing.line("check").wait(10);
        if (c.typesStop) typing.line("return").line("stop").wait(20);
        TempDir::write("events.txt", typing.file());
        TempDir::write("settings.json", R"({"hidden": true, "play events file": "events.txt"})");
        const std::string program = std::string(ZYFON_BINARY_DIR) + "/zyfon";
        const int status =
            std::system(("timeout -s KILL 60 " + program + " > out.txt 2> err.txt").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << TempDir::read("out.txt");
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << TempDir::read("err.txt");
        EXPECT_EQ(TempDir::read("err.txt").find("has ended but the program has not stopped") !=
                      std::string::npos,
                  !c.typesStop)
            << TempDir::read("err.txt");
    }
}

// A message no recorded click answers (the start-up basemap is no image) is still up when the
// recording ends: no one can answer it, and the program ends all the same, with exit code 1 and
// the message on standard error.
TEST_F(HiddenPlaybackTest, ARecordingThatEndsUnderAMessageEndsTheProgram) {
    TempDir::write("notanimage.png", "not an image\n");
    Typing typing;
    typing.wait(10);
    TempDir::write("events.txt", typing.file());
    TempDir::write("settings.json", R"({"hidden": true, "play events file": "events.txt",)"
                                    R"( "basemap file": "notanimage.png"})");
    const std::string program = std::string(ZYFON_BINARY_DIR) + "/zyfon";
    const int status =
        std::system(("timeout -s KILL 60 " + program + " > out.txt 2> err.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "still running after 60 s";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(TempDir::read("err.txt").find("has ended but the program has not stopped"),
              std::string::npos)
        << TempDir::read("err.txt");
}

}  // namespace
}  // namespace aem::test
