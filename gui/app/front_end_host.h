// What the window's front end to the engine's calls needs of the view beyond the view port, the
// shell host and the dialog host: the palette's tool point, the grid and plot dialogs' settings,
// the frame the engine asks to draw or capture, the windows its view requests toggle and the
// exit. The view implements it; the front end reaches it through gui().frontEndHost and never
// sees the view itself.
#pragma once

#include <complex>

namespace sre {
class SDLRenderer;
}

namespace aem {

class FrontEndHost {
  public:
    virtual ~FrontEndHost() = default;

    // The point the current tool of the palette gives the engine.
    virtual std::complex<double> ToolCoordinate() = 0;
    virtual bool ToolHasCoordinate() = 0;
    virtual void ResetToolCoordinate() = 0;

    // A command the view stored for the engine runs now.
    virtual bool IsRunningStoredCommands() const = 0;

    // The grid and plot dialogs follow the engine's grid and contours.
    virtual void ResetGridAndPlots() = 0;
    virtual void SetGridType(int code) = 0;
    virtual void StoreGrid(int intervals) = 0;
    virtual void RequestContourRefresh() = 0;
    virtual void SetContours(int useDefaults, int count, float minimum, float increment,
                             float maximum) = 0;
    // The engine solved the model: Results mode when the setting says so.
    virtual void AutoToggleResultsMode() = 0;

    // The frame loop, which the engine's progress steps and frame captures drive.
    virtual sre::SDLRenderer& Renderer() = 0;
    virtual void RequestFrameCapture() = 0;

    // The windows the engine's view requests toggle or close.
    virtual void ToggleMenuBar() = 0;
    virtual void ToggleBasemap() = 0;
    virtual void CloseAllWindows() = 0;
    virtual void CloseAllWindowsAndMenuBar() = 0;

    // The exit sequence, and the program's exit code.
    virtual void RequestExit() = 0;
    virtual void SetExitCode(int code) = 0;
};

}  // namespace aem
