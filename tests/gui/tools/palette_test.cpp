// The view's modes and tool palettes in a started window: the window titles, the switch to
// Results mode when the engine has solved, F1 and F2, the palette protocol, the routing of
// canvas clicks to the current tool and the engine's requests for its point, and the zoom tool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <imgui_internal.h>
#include "engine/bridge/callbacks.h"
#include "engine/trace/trace_record.h"
#include "gui/bridge/engine_routines.h"
#include "gui/bridge/gui.h"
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
    Toolkit_c palette("A palette name longer than sixty-four characters is cut at sixty-four.");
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

}  // namespace
}  // namespace aem::test
