/*
 * Receives the engine's drawing, window, model and progress calls and passes them on to the canvas
 * through g_graphicsWindow and to the view's other parts through the pointers in gui().
 * InstallGuiFrontEnd has to run before the engine's calls can arrive here; they then come through
 * one GuiFrontEnd object, which holds no data of its own. Parts of the view may still be absent
 * when a call comes, so many methods first test viewReady() or a pointer and otherwise do nothing
 * or answer false. The two stop functions, registered along with the object, serve the program's
 * failure paths.
 */
#include "gui/app/gui_front_end.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "frontend/console_protocol.h"
#include "frontend/front_end.h"
#include "gui/app/front_end_host.h"
#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/external.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/shell_host.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/tool.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/Log.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

using zyfon::frontend::LineSet;
using zyfon::frontend::ViewRequest;
using zyfon::frontend::WindowSlot;

bool viewReady() {
    return gui().viewPort != nullptr && gui().viewPort->IsReady();
}

// Dereferences both pointers untested, so a caller needs the shell and its console to exist;
// toolPoint and dialogCommand test the pointers themselves instead.
ZyfonConsole& console() {
    return *gui().shell->Console();
}

class GuiFrontEnd : public zyfon::frontend::FrontEnd {
  public:
    // The aem:: qualifier picks the free function above; the bare name would find this method
    // again and recurse without end.
    zyfon::frontend::ConsoleProtocol& console() override { return aem::console(); }
    bool isReady() override { return viewReady(); }
    void showError(std::string_view text) override { UserMessage(text, "Error"); }
    [[noreturn]] void dumpModelAndStop(std::string_view text) override { eDumpModelAndStop(text); }

    void openDisplay() override {}
    void closeDisplay() override {}
    void setPenColor(int color) override { g_graphicsWindow->SetPenColor(color); }
    void movePen(std::complex<double> point) override { g_graphicsWindow->MoveTo(point); }
    void drawLine(std::complex<double> point) override { g_graphicsWindow->DrawTo(point); }
    void drawMarker(std::complex<double> point, int size, int marker) override {
        DrawEngineMarker(*g_graphicsWindow, point, size, marker);
    }
    void drawCircle(std::complex<double> centre, double radius) override {
        DrawCircle(*g_graphicsWindow, centre, radius);
    }
    void setLayoutKind(int) override {}
    void setCanvasFlag(int) override {}

    // Section lines have no show switch here: LineSet::Section matches neither test and changes
    // nothing.
    void showLines(LineSet set, int show) override {
        if (set == LineSet::Contours) g_graphicsWindow->SetShowContours(show != 0);
        if (set == LineSet::Traces) g_graphicsWindow->SetShowTraces(show != 0);
    }
    void beginLines(LineSet set, int lineType) override {
        // Translated once for all three sets, so engine type 1 reaches the canvas as style 3
        // whether it belongs to contours, traces or a section.
        const int style = eLineTypeCode(lineType);
        switch (set) {
            case LineSet::Contours:
                g_graphicsWindow->BeginContourLines(style);
                break;
            case LineSet::Traces:
                g_graphicsWindow->BeginTraceLines(style);
                break;
            case LineSet::Section:
                g_graphicsWindow->BeginSectionLines(style);
                break;
        }
    }
    void endLines(LineSet set) override {
        switch (set) {
            case LineSet::Contours:
                g_graphicsWindow->EndContourLines();
                break;
            case LineSet::Traces:
                g_graphicsWindow->EndTraceLines();
                break;
            case LineSet::Section:
                g_graphicsWindow->EndSectionLines();
                break;
        }
    }
    void clearLines(LineSet set) override {
        switch (set) {
            case LineSet::Contours:
                g_graphicsWindow->ClearContours(false);
                break;
            case LineSet::Traces:
                g_graphicsWindow->ClearTraceLines();
                break;
            case LineSet::Section:
                g_graphicsWindow->ClearSectionLines();
                break;
        }
    }

    void setWindow(float x1, float y1, float x2, float y2) override {
        if (g_graphicsWindow != nullptr) g_graphicsWindow->Coordinates().SetByZYFON(x1, y1, x2, y2);
    }
    void fitWindow() override {
        if (g_graphicsWindow != nullptr) g_graphicsWindow->Coordinates().SendToEngine();
    }
    void saveWindow(WindowSlot slot) override {
        if (g_graphicsWindow == nullptr) return;
        // Plot has its own store and any other slot uses the section one, so restoreWindow has to
        // be given the slot that was saved.
        if (slot == WindowSlot::Plot) {
            g_graphicsWindow->Coordinates().SaveWindow();
        } else {
            g_graphicsWindow->Coordinates().SaveSectionWindow();
        }
    }
    void restoreWindow(WindowSlot slot) override {
        if (g_graphicsWindow == nullptr) return;
        if (slot == WindowSlot::Plot) {
            g_graphicsWindow->Coordinates().RestoreWindow();
        } else {
            g_graphicsWindow->Coordinates().RestoreSectionWindow();
        }
    }

    void clearConsole() override { aem::console().ClearOutput(); }
    void writeModelLine(std::string_view line) override { gui().arrays->WriteModelLine(line); }

    // The palette answers for itself: without a current tool it shows the message asking for
    // one and gives (0, 0).
    bool toolPoint(float& x, float& y) override {
        // On false, x and y keep the caller's values. On success the console is told the point in
        // double precision, while the engine gets it narrowed to float.
        if (!viewReady()) return false;
        const std::complex<double> point = gui().frontEndHost->ToolCoordinate();
        x = static_cast<float>(point.real());
        y = static_cast<float>(point.imag());
        if (gui().shell != nullptr && gui().shell->Console() != nullptr) {
            gui().shell->Console()->ToolPointTaken(point);
        }
        return true;
    }
    bool hasToolPoint() override { return viewReady() && gui().frontEndHost->ToolHasCoordinate(); }
    void resetTool() override {
        if (viewReady()) gui().frontEndHost->ResetToolCoordinate();
    }
    // Seven pixels turned into model units, so the tolerance keeps its size on the screen and
    // covers less of the model as the view zooms in.
    float pixelTolerance() override { return static_cast<float>(PixelsToUnits(*gui().canvas, 7)); }

    void updateDisplay() override {
        if (viewReady()) gui().viewPort->BeginUpdate();
    }
    void notifyLayer() override {
        if (gui().dialogHost != nullptr) gui().dialogHost->LayerChanged();
    }
    bool isCalculating() override { return gui().shell != nullptr && gui().shell->IsCalculating(); }
    bool boundaryCheck() override { return false; }
    bool hasBoundary() override { return gui().arrays->Polygons().GetBoundingPolygon() != nullptr; }
    bool stopping() override { return gui().shell != nullptr && gui().shell->IsExitRequested(); }
    bool dialogCommand() override {
        // The engine's answers to the return path are the console's to show (a menu it cannot
        // leave is told once, in its own words).
        const ZyfonConsole* console = gui().shell != nullptr ? gui().shell->Console() : nullptr;
        // Comes before the stored-command test, so on the return path the answer is false even
        // while a stored command runs.
        if (console != nullptr && console->entry() == zyfon::frontend::Entry::ReturnPath)
            return false;
        return gui().frontEndHost != nullptr && gui().frontEndHost->IsRunningStoredCommands();
    }

    void pushModel(zyfon::frontend::ModelPush) override {
        if (!viewReady()) return;
        // The kind of push makes no difference: ToZYFON(0) runs for each one. BeginUpdate and
        // EndUpdate enclose it and have to stay paired.
        gui().viewPort->BeginUpdate();
        gui().arrays->ToZYFON(0);
        gui().viewPort->EndUpdate();
    }
    void setBoundingPolygon(const zyfon::frontend::BoundingPolygon& polygon) override {
        // ReadBoundingPolygon takes the key as one int per character, so the characters are
        // widened here; boundingPolygon narrows them back.
        std::vector<int> key(polygon.key.begin(), polygon.key.end());
        gui().arrays->Polygons().ReadBoundingPolygon(
            polygon.nodes.data(), static_cast<int>(polygon.nodes.size()), key.data(),
            static_cast<int>(key.size()), polygon.flag);
    }
    zyfon::frontend::BoundingPolygon boundingPolygon() override {
        // GetBoundingPolygonData receives no sizes, so the buffers must be large enough
        // beforehand: twice kMaxPolygonNodes points and kKeyLength + 1 key characters. With count
        // 4 and keyLength 3, the first 4 points and 3 characters are copied out; counts left at 0
        // give an empty polygon.
        std::vector<std::complex<double>> points(2 * kMaxPolygonNodes);
        std::vector<int> key(kKeyLength + 1);
        int count = 0;
        int keyLength = 0;
        zyfon::frontend::BoundingPolygon polygon;
        gui().arrays->Polygons().GetBoundingPolygonData(points.data(), &count, key.data(),
                                                        &keyLength, &polygon.flag);
        polygon.nodes.assign(points.begin(), points.begin() + count);
        for (int i = 0; i < keyLength; ++i) polygon.key.push_back(static_cast<char>(key[i]));
        return polygon;
    }
    void resetModel() override {
        // Only the grid and plot reset waits for the view; the bounding polygon and the left-out
        // model are dropped even when the view is not ready.
        if (viewReady()) gui().frontEndHost->ResetGridAndPlots();
        if (gui().arrays->Polygons().GetBoundingPolygon() != nullptr)
            gui().arrays->Polygons().DeleteBoundingPolygon();
        // The model the window keeps out of the engine goes with the rest at the next read-back.
        gui().arrays->ForgetLeftOut();
    }

    void beginCalculation() override {
        if (viewReady()) gui().shell->ShowProcessDialog("        Calculating...        ");
    }
    void endCalculation() override {
        if (viewReady()) gui().shell->HideProcessDialog();
    }
    // A progress step without the process dialog up draws its frame all the same and leaves a
    // line on standard output.
    void yieldToNotifier() override {
        if (!viewReady()) return;
        if (!gui().shell->IsProcessDialogShown()) {
            std::cout << "Progress step without a process dialog" << std::endl;
        }
        // Events are handled before the frame is drawn, so the frame can show their effect and the
        // window goes on responding during a calculation. This happens inside an engine call, so
        // event handlers can run before that call has returned.
        sre::SDLRenderer& renderer = gui().frontEndHost->Renderer();
        renderer.getAndProcessEvents();
        renderer.drawFrame();
        renderer.SetAppUpdated(true);
    }

    void request(ViewRequest what) override {
        FrontEndHost* host = gui().frontEndHost;
        ShellHost* shell = gui().shell;
        // Both pointers are required although each request uses just one of them, so with either
        // missing no request is carried out.
        if (host == nullptr || shell == nullptr) return;
        switch (what) {
            case ViewRequest::CaptureFrame:
                // One frame is drawn before the capture is requested and one after, so the request
                // is already pending when the second frame is drawn.
                host->Renderer().drawFrame();
                host->RequestFrameCapture();
                host->Renderer().drawFrame();
                break;
            case ViewRequest::ToggleConsole:
                shell->ToggleConsole();
                break;
            case ViewRequest::ToggleShortcuts:
                shell->ToggleShortcuts();
                break;
            case ViewRequest::ToggleDemo:
                shell->ToggleImGuiDemo();
                break;
            case ViewRequest::ToggleMenuBar:
                host->ToggleMenuBar();
                break;
            case ViewRequest::HideWindows:
                host->CloseAllWindows();
                break;
            case ViewRequest::HideAll:
                host->CloseAllWindowsAndMenuBar();
                break;
            case ViewRequest::Stop:
                host->RequestExit();
                break;
            case ViewRequest::ToInputMode:
                shell->ToInputMode();
                break;
            case ViewRequest::ToResultsMode:
                shell->ToResultsMode();
                break;
            case ViewRequest::ToggleLayerDialog:
                shell->ToggleLayerDialog();
                break;
            case ViewRequest::ToggleBasemap:
                host->ToggleBasemap();
                break;
        }
    }

    bool aqAutomatic() override { return IsAutoDoublets(); }
    // The setter takes an address, here that of the parameter, which is valid only until this call
    // returns. The two setters below work the same way.
    void setAqAutomatic(bool automatic) override { SetAutoDoublets(gui().values, &automatic); }
    int aqOrderSetting() override { return GetDoubletOrder(); }
    void setAqOrderSetting(int order) override { SetDoubletOrder(gui().values, &order); }
    int aqOverspecification() override { return GetDoubletOverspecification(); }
    void setAqOverspecification(int value) override {
        SetDoubletOverspecification(gui().values, &value);
    }

    void setGridType(int gridType) override {
        if (gui().frontEndHost != nullptr) gui().frontEndHost->SetGridType(gridType);
    }
    void setGridSize(int gridSize) override {
        if (gui().frontEndHost != nullptr) gui().frontEndHost->StoreGrid(gridSize);
    }
    void gridChanged() override {
        if (gui().frontEndHost != nullptr) gui().frontEndHost->RequestContourRefresh();
    }
    void solved() override {
        FrontEndHost* host = gui().frontEndHost;
        if (host == nullptr) return;
        // The reset comes before the possible switch to Results mode, so the switch finds the
        // former grid and plots already reset.
        host->ResetGridAndPlots();
        host->AutoToggleResultsMode();
    }
    void setContours(int useDefaults, int count, float minimum, float increment,
                     float maximum) override {
        if (gui().frontEndHost != nullptr) {
            gui().frontEndHost->SetContours(useDefaults, count, minimum, increment, maximum);
        }
    }
};

// The view's part of the program's fatal path: exit code 1, the exit requested, an event
// recording stopped.
void stopView() {
    FrontEndHost* host = gui().frontEndHost;
    ShellHost* shell = gui().shell;
    // Tested together up front, so the three steps run all or not at all. The exit code is set
    // before the exit is requested, so that the exit finds 1 in place.
    if (host == nullptr || shell == nullptr) return;
    host->SetExitCode(1);
    host->RequestExit();
    shell->StopRecordingEvents();
}

// The view's part of a broken invariant's path: an event recording stopped.
void stopViewRecording() {
    // Unlike stopView, this sets no exit code and requests no exit.
    if (gui().shell != nullptr) gui().shell->StopRecordingEvents();
}

}  // namespace

void InstallGuiFrontEnd() {
    // Static because only its address is registered, so the object has to outlive this call. A
    // second call registers the same object again.
    static GuiFrontEnd frontEnd;
    zyfon::frontend::installFrontEnd(&frontEnd);
    SetFatalStopHook(&stopView);
    SetRecordingStopHook(&stopViewRecording);
}

int eLineTypeCode(int lineType) {
    // The positive types move up by two because 0, 1 and 2 are given out below: 4 gives 6, while
    // 0, 8 and -3 fall through to 2.
    if (lineType >= 1 && lineType <= 7) return lineType + 2;
    if (lineType == -1) return 1;
    if (lineType == -2) return 0;
    return 2;
}

}  // namespace aem
