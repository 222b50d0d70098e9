// Played sessions of the element families: a probe view of the session's size finds, from the
// UI's own item state, where the palette's buttons, the tools' option windows, the dialogs and
// the console's input line lie once the world window is typed, and where world points fall on the
// canvas; the recording built from those points then plays the session in a fresh view.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <complex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/zyfon_values.h"
#include "gui/app/zyfon_view.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/curvilinear_routines.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/tool.h"
#include "view_fixture.h"

namespace aem::test {

// A session's window: larger than the tests' default, and left in Input mode by a solve, so that
// the palette of the element tools stays.
inline Settings playedSettings() {
    Settings settings = testSettings();
    settings.width = 1200;
    settings.height = 900;
    settings.autoToggleResultsMode = false;
    return settings;
}

class PlayedSessionTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        emptyEngine();
    }
    // The engine outlives every view: a session starts, and a saved model is opened, over an
    // engine without the element families' objects (the probe and the reopening reset its
    // aquifers too, through the console).
    static void emptyEngine() {
        ENGNbnclear();
        ENGNwlclear();
        ENGNwaclear();
        ENGNatclear();
        ENGNqvclear();
        ENGNarclear();
        ENGNdbclear();
        ENGNvqclear();
        ENGNcureset();
        ENGNstclear();
        int off = 0;
        ENGNcusetsync(&off);
        ENGNstsetsync(&off);
    }
    // The probe view: the session's settings, the console's first frames, and the world window
    // typed as the session types it; the canvas's corners as the view fitted them.
    void startProbe(const std::string& windowLine) {
        start(playedSettings());
        frames(3);
        resetAquifers();
        gui().view->Values()->PutILayer(1);
        frames(2);
        EXPECT_EQ(ENGNaqnlayers(), 1);
        EXPECT_EQ(gui().view->Values()->Layer(), 1);
        gui().view->Console()->EnterLine(windowLine);
        frames(4);
        noteCanvas();
    }
    void noteCanvas() {
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    }
    void endProbe() {
        delete gui().view;
        gui().view = nullptr;
    }
    // After the play: the session's view fitted the world window as the probe's did, so that the
    // recording's points fell where the probe found them.
    void expectProbedCanvas() const {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
        EXPECT_EQ(x1, wx1_);
        EXPECT_EQ(y1, wy1_);
        EXPECT_EQ(x2, wx2_);
        EXPECT_EQ(y2, wy2_);
    }
    // Plays the session in a view of the session's size. The exit code.
    int playSession(const Typing& typing) { return play(typing, playedSettings()); }
    // The engine's aquifers back to one layer without properties, typed into the view's console
    // as the engine's own reset.
    static void resetAquifers() {
        TempDir::write("reset.dat", "aquifer\nreset\nyes\nreturn\nswitch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("reset.dat");
    }
    // The saved model opened in a fresh view of the session's size.
    void reopen(const char* file) {
        resetAquifers();
        delete gui().view;
        gui().view = nullptr;
        emptyEngine();
        start(playedSettings());
        frames(2);
        gui().view->OpenModelFile(file);
        frames(3);
    }
    // The window pixel of a world point.
    std::pair<int, int> pixelOf(std::complex<double> z) const {
        return {int(std::lround((z.real() - wx1_) / upp_)),
                int(std::lround((wy2_ - z.imag()) / upp_))};
    }
    // A point over the item of the shown window where the UI reports it; (-1, -1) and a failure
    // when there is none.
    static std::pair<int, int> itemPoint(const std::string& windowName, const char* label) {
        const ImGuiWindow* window = shownWindow(windowName.c_str());
        EXPECT_NE(window, nullptr) << windowName;
        if (window == nullptr) return {-1, -1};
        const std::optional<ImVec2> at = findItem(window, itemId(window->ID, label));
        EXPECT_TRUE(at.has_value()) << windowName << ": " << label;
        if (!at) return {-1, -1};
        return {int(at->x), int(at->y)};
    }
    static std::string paletteName() { return gui().view->InputToolkit()->Name(); }
    // The tool's palette button, clicked in the probe as the session clicks it.
    static std::pair<int, int> chooseTool(const char* label) {
        const std::pair<int, int> at = itemPoint(paletteName(), label);
        EXPECT_TRUE(clickItem(paletteName().c_str(), label)) << label;
        return at;
    }
    // The "Close" of a tool's option window, clicked in the probe as the session clicks it.
    static std::pair<int, int> closeOptions(const char* window) {
        for (int i = 0; i < 3; ++i) gui().view->Renderer().drawFrame();
        const std::pair<int, int> at = itemPoint(window, "Close");
        EXPECT_TRUE(clickItem(window, "Close")) << window;
        return at;
    }
    // A point over the console's input line: a click there gives the console the keyboard again
    // after clicks on the canvas.
    static std::pair<int, int> consoleInput() { return itemPoint("Command Console", "##input"); }
    // Whether a window pixel lies on a window of the UI rather than on the canvas.
    static bool onSomeWindow(std::pair<int, int> at) {
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (!window->Active || window->Hidden) continue;
            if (window->Rect().Contains(ImVec2(float(at.first), float(at.second)))) return true;
        }
        return false;
    }
    // The F8 captures the exit sequence wrote, first to last.
    static Capture capture(int n) { return Capture::load("capture" + std::to_string(n) + ".png"); }
};

// A recording's steps at points the probe found.
inline Typing& clickOn(Typing& typing, std::pair<int, int> at) {
    return typing.click(at.first, at.second);
}
inline Typing& dragOn(Typing& typing, std::pair<int, int> from, std::pair<int, int> to) {
    return typing.drag(from.first, from.second, to.first, to.second);
}
inline Typing& captureFrame(Typing& typing) {
    return typing.capture();
}

}  // namespace aem::test
