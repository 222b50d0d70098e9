/*
 * Joins the engine and the window in both directions. GuiFrontEnd, registered by
 * InstallGuiFrontEnd(), takes the engine's calls for drawing, windows, progress and view requests
 * and hands them to g_graphicsWindow and g_view. The ArrayContainer_c methods work the other way:
 * they ask the engine's change markers whether its data has changed, settle those markers after a
 * read-back, and have the engine draw its layouts on the canvas. All of this shares the global
 * view, canvas and container; the pen and line calls need the canvas to exist already, while calls
 * that can come earlier test for it.
 */
#include "gui/External.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "frontend/console_protocol.h"
#include "frontend/front_end.h"
#include "gui/DrawPrimitives.h"
#include "gui/EngineRoutines.h"
#include "gui/GraphicsWindow.h"
#include "gui/Misc.h"
#include "gui/ZyfonConsole.h"
#include "gui/ZyfonValues.h"
#include "gui/ZyfonView.h"
#include "sre/Log.h"
#include "sre/SDLRenderer.h"

namespace aem {

// Null until it is set elsewhere; pushModel() uses it without a test once the view is ready, so it
// must be set by then.
ArrayContainer_c* g_arrays = nullptr;

namespace {

using zyfon::frontend::LineSet;
using zyfon::frontend::ViewRequest;
using zyfon::frontend::WindowSlot;

// A marker the engine keeps for one family: whether it changed since the front end read it, and
// how the front end clears it. Families the engine does not have yet have none.
struct Marker {
    std::function<bool()> changed;
    std::function<void()> clear;
};

template <bool (*Get)(), void (*Set)(int*)>
Marker marker() {
    // The engine's setter takes its value by address, so the zero needs a local variable that
    // lives through the call.
    return {Get, [] {
                int off = 0;
                Set(&off);
            }};
}

// The values index the marker array, and kFamilies gives its size, so it has to stay last.
enum Family {
    kVarels,
    kWellAreas,
    kAquitards,
    kDoublets,
    kAquifers,
    kPolygons,
    kCurves,
    kWells,
    kDensity,
    kReference,
    kFamilies
};

std::array<std::optional<Marker>, kFamilies> markers() {
    // Entries not assigned below (kVarels, kWellAreas, kDensity) stay empty. Code that uses the
    // array must test an entry before calling into it.
    std::array<std::optional<Marker>, kFamilies> m;
    m[kAquitards] = marker<ENGNatgetsync, ENGNatsetsync>();
    m[kDoublets] = marker<ENGNdbgetsync, ENGNdbsetsync>();
    m[kAquifers] = marker<ENGNaqgetsync, ENGNaqsetsync>();
    m[kPolygons] = marker<ENGNbngetsync, ENGNbnsetsync>();
    // The curvilinear elements and their strings keep a marker each and are read back together.
    const Marker elements = marker<ENGNcugetsync, ENGNcusetsync>();
    const Marker strings = marker<ENGNstgetsync, ENGNstsetsync>();
    // The two markers are captured by value, because the locals are gone by the time the functions
    // are called. Either one counts as a change, and clearing resets both, or the pair would go on
    // reporting a change.
    m[kCurves] = Marker{[=] { return elements.changed() || strings.changed(); },
                        [=] {
                            elements.clear();
                            strings.clear();
                        }};
    m[kWells] = marker<ENGNwlgetsync, ENGNwlsetsync>();
    m[kReference] = marker<ENGNrfgetsync, ENGNrfsetsync>();
    return m;
}

// Engine colour numbers and canvas depth levels of the container's drawing.
constexpr int kEngineColorBlue = 1;
constexpr int kEngineColorWhite = 6;
constexpr int kEngineColorOlive = 23;
constexpr int kDepthLevelDefault = 2;
constexpr int kDepthLevelBaseMap = 5;

bool anyChanged(const std::array<std::optional<Marker>, kFamilies>& m,
                const std::vector<Family>& families) {
    // A family without a marker counts as unchanged, so a rule that tests only such a family, as
    // the kDensity rule does, does not fire.
    for (Family f : families) {
        if (m[f] && m[f]->changed()) return true;
    }
    return false;
}

// A rule fires when at least one tested family has changed. It then resets the engine marker of
// the cleared family and the view's change flag of the given kind; the tested list can name other
// families on which the cleared one depends.
struct ReadBackRule {
    std::vector<Family> tested;
    Family cleared;
    int kind;
};

// The engine's markers tested after a read-back, the markers cleared and the front end's change
// kind cleared, in order; each rule sees the markers as the rules before it left them.
const ReadBackRule kReadBackRules[] = {
    {{kVarels, kAquitards, kPolygons}, kVarels, kind::kVarel},
    {{kWellAreas, kAquitards, kPolygons, kWells}, kWellAreas, kind::kWellArea},
    {{kAquitards, kPolygons}, kAquitards, kind::kAquitard},
    {{kAquifers, kDoublets}, kDoublets, kind::kDoublet},
    {{kAquifers, kPolygons}, kAquifers, kind::kAquifer},
    {{kPolygons}, kPolygons, kind::kPolygon},
    {{kCurves}, kCurves, kind::kCurvilinear},
    {{kWells}, kWells, kind::kWell},
    {{kDensity}, kDensity, kind::kDensity},
    {{kReference}, kReference, kind::kReference},
};

// The engine's plot recording held while the view redraws itself: those frames are not the
// user's plots, and an idle window would grow the recording every frame.
class PlotRecordingHold {
  public:
    // Hold and release are tied to the object's lifetime, so each way out of the drawing code
    // releases the recording.
    PlotRecordingHold() { ENGNfiplothold(); }
    ~PlotRecordingHold() { ENGNfiplotrelease(); }
    // A copy would release the recording a second time, hence no copying.
    PlotRecordingHold(const PlotRecordingHold&) = delete;
    PlotRecordingHold& operator=(const PlotRecordingHold&) = delete;
};

bool viewReady() {
    return g_view != nullptr && g_view->IsReady();
}

// Needs g_view to be set. Draw() therefore tests viewReady() first and relies on the short circuit
// of the condition.
ZyfonConsole& console() {
    return *g_view->Console();
}

class GuiFrontEnd : public zyfon::frontend::FrontEnd {
  public:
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
        DrawEngineMarker(point, size, marker);
    }
    void drawCircle(std::complex<double> centre, double radius) override {
        DrawCircle(centre, radius);
    }
    void setLayoutKind(int) override {}
    void setCanvasFlag(int) override {}

    void showLines(LineSet set, int show) override {
        // Only contours and traces can be switched; a call for the section lines changes nothing.
        if (set == LineSet::Contours) g_graphicsWindow->SetShowContours(show != 0);
        if (set == LineSet::Traces) g_graphicsWindow->SetShowTraces(show != 0);
    }
    void beginLines(LineSet set, int lineType) override {
        // The engine's line type is translated once here, so the three line sets share the same
        // style codes.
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
        // The engine may set a window before there is a canvas; the call is then dropped. The same
        // holds for the fit, save and restore calls below.
        if (g_graphicsWindow != nullptr) g_graphicsWindow->Coordinates().SetByZYFON(x1, y1, x2, y2);
    }
    void fitWindow() override {
        if (g_graphicsWindow != nullptr) g_graphicsWindow->Coordinates().SendToEngine();
    }
    void saveWindow(WindowSlot slot) override {
        if (g_graphicsWindow == nullptr) return;
        // Plot and section windows are stored separately, so saving one does not overwrite the
        // other. restoreWindow() has to choose by the same test.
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
    // Not there yet: model scripts are written by the model container, which comes with the model
    // objects; until then no script file is ever open and the engine writes no script line.
    void writeModelLine(std::string_view) override {}

    bool toolPoint(float&, float&) override { return false; }
    bool hasToolPoint() override { return false; }
    void resetTool() override {}
    float pixelTolerance() override {
        // Seven pixels expressed in model units: at 0.5 units per pixel the tolerance is 3.5, and
        // it shrinks as the user zooms in.
        return static_cast<float>(g_graphicsWindow->GetUnitsPerPixel() * 7.0);
    }

    void updateDisplay() override {
        if (viewReady()) g_view->BeginUpdate();
    }
    void notifyLayer() override {
        if (g_view != nullptr) g_view->LayerChanged();
    }
    bool isCalculating() override { return g_view != nullptr && g_view->IsCalculating(); }
    bool boundaryCheck() override { return false; }
    bool hasBoundary() override { return false; }
    bool stopping() override { return g_view != nullptr && g_view->IsExitRequested(); }
    bool dialogCommand() override { return g_view != nullptr && g_view->IsRunningStoredCommands(); }

    // The kind of push is ignored: whichever the engine asks for, the container's whole ToZYFON()
    // runs, bracketed as one update of the view.
    void pushModel(zyfon::frontend::ModelPush) override {
        if (!viewReady()) return;
        g_view->BeginUpdate();
        g_arrays->ToZYFON();
        g_view->EndUpdate();
    }
    void setBoundingPolygon(const zyfon::frontend::BoundingPolygon&) override {}
    zyfon::frontend::BoundingPolygon boundingPolygon() override { return {}; }
    void resetModel() override {
        if (viewReady()) g_view->ResetGridAndPlots();
    }

    void beginCalculation() override {
        if (viewReady()) g_view->ShowProcessDialog("        Calculating...        ");
    }
    void endCalculation() override {
        if (viewReady()) g_view->HideProcessDialog();
    }
    // A progress step without the process dialog up draws its frame all the same and leaves a
    // line on standard output.
    void yieldToNotifier() override {
        if (!viewReady()) return;
        if (!g_view->IsProcessDialogShown()) {
            std::cout << "Progress step without a process dialog" << std::endl;
        }
        sre::SDLRenderer& renderer = g_view->Renderer();
        // Input is handled before the frame is drawn, so that the frame can show its effect. This
        // happens inside a call from the engine, so event handlers may run while a calculation is
        // still under way.
        renderer.getAndProcessEvents();
        renderer.drawFrame();
        renderer.SetAppUpdated(true);
    }

    void request(ViewRequest what) override {
        // Without a view each request is dropped, Stop included.
        if (g_view == nullptr) return;
        switch (what) {
            case ViewRequest::CaptureFrame:
                // The first frame brings the picture up to date before the capture is asked for;
                // the second is drawn with the request pending.
                g_view->Renderer().drawFrame();
                g_view->RequestFrameCapture();
                g_view->Renderer().drawFrame();
                break;
            case ViewRequest::ToggleConsole:
                g_view->ToggleConsole();
                break;
            case ViewRequest::ToggleShortcuts:
                g_view->ToggleShortcuts();
                break;
            case ViewRequest::ToggleDemo:
                g_view->ToggleImGuiDemo();
                break;
            case ViewRequest::ToggleMenuBar:
                g_view->ToggleMenuBar();
                break;
            case ViewRequest::HideWindows:
                g_view->CloseAllWindows();
                break;
            case ViewRequest::HideAll:
                g_view->CloseAllWindowsAndMenuBar();
                break;
            case ViewRequest::Stop:
                g_view->RequestExit();
                break;
            // Not there yet: Input and Results modes, the layer dialog and the basemap come with
            // the tool palettes, the layer dialog and the basemap; until then these do nothing.
            case ViewRequest::ToInputMode:
            case ViewRequest::ToResultsMode:
            case ViewRequest::ToggleLayerDialog:
            case ViewRequest::ToggleBasemap:
                break;
        }
    }

    // These settings are only kept here for the engine to ask back; nothing else in this class
    // acts on them. resetModel() leaves them alone, so they outlast a model.
    bool aqAutomatic() override { return aqAuto_; }
    void setAqAutomatic(bool automatic) override { aqAuto_ = automatic; }
    int aqOrderSetting() override { return aqOrder_; }
    void setAqOrderSetting(int order) override { aqOrder_ = order; }
    int aqOverspecification() override { return aqOverspec_; }
    void setAqOverspecification(int value) override { aqOverspec_ = value; }

    // Not there yet: the grid dialog that keeps these comes with the dialogs.
    void setGridType(int) override {}
    void setGridSize(int) override {}
    void gridChanged() override {
        // A changed grid only calls for new contours, whereas solved() below resets the grid and
        // the plots altogether.
        if (g_view != nullptr) g_view->RequestContourRefresh();
    }
    void solved() override {
        if (g_view != nullptr) g_view->ResetGridAndPlots();
    }
    // Not there yet: the plot dialog, which takes the engine's contour parameters, comes with the
    // dialogs; the automatic plot uses the plot record's defaults until then.
    void setContours(int, int, float, float, float) override {}

  private:
    // The values the engine gets until it sets its own.
    bool aqAuto_ = true;
    int aqOrder_ = 6;
    int aqOverspec_ = 4;
};

}  // namespace

// Asks the existing markers and clears none, so it can be called repeatedly without losing a
// change. Only FromZYFON() settles them.
bool ArrayContainer_c::LElementsChangedInZYFON() const {
    const auto m = markers();
    for (const std::optional<Marker>& marker : m) {
        if (marker && marker->changed()) return true;
    }
    return false;
}

void ArrayContainer_c::FromZYFON() {
    // The array is built once, but its functions ask the engine at each call, so a marker cleared
    // by one rule reads as unchanged in the next.
    const auto m = markers();
    // The table order matters: a family may be cleared only after the last rule that tests it for
    // another family. If only polygons changed, the varel, well-area, aquitard and aquifer rules
    // fire first, and then the polygon rule clears the marker. With the polygon rule at the top,
    // none of the other four would fire.
    for (const ReadBackRule& rule : kReadBackRules) {
        if (!anyChanged(m, rule.tested)) continue;
        // For a family without an engine marker, such as kVarels, only the view's change flag
        // below is cleared.
        if (m[rule.cleared]) m[rule.cleared]->clear();
        if (g_view != nullptr && g_view->Values() != nullptr) {
            g_view->Values()->ClearChanged(rule.kind);
        }
    }
}

void ArrayContainer_c::Draw() {
    if (!viewReady() || aem::console().InSectionMode()) return;
    GraphicsWindow& canvas = *g_graphicsWindow;
    // A local copy that is not const, since the engine's draw routines take the layer by address.
    int layer = g_view->Values()->Layer();
    // The object needs its name: an unnamed temporary would release the recording at the end of
    // this statement, before anything is drawn.
    const PlotRecordingHold hold;
    if (g_view->IsResultsMode()) {
        canvas.SetPenColor(kEngineColorOlive);
        canvas.SetPenDepthLevel(kDepthLevelBaseMap);
        ENGNmapdraw();
        // The base map is drawn in its own colour and depth level. Both are canvas state and would
        // carry over to the objects, so they are set back first.
        canvas.SetPenColor(canvas.GetForegroundColor());
        canvas.SetPenDepthLevel(kDepthLevelDefault);
        canvas.BeginObjectDraw();
        ENGNmndrawall(&layer);
        canvas.EndObjectDraw();
        // Results mode leaves here; the line-sink and pond layouts below belong to the other mode.
        return;
    }
    canvas.SetPenColor(kEngineColorBlue);
    canvas.SetPenDepthLevel(kDepthLevelBaseMap);
    ENGNmapdraw();
    // The layouts the engine keeps without model objects: line sinks and ponds.
    canvas.SetPenColor(kEngineColorWhite);
    canvas.SetPenDepthLevel(kDepthLevelDefault);
    ENGNlsdraw(&layer);
    ENGNgvdraw(&layer);
    // Leaves the canvas with the foreground colour, so that later drawing does not inherit the
    // layout colour.
    canvas.SetPenColor(canvas.GetForegroundColor());
}

void InstallGuiFrontEnd() {
    // Static, because the engine side is handed only a pointer, which must stay valid after this
    // function returns. A repeated call installs the same object with its settings intact.
    static GuiFrontEnd frontEnd;
    zyfon::frontend::installFrontEnd(&frontEnd);
}

int eLineTypeCode(int lineType) {
    // Types 1 to 7 become 3 to 9, which leaves 0 and 1 for -2 and -1, and 2 for anything else:
    // type 1 gives 3, type 7 gives 9, and both 0 and 8 give 2.
    if (lineType >= 1 && lineType <= 7) return lineType + 2;
    if (lineType == -1) return 1;
    if (lineType == -2) return 0;
    return 2;
}

// Does not return: the process ends with status 1. The text goes out first and is flushed, so it
// is visible whatever the later steps do.
void eDumpModelAndStop(std::string_view text) {
    std::cout << text << std::endl;
    if (g_view != nullptr) {
        g_view->SetExitCode(1);
        g_view->RequestExit();
        // The event recording is stopped explicitly before the exit, because std::exit() does not
        // unwind the stack and destructors of local objects in the callers do not run.
        g_view->StopRecordingEvents();
    }
    sre::writeFailedAssertion("false && \"Called DumpModelAndStop\"");
    sre::logAssert(__func__, __FILE__, __LINE__);
    std::exit(1);
}

}  // namespace aem
