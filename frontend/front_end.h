// The one interface through which the engine's calls reach a front end.
//
// The bridge callbacks of engine/bridge/callbacks.h are defined once, in this library
// (callbacks.cpp): each converts its arguments (integer strings to text, 1/0 to bool, pointers to
// values) and forwards to the installed FrontEnd, or to its console protocol. Two front ends
// implement the interface: the window (gui/) with its view, console, canvas and model container,
// and the headless front end (batch/) with its draw log.
#pragma once

#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyfon::frontend {

class ConsoleProtocol;

// The three line sets of the canvas that the engine fills between a begin and an end call.
enum class LineSet { Contours, Traces, Section };

// The two saved canvas windows: the plot's and the cross-section's.
enum class WindowSlot { Plot, Section };

// The view operations that the engine's function-key words and STOP trigger.
enum class ViewRequest {
    CaptureFrame,
    ToInputMode,
    ToResultsMode,
    ToggleLayerDialog,
    ToggleConsole,
    ToggleShortcuts,
    ToggleDemo,
    ToggleBasemap,
    ToggleMenuBar,
    HideWindows,
    HideAll,
    Stop,
};

// The engine's requests to push the front end's objects of one kind into the engine.
enum class ModelPush { Aquitards, Varels, Curves, Density, WellAreas, Model };

// The bounding polygon of the model, as the engine and the model container exchange it.
struct BoundingPolygon {
    std::vector<std::complex<double>> nodes;
    std::string key;
    int flag = 0;
};

// The messages every front end shows in a box titled "Error" for the engine's retired commands
// and for a point the engine asks of a missing tool.
inline constexpr std::string_view kFontMessage = "The command <FONT> is no longer supported";
inline constexpr std::string_view kLogSizeMessage =
    "It is no longer necessary to set the text log size.";
inline constexpr std::string_view kCursorMessage =
    "This command requires a coordinate. Please select a tool, for example the 'CR' (Cross) "
    "tool, and use it to select a point.";

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    virtual ConsoleProtocol& console() = 0;

    // The front end has finished its start-up (the engine's set-up pass ran).
    virtual bool isReady() = 0;
    // A user message titled "Error".
    virtual void showError(std::string_view text) = 0;
    // The program's fatal stop: the text is shown and the program ends with exit code 1.
    [[noreturn]] virtual void dumpModelAndStop(std::string_view text) = 0;

    // Display and pen.
    virtual void openDisplay() = 0;
    virtual void closeDisplay() = 0;
    virtual void setPenColor(int color) = 0;
    virtual void movePen(std::complex<double> point) = 0;
    virtual void drawLine(std::complex<double> point) = 0;
    // `marker` is the character code (its lowest byte).
    virtual void drawMarker(std::complex<double> point, int size, int marker) = 0;
    virtual void drawCircle(std::complex<double> centre, double radius) = 0;
    virtual void setLayoutKind(int kind) = 0;
    virtual void setCanvasFlag(int flag) = 0;

    // Line sets; `show` arrives as the engine's logical turned to 1 or 0.
    virtual void showLines(LineSet set, int show) = 0;
    virtual void beginLines(LineSet set, int lineType) = 0;
    virtual void endLines(LineSet set) = 0;
    virtual void clearLines(LineSet set) = 0;

    // Canvas window.
    virtual void setWindow(float x1, float y1, float x2, float y2) = 0;
    virtual void fitWindow() = 0;
    virtual void saveWindow(WindowSlot slot) = 0;
    virtual void restoreWindow(WindowSlot slot) = 0;

    // Console and model script.
    virtual void clearConsole() = 0;
    virtual void writeModelLine(std::string_view line) = 0;

    // Tools: the point of the current tool, false when there is none.
    virtual bool toolPoint(float& x, float& y) = 0;
    virtual bool hasToolPoint() = 0;
    virtual void resetTool() = 0;
    virtual float pixelTolerance() = 0;

    // View state.
    virtual void updateDisplay() = 0;
    virtual void notifyLayer() = 0;
    virtual bool isCalculating() = 0;
    virtual bool boundaryCheck() = 0;
    virtual bool hasBoundary() = 0;
    virtual bool stopping() = 0;
    virtual bool dialogCommand() = 0;

    // Model synchronisation.
    virtual void pushModel(ModelPush what) = 0;
    virtual void setBoundingPolygon(const BoundingPolygon& polygon) = 0;
    // The container's bounding polygon; no nodes when it has none.
    virtual BoundingPolygon boundingPolygon() = 0;
    virtual void resetModel() = 0;

    // Progress.
    virtual void beginCalculation() = 0;
    virtual void endCalculation() = 0;
    virtual void yieldToNotifier() = 0;

    // Function keys and stop.
    virtual void request(ViewRequest what) = 0;

    // Aquifer doublet settings held by the front end.
    virtual bool aqAutomatic() = 0;
    virtual void setAqAutomatic(bool automatic) = 0;
    virtual int aqOrderSetting() = 0;
    virtual void setAqOrderSetting(int order) = 0;
    virtual int aqOverspecification() = 0;
    virtual void setAqOverspecification(int overspecification) = 0;

    // Grid dialog.
    virtual void setGridType(int gridType) = 0;
    virtual void setGridSize(int gridSize) = 0;

    // Called by engine routines directly.
    virtual void gridChanged() = 0;
    virtual void solved() = 0;
    virtual void setContours(int useDefaults, int count, float minimum, float increment,
                             float maximum) = 0;
};

// The front end the engine's calls go to. There is one engine per process, so one front end is
// installed at a time; until one is, a callback is an internal error.
void installFrontEnd(FrontEnd* frontEnd);
FrontEnd& frontEnd();

// The name of the stub (its callback without the leading E) that a request, line-set call or
// window call came through, for logs of the calls.
std::string_view requestName(ViewRequest what);
std::string_view showLinesName(LineSet set);
std::string_view beginLinesName(LineSet set);
std::string_view endLinesName(LineSet set);
std::string_view clearLinesName(LineSet set);
std::string_view saveWindowName(WindowSlot slot);
std::string_view restoreWindowName(WindowSlot slot);

}  // namespace zyfon::frontend
