// The view's modes and tool palettes in a started window: the window titles, the switch to
// Results mode when the engine has solved, F1 and F2, the palette protocol, the routing of
// canvas clicks to the current tool and the engine's requests for its point, the zoom tool, and
// the seven tools that drag an object (their press, moves and release, a lost release, a lost
// focus).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <imgui_internal.h>
#include "engine/bridge/callbacks.h"
#include "engine/trace/trace_record.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/elements/well/well_objects.h"
#include "gui/reference/reference_objects.h"
#include "gui/tools/general_tools.h"
#include "gui/tools/tool.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> paletteLabels(const Toolkit_c& toolkit) {
    std::vector<std::string> labels;
    for (const Tool_c* tool : toolkit.Tools()) labels.push_back(tool->Label());
    return labels;
}

// The canvas's world window and the world point under a window pixel, worked out from the
// window's corners: pixels run right and down from the top left corner.
struct CanvasWindow {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 0, height = 0;

    static CanvasWindow now() {
        CanvasWindow w;
        g_graphicsWindow->Coordinates().GetWindow(w.x1, w.y1, w.x2, w.y2);
        w.width = gui().view->WindowSize().x;
        w.height = gui().view->WindowSize().y;
        return w;
    }
    double unitsPerPixel() const { return (double(y2) - y1) / height; }
    std::complex<double> worldAt(int px, int py) const {
        return {x1 + px * (double(x2) - x1) / width, y2 - py * (double(y2) - y1) / height};
    }
    ImVec2 pixelOf(std::complex<double> z) const {
        return ImVec2(float((z.real() - x1) / unitsPerPixel()),
                      float((y2 - z.imag()) / unitsPerPixel()));
    }
};

class PaletteTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        start();
        frames(2);
    }
    static void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        gui().view->KeyEvent(event);
    }
    // A mouse event on the canvas through SDL's queue and a frame after it. The tests close the
    // windows first, so that no window lies under the pointer.
    static void canvasMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                            bool leftHeld = false) {
        mouseFrames(type, ImVec2(float(x), float(y)), 1, button, leftHeld);
    }
    // A point inside the first item of a window, found from the UI's state of the window.
    static ImVec2 firstItemOf(const char* window) {
        const ImGuiWindow* w = ImGui::FindWindowByName(window);
        EXPECT_NE(w, nullptr) << window;
        if (w == nullptr) return ImVec2(0, 0);
        return ImVec2(w->ContentRegionRect.Min.x + 6.0f, w->ContentRegionRect.Min.y + 6.0f);
    }
    static void copyDemo() {
        std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                                   "demo.dat");
    }
};

TEST_F(PaletteTest, TheViewStartsInInputModeWithBothPalettesInButtonOrder) {
    EXPECT_TRUE(gui().view->IsInputMode());
    EXPECT_FALSE(gui().view->IsResultsMode());
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- New File");
    EXPECT_TRUE(gui().view->ShowsInputTools());
    EXPECT_FALSE(gui().view->ShowsResultsTools());
    EXPECT_EQ(gui().view->GetToolkit(), gui().view->InputToolkit());
    EXPECT_THAT(paletteLabels(*gui().view->InputToolkit()),
                ElementsAre("+AQ", "AQ", "+RF", "RF", "+WL", "WL", "+P", "P", "+AT", "AT", "+VA",
                            "VA", "+S", "S", "+SD", "SD", "Z", "E"));
    EXPECT_THAT(paletteLabels(*gui().view->ResultsToolkit()),
                ElementsAre("CR", "##8", "TR", "##9", "Z", "##10"));
    EXPECT_FALSE(gui().view->InputToolkit()->HasCurrentTool());
    EXPECT_FALSE(gui().view->ResultsToolkit()->HasCurrentTool());
}

// Loading a model whose script solves it switches to Results mode; the title names the file
// without its folder.
TEST_F(PaletteTest, ASolvedModelSwitchesToResultsMode) {
    std::filesystem::create_directory("models");
    std::filesystem::copy_file(std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/demo.dat",
                               "models/demo.dat");
    gui().view->OpenModelFile("models/demo.dat");
    frames(2);
    EXPECT_TRUE(gui().view->IsResultsMode());
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Results Mode) -- demo.dat");
    EXPECT_TRUE(gui().view->ShowsResultsTools());
    EXPECT_FALSE(gui().view->ShowsInputTools());
    EXPECT_EQ(gui().view->GetToolkit(), gui().view->ResultsToolkit());
}

TEST_F(PaletteTest, WithoutAutoToggleASolveLeavesInputMode) {
    copyDemo();
    delete gui().view;
    Settings settings = testSettings();
    settings.autoToggleResultsMode = false;
    start(settings);
    frames(2);
    gui().view->OpenModelFile("demo.dat");
    frames(2);
    EXPECT_TRUE(gui().view->IsInputMode());
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Input Mode) -- demo.dat");
}

TEST_F(PaletteTest, FunctionKeysSwitchModesAndShowOrHideThePalettes) {
    // F1 in Input mode hides and shows the Input palette; the mode stays.
    key(SDLK_F1);
    EXPECT_TRUE(gui().view->IsInputMode());
    EXPECT_FALSE(gui().view->ShowsInputTools());
    key(SDLK_F1);
    EXPECT_TRUE(gui().view->ShowsInputTools());
    // F2 switches to Results mode and drops the Input palette's tool.
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("Z"));
    key(SDLK_F2);
    EXPECT_TRUE(gui().view->IsResultsMode());
    EXPECT_EQ(gui().view->WindowTitle(), "ZYFON (Results Mode) -- New File");
    EXPECT_FALSE(gui().view->InputToolkit()->HasCurrentTool());
    EXPECT_TRUE(gui().view->ShowsResultsTools());
    EXPECT_FALSE(gui().view->ShowsInputTools());
    key(SDLK_F2);
    EXPECT_TRUE(gui().view->IsResultsMode());
    EXPECT_FALSE(gui().view->ShowsResultsTools());
    key(SDLK_F1);
    EXPECT_TRUE(gui().view->IsInputMode());
    EXPECT_TRUE(gui().view->ShowsInputTools());
    EXPECT_FALSE(gui().view->ShowsResultsTools());
}

// A tool that may refuse the focus, counting what the palette asks of it.
class CountingTool : public Tool_c {
  public:
    CountingTool(const char* label, Toolkit_c* toolkit, bool accepts)
        : Tool_c(label, "none", toolkit), accepts_(accepts) {}
    bool GainCurToolFocus() override {
        ++gained;
        return accepts_;
    }
    bool LoseCurToolFocus() override {
        ++lost;
        return true;
    }
    bool MouseDown(float, float) override { return true; }
    bool MouseMoved(float, float, bool) override { return true; }
    bool MouseUp(float, float) override { return true; }
    int gained = 0;
    int lost = 0;

  private:
    bool accepts_;
};

TEST_F(PaletteTest, APaletteHasAtMostOneCurrentToolAndARefusingToolLeavesNone) {
    Toolkit_c palette("A palette name longer than sixty-four characters is cut at sixty-four.", {});
    EXPECT_EQ(palette.Name().size(), 64u);
    CountingTool first("one", &palette, true);
    CountingTool refusing("two", &palette, false);
    CountingTool twin("one", &palette, true);
    EXPECT_FALSE(palette.SelectToolByLabel("three"));
    EXPECT_FALSE(palette.HasCurrentTool());
    // Of two tools with one label the last is taken.
    EXPECT_TRUE(palette.SelectToolByLabel("one"));
    EXPECT_EQ(palette.GetCurrentTool(), &twin);
    EXPECT_EQ(first.gained, 0);
    // A refusal is still a match; the tool that was current has lost the focus all the same.
    EXPECT_TRUE(palette.SelectToolByLabel("two"));
    EXPECT_EQ(refusing.gained, 1);
    EXPECT_EQ(twin.lost, 1);
    EXPECT_FALSE(palette.HasCurrentTool());
    // Without a current tool the events and the point requests come back empty.
    EXPECT_FALSE(palette.MouseDown(1, 2));
    EXPECT_FALSE(palette.HasCoordinate());
    EXPECT_FALSE(palette.SetHasCoordinate(false));
}

// A click on the button of a tool makes it current; a second click on it leaves the palette
// without a current tool. The button is found from the UI's state of the palette window.
TEST_F(PaletteTest, AButtonClickSelectsTheToolAndASecondClickDeselectsIt) {
    key(SDLK_F2);
    frames(3);
    const ImVec2 crossButton = firstItemOf("Result");
    clickAt(crossButton);
    ASSERT_TRUE(gui().view->ResultsToolkit()->HasCurrentTool());
    EXPECT_EQ(gui().view->ResultsToolkit()->GetCurrentTool()->Label(), "CR");
    // The second click comes after the double-click time, as a user's second click would: a
    // double click is no second click of the button.
    waitOutDoubleClick();
    clickAt(crossButton);
    EXPECT_FALSE(gui().view->ResultsToolkit()->HasCurrentTool());
}

// The cross tool keeps the clicked world point for the engine, which asks for it through the
// bridge; the engine's pick tolerance is 7 pixels in world units.
TEST_F(PaletteTest, TheCrossToolGivesTheEngineTheClickedWorldPoint) {
    key(SDLK_F2);
    ASSERT_TRUE(gui().view->ResultsToolkit()->SelectToolByLabel("CR"));
    gui().view->CloseAllWindows();
    frames(2);
    const CanvasWindow window = CanvasWindow::now();
    EXPECT_EQ(EGETGUITOOLPOINT(), 0);
    canvasMouse(SDL_MOUSEBUTTONDOWN, 300, 200);
    canvasMouse(SDL_MOUSEBUTTONUP, 300, 200);
    EXPECT_EQ(EGETGUITOOLPOINT(), 1);
    float xy[2] = {0, 0};
    EGETGUICURSOR(xy);
    const std::complex<double> expected = window.worldAt(300, 200);
    const double pixel = window.unitsPerPixel();
    EXPECT_NEAR(xy[0], expected.real(), pixel);
    EXPECT_NEAR(xy[1], expected.imag(), pixel);
    EXPECT_NEAR(EGETGUIPIXELTOLERANCE(), 7.0 * pixel, 1e-4 * pixel);
    ERESETGUITOOL();
    EXPECT_EQ(EGETGUITOOLPOINT(), 0);
    // Deselecting the tool forgets the point.
    canvasMouse(SDL_MOUSEBUTTONDOWN, 310, 210);
    gui().view->ResultsToolkit()->ClearCurrentTool();
    EXPECT_EQ(EGETGUITOOLPOINT(), 0);
    canvasMouse(SDL_MOUSEBUTTONUP, 310, 210);
}

// With the TRACE cursor off the cross tool refuses the focus with its message and no tool is
// current. (Inside the frame render the message is queued without waiting.)
TEST_F(PaletteTest, TheCrossToolRefusesWhileTheTraceCursorIsOff) {
    key(SDLK_F2);
    zyfon::QvTr.cursoron = zyfon::kFalse;
    g_graphicsWindow->SetInRender(true);
    EXPECT_TRUE(gui().view->ResultsToolkit()->SelectToolByLabel("CR"));
    g_graphicsWindow->SetInRender(false);
    zyfon::QvTr.cursoron = zyfon::kTrue;
    EXPECT_FALSE(gui().view->ResultsToolkit()->HasCurrentTool());
    EXPECT_THAT(gui().view->PendingMessageNames(), ElementsAre("Error"));
}

// Dragging with the zoom tool moves the map with the pointer: the world point under the press
// stays under the pointer.
TEST_F(PaletteTest, DraggingWithTheZoomToolPansTheMap) {
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("Z"));
    gui().view->InputToolkit()->GetCurrentTool()->ShowOptions() = false;
    gui().view->CloseAllWindows();
    frames(2);
    const CanvasWindow before = CanvasWindow::now();
    const std::complex<double> grabbed = before.worldAt(400, 300);
    canvasMouse(SDL_MOUSEMOTION, 400, 300);
    canvasMouse(SDL_MOUSEBUTTONDOWN, 400, 300);
    canvasMouse(SDL_MOUSEMOTION, 450, 320, SDL_BUTTON_LEFT, true);
    canvasMouse(SDL_MOUSEBUTTONUP, 450, 320);
    frames(1);
    const CanvasWindow after = CanvasWindow::now();
    const std::complex<double> underPointer = after.worldAt(450, 320);
    const double pixel = before.unitsPerPixel();
    EXPECT_NEAR(underPointer.real(), grabbed.real(), pixel);
    EXPECT_NEAR(underPointer.imag(), grabbed.imag(), pixel);
    EXPECT_NEAR(after.x2 - after.x1, before.x2 - before.x1, pixel);
}

// Holding the "Zoom" window's "-" zooms out one wheel step every third frame.
TEST_F(PaletteTest, HoldingTheZoomOutButtonZoomsOneStepEveryThirdFrame) {
    ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel("Z"));
    // The console, drawn over the middle of the window, closes.
    gui().view->ToggleConsole();
    frames(3);
    const CanvasWindow before = CanvasWindow::now();
    const ImVec2 minus = firstItemOf("Zoom");
    pushMouse(SDL_MOUSEMOTION, minus);
    eventFrames(2);
    pushMouse(SDL_MOUSEBUTTONDOWN, minus);
    eventFrames(30);
    pushMouse(SDL_MOUSEBUTTONUP, minus);
    eventFrames(2);
    const CanvasWindow after = CanvasWindow::now();
    const double steps =
        std::log((double(after.y2) - after.y1) / (double(before.y2) - before.y1)) / std::log(1.06);
    EXPECT_NEAR(steps, 10.0, 1e-3);
}

// A click with "TR" in plan view starts a trace at the clicked point with the elevation of its
// "Trace Elevation" window.
TEST_F(PaletteTest, TheTraceToolSendsTraceWithItsElevation) {
    copyDemo();
    gui().view->OpenModelFile("demo.dat");
    gui().view->StoreZYFONCommand("window -3500 -2000 3500 2000");
    frames(3);
    ASSERT_TRUE(gui().view->IsResultsMode());
    ASSERT_TRUE(gui().view->ResultsToolkit()->SelectToolByLabel("TR"));
    auto* trace = dynamic_cast<TraceTool_c*>(gui().view->ResultsToolkit()->GetCurrentTool());
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->ShowOptions());
    trace->SetElevation(12.5f);
    trace->ShowOptions() = false;
    gui().view->CloseAllWindows();
    frames(2);
    const CanvasWindow window = CanvasWindow::now();
    canvasMouse(SDL_MOUSEBUTTONDOWN, 250, 250);
    canvasMouse(SDL_MOUSEBUTTONUP, 250, 250);
    frames(3);
    const std::vector<std::string> lines = consoleLines();
    const auto sent = std::find(lines.begin(), lines.end(), "trace 12.5");
    ASSERT_NE(sent, lines.end());
    // The pathline's start, as the engine reports it: the clicked point at the elevation.
    const auto start = std::find_if(sent, lines.end(), [](const std::string& line) {
        return line.find(" X,Y,Z ") != std::string::npos;
    });
    ASSERT_NE(start, lines.end());
    std::istringstream numbers(start->substr(start->find(':') + 1));
    double x = 0, y = 0, z = 0;
    numbers >> x >> y >> z;
    const std::complex<double> clicked = window.worldAt(250, 250);
    EXPECT_NEAR(x, clicked.real(), window.unitsPerPixel());
    EXPECT_NEAR(y, clicked.imag(), window.unitsPerPixel());
    EXPECT_EQ(z, 12.5);
}

// The tools that drag what a press picks: each in a view over a model typed into the engine,
// driven by the mouse's events as a hand gives them, the engine's place of the dragged object read
// back through its console.
using Point = std::complex<double>;

struct DragCase {
    const char* tool;
    std::vector<std::string> model;  // typed lines that build the object
    Point (*place)();                // the object's place in the view's model
    std::vector<Point> (*path)();    // the moves with the button held; the last is the drop
    std::vector<std::string> query;  // typed lines that list the object's place in the engine
    const char* header;              // the place is on the line after the one holding this
    int field;                       // x is this word of that line, y the next
    const char* file = nullptr;      // the listing goes to this file, not to the console
};

const std::vector<std::string> kSquare = {"polygon",   "input P1",   "-1000 -1000", "1000 -1000",
                                          "1000 1000", "-1000 1000", "return"};

std::vector<std::string> onSquare(std::initializer_list<std::string> lines) {
    std::vector<std::string> model = kSquare;
    model.insert(model.end(), lines);
    return model;
}

// No object lies near this point in any case's model.
constexpr Point kEmptyGround{1800, -1500};

const DragCase kDragCases[] = {
    {"WL",
     {"well", "head", "-1000 0 12 0.5", "return"},
     [] { return gui().arrays->Wells().HeadWells().all[0]->GetPosition(); },
     [] {
         return std::vector<Point>{{-800, 150}, {-600, 300}};
     },
     {"check", "well", "range head 1", "input", "return", "return"},
     "XW",
     1},
    {"RF",
     {"reference", "-1500 1200 40", "return"},
     [] { return gui().arrays->ReferencePoints().GetReferencePointOfLayer(1)->GetPosition(); },
     [] {
         return std::vector<Point>{{-1300, 1000}, {-1100, 700}};
     },
     {"check", "reference", "control", "return", "return"},
     "CALC.HEAD",
     1},
    {"AT",
     onSquare({"atard", "layer 1", "top", "polygon P1", "fhead", "-500 -500 3", "return"}),
     [] { return gui().arrays->Aquitards().HeadATs().all[0]->GetPosition(); },
     [] {
         return std::vector<Point>{{-300, -300}, {300, 200}};
     },
     {"check", "atard", "layer 1", "top", "range fhead 1", "strengths", "return", "return"},
     "STRENGTH     DELTA",
     1},
    {"VA",
     onSquare({"qvar", "poly P1", "resi", "-200 100 100 5 1", "return"}),
     [] { return gui().arrays->Varels().ResistanceVAs().all[0]->GetPosition(); },
     [] {
         return std::vector<Point>{{0, 300}, {400, 500}};
     },
     {"check", "qvar", "range resi 1", "basis", "return", "return"},
     "RESISTANCE VAREL ELEMENTS",
     3},
    {"AQ",
     onSquare({"aquifer", "poly P1", "base 100 -300 5", "return"}),
     [] { return gui().arrays->Aquifers().GetPolyAquifer(0)->GetPosition(); },
     [] {
         return std::vector<Point>{{200, -100}, {400, 300}};
     },
     {"grid", "swrite", "layout", "drag.lay", "return", "return"},
     "aquifer point",
     0,
     "drag.lay"},
    // The first move of a node only starts the drag.
    {"S",
     {"string", "open", "input ABC", "cu", "-400 -600", "0 -450", "400 -600", "return", "return"},
     [] { return gui().arrays->Curvilinear().GetCurviString(0)->GetElement(0)->GetNode1(); },
     [] {
         return std::vector<Point>{{-420, -620}, {-440, -640}, {-460, -660}};
     },
     {"check", "string", "range 1", "nodes", "return", "return"},
     "X               Y",
     2},
    // A String Data point slides along its element: a move beside it takes the point to the
    // element's nearest point, the drop is on the element.
    {"SD",
     {"string", "open", "input ABC", "cu", "-400 -600", "0 -450", "400 -600", "return", "return",
      "curel", "layer 1", "string ABC", "head", "boundary condition", "0 -450 2 1", "return",
      "return"},
     [] {
         return gui()
             .arrays->Curvilinear()
             .GetCurviString(0)
             ->GetElement(0)
             ->GetStringData(0)
             ->GetPosition();
     },
     [] {
         CurviElement_c* e = gui().arrays->Curvilinear().GetCurviString(0)->GetElement(0);
         return std::vector<Point>{e->ArcPoint(0.7) + Point(0, 100), e->ArcPoint(0.7)};
     },
     {"check", "curel", "range head 1", "bval", "return", "return"},
     "XBOUNDARY",
     1},
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.tool;
}

class DragToolTest : public ToolCanvasTest, public ::testing::WithParamInterface<DragCase> {
  protected:
    // Each test starts and ends with an empty model on the top of layer 1: the elements are
    // cleared through the engine's own routines.
    void SetUp() override {
        clearElements();
        ToolCanvasTest::SetUp();
        emptyModel();
        std::vector<const char*> lines;
        for (const std::string& line : GetParam().model) lines.push_back(line.c_str());
        typeLines(lines);
        frames(2);
        ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel(GetParam().tool));
        gui().view->InputToolkit()->GetCurrentTool()->ShowOptions() = false;
        gui().view->CloseAllWindows();
        frames(2);
    }
    void TearDown() override {
        if (gui().view != nullptr) emptyModel();
        ToolCanvasTest::TearDown();
        clearElements();
    }
    static void clearElements() {
        ENGNwlclear();
        ENGNatclear();
        ENGNqvclear();
        ENGNarclear();
        ENGNbnclear();
        ENGNcureset();
        ENGNstclear();
        int off = 0;
        ENGNcusetsync(&off);
        ENGNstsetsync(&off);
    }
    void emptyModel() {
        gui().view->Values()->PutILayer(1);
        gui().view->Values()->PutBoundary(1);
        frames(2);
    }
    void typeLines(const std::vector<const char*>& lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\n";
        TempDir::write("typed.dat", text + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
        frames(1);
    }
    // The object's place as the engine lists it.
    Point enginePlace() {
        const DragCase& c = GetParam();
        std::vector<const char*> lines;
        for (const std::string& line : c.query) lines.push_back(line.c_str());
        if (c.file != nullptr) std::filesystem::remove(c.file);
        const std::size_t before = consoleLines().size();
        typeLines(lines);
        std::vector<std::string> listing = consoleLines();
        listing.erase(listing.begin(), listing.begin() + std::ptrdiff_t(before));
        if (c.file != nullptr) {
            std::ifstream file(c.file);
            listing.clear();
            for (std::string line; std::getline(file, line);) listing.push_back(line);
        }
        const auto header = std::find_if(listing.begin(), listing.end(), [&](const auto& line) {
            return line.find(c.header) != std::string::npos;
        });
        EXPECT_TRUE(header != listing.end() && header + 1 != listing.end()) << c.header;
        if (header == listing.end() || header + 1 == listing.end()) return {};
        std::string line = header[1];
        // The layout file writes its exponents with a D.
        std::replace(line.begin(), line.end(), 'D', 'E');
        std::istringstream words(line);
        const std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
        EXPECT_GT(fields.size(), std::size_t(c.field + 1)) << line;
        if (fields.size() <= std::size_t(c.field + 1)) return {};
        return {std::stod(fields[c.field]), std::stod(fields[c.field + 1])};
    }
    ImVec2 at(Point z) const {
        const auto [x, y] = pixelOf(z);
        return ImVec2(float(x), float(y));
    }
    // The press on the object and the moves of the path with the button held.
    void pressAndMove() {
        const ImVec2 grab = at(GetParam().place());
        mouseFrames(SDL_MOUSEMOTION, grab, 2);
        mouseFrames(SDL_MOUSEBUTTONDOWN, grab, 2);
        EXPECT_GT(gui().arrays->ErrorSetCount(), 0) << "the picked object is drawn as in error";
        for (Point z : GetParam().path()) {
            mouseFrames(SDL_MOUSEMOTION, at(z), 2, SDL_BUTTON_LEFT, true);
        }
    }
    static void ctrl(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_LCTRL;
        event.key.keysym.scancode = SDL_SCANCODE_LCTRL;
        SDL_PushEvent(&event);
    }
    // The engine holds the object where the view has it, within the listing's digits.
    void expectEngineHolds(Point place) {
        frames(2);
        const Point engine = enginePlace();
        EXPECT_NEAR(engine.real(), place.real(), 0.01 * upp_);
        EXPECT_NEAR(engine.imag(), place.imag(), 0.01 * upp_);
    }
};

// A press on the object picks it, the moves with the button held drag it, the release drops it
// at the release point: out of the error set, and the engine holds it there.
TEST_P(DragToolTest, TheDraggedObjectReachesTheEngineWhereItWasDropped) {
    const Point start = GetParam().place();
    ASSERT_LT(std::abs(enginePlace() - start), 0.01 * upp_);
    pressAndMove();
    mouseFrames(SDL_MOUSEBUTTONUP, at(GetParam().path().back()), 2);
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
    const Point dropped = GetParam().place();
    EXPECT_NEAR(dropped.real(), GetParam().path().back().real(), 1.5 * upp_);
    EXPECT_NEAR(dropped.imag(), GetParam().path().back().imag(), 1.5 * upp_);
    expectEngineHolds(dropped);
}

// A release that the tool never gets (with Ctrl held the view pans and keeps it) leaves the drag
// open: a move without the button, back along the path, moves nothing, and the next press ends
// the drag. The object leaves the error set where the last move with the button left it, and the
// engine holds it there.
TEST_P(DragToolTest, ADragWhoseReleaseIsLostEndsAtTheNextPress) {
    pressAndMove();
    const Point moved = GetParam().place();
    ctrl(true);
    mouseFrames(SDL_MOUSEBUTTONUP, at(GetParam().path().back()), 2);
    ctrl(false);
    mouseFrames(SDL_MOUSEMOTION, at(GetParam().path().front()), 2);
    EXPECT_EQ(GetParam().place(), moved) << "a move without the button";
    clickAt(pixelOf(kEmptyGround));
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
    EXPECT_EQ(GetParam().place(), moved);
    expectEngineHolds(moved);
}

// A tool that loses the focus in the middle of a drag (F2 takes the view to Results mode) ends
// the drag: the object leaves the error set where the last move left it, the release reaches no
// tool, and the engine holds the object there.
TEST_P(DragToolTest, ADragEndsWhenTheToolLosesTheFocus) {
    pressAndMove();
    const Point moved = GetParam().place();
    pressKey(SDLK_F2, SDL_SCANCODE_F2);
    ASSERT_TRUE(gui().view->IsResultsMode());
    EXPECT_EQ(gui().arrays->ErrorSetCount(), 0);
    mouseFrames(SDL_MOUSEBUTTONUP, at(GetParam().path().back()), 2);
    EXPECT_EQ(GetParam().place(), moved);
    expectEngineHolds(moved);
}

INSTANTIATE_TEST_SUITE_P(TheSevenDrags, DragToolTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace aem::test
