// The console's wait for a typed line is the program's idle state, not a busy engine. Played
// sessions type a command into the console first, so that the engine waits for the next line,
// and then work elsewhere: edits on the canvas, the "Shortcuts" buttons, the tools of the Results
// palette; the engine's state is read back through typed check commands and compared with the map
// and with the headless driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "gui/ArrayContainer.h"
#include "gui/CurvilinearGeometry.h"
#include "gui/CurvilinearString.h"
#include "gui/Polygons.h"
#include "played_session.h"

namespace aem::test {
namespace {

using Point = std::complex<double>;

// The world window of the sessions: in a window of 1200 by 900 pixels it fits exactly, 5/3
// units a pixel.
constexpr const char* kWindowLine = "window -1000 -750 1000 750";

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
        const SDL_TimerID guard = SDL_AddTimer(
            kSessionLimitMs,
            [](Uint32, void*) -> Uint32 {
                std::fputs("The played session has not ended within its time limit.\n", stderr);
                std::abort();
            },
            nullptr);
        const int exitCode = PlayedSessionTest::playSession(typing);
        SDL_RemoveTimer(guard);
        return exitCode;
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
        for (int i = 0; i < g_arrays->NumPolygons(); ++i) {
            const Polygon_c* polygon = g_arrays->GetPolygon(i);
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

// The issue's done-when: a command typed first leaves the engine waiting for the next line in
// its CHECK menu; then a "P" drag on a side inserts a node, a "P" drag moves a node, and "+P"
// draws a new triangle. Typed check commands list the engine's polygons afterwards: the engine
// holds the map's polygons, node for node.
TEST_F(ConsoleWaitSessionTest, PolygonEditsAfterATypedCommandReachTheEngine) {
    TempDir::write("start.dat", kPolygonModel);
    startProbe(kWindowLine);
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
    typing.line(kWindowLine).line("switch start.dat").wait(5);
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

    ASSERT_EQ(g_arrays->NumPolygons(), 2);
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

// The issue's "S" case: a string of one curvilinear element with a head point on it, loaded by a
// typed "switch"; "S" chosen and "solve" typed, so that the engine waits for the next line; then
// a node of the element dragged with "S", and "solve" and a head typed. The head the window's
// engine gives is the one the headless driver gives for the model the map holds (its script).
TEST_F(ConsoleWaitSessionTest, AStringNodeDraggedAfterATypedCommandIsSolvedWhereTheMapHasIt) {
    startProbe(kWindowLine);
    TempDir::write("base.dat", "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\n"
                               "reference\n800 600 30\nreturn\ngiven\nunif 0.5 0\nreturn\n");
    g_view->Console()->LoadFileIntoZYFON("base.dat");
    frames(2);
    chooseTool("+S");
    closeOptions("Add Curvilinear Element Options");
    const Point node1(-400, 0), anchor(-150, 150), node2(100, 0), dragged(-20, -260);
    for (Point z : {node1, anchor, node2}) {
        const auto at = canvasPoint(z);
        ViewTest::clickAt(ImVec2(float(at.first), float(at.second)));
    }
    ASSERT_EQ(g_arrays->NumCurviStrings(), 1);
    chooseTool("+SD");
    closeOptions("Add String Data Points (SDs)");
    const auto handle = canvasPoint(g_arrays->GetCurviString(0)->GetElement(0)->HandlePoint());
    ViewTest::clickAt(ImVec2(float(handle.first), float(handle.second)));
    ASSERT_TRUE(typeInto("Head-Specified String Data", "Head", "27.5"));
    ASSERT_TRUE(clickItem("Head-Specified String Data", "OK"));
    frames(3);
    ASSERT_TRUE(g_arrays->WriteModelFile("written.dat").ok);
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
    typing.line(kWindowLine).line("switch start.dat").wait(5);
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

    ASSERT_EQ(g_arrays->NumCurviStrings(), 1);
    const CurviElement_c* element = g_arrays->GetCurviString(0)->GetElement(0);
    // The drag moved the node (the tool keeps the element's arc valid on its way).
    EXPECT_GT(std::abs(element->GetNode2() - node2), 100.0) << element->GetNode2();
    const std::string window = lastHeadValue(consoleLines());
    ASSERT_FALSE(window.empty());

    ASSERT_TRUE(g_arrays->WriteModelFile("map.dat").ok);
    TempDir::write("input.txt", "switch map.dat\nsolve\ncheck\nhead -100 -100\nreturn\n");
    const std::string driver = std::string(ZYFON_BINARY_DIR) + "/zyfon-batch";
    ASSERT_EQ(std::system((driver + " < input.txt > batch.txt 2>&1").c_str()), 0);
    EXPECT_EQ(window, lastHeadValue(fileLines("batch.txt")));
}

// The demo model, in the working directory, and the world window of the issue's sessions with
// it.
constexpr const char* kDemoWindowLine = "window -3000 -2000 3000 2000";

class DemoSessionTest : public ConsoleWaitSessionTest {
  protected:
    // The probe over an engine without the demo of a session before (the engine outlives the
    // views).
    void startDemoProbe() {
        startProbe(kDemoWindowLine);
        TempDir::write("clear.dat", "reset\nyes\n");
        g_view->Console()->LoadFileIntoZYFON("clear.dat");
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
        const std::string palette = g_view->ResultsToolkit()->Name();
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
        for (const std::string& line : consoleLines()) count += line.find(part) != std::string::npos;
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
        delete g_view;
        g_view = nullptr;
        emptyEngine();
    }
}

// The issue's crash: the demo loaded, a pathline traced with "TR", "head 0 100" typed (the engine
// waits in TRACE for the next line), then the solve or grid of "Shortcuts" or of the Solve
// dialog. The command runs, the program goes on, and "TR" traces again afterwards.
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
        g_view->ToResultsMode();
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
        delete g_view;
        g_view = nullptr;
        emptyEngine();
    }
}

// The demo solved and shown in Results mode while the engine waits for the next typed line: the
// frame captured then shows the river's line sinks and the well, where the engine's layouts put
// them, and nothing away from them.
TEST_F(DemoSessionTest, ResultsModeDrawsTheLayoutsWhileTheEngineWaitsForALine) {
    startDemoProbe();
    g_view->ToResultsMode();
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
    EXPECT_TRUE(g_view->IsResultsMode());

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

}  // namespace
}  // namespace aem::test
