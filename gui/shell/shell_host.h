// What the shell (the console, the canvas, the menus and the basemap) needs of the view beyond
// the view port: the engine runs and their progress, the camera, the windows the menus toggle,
// the model file's name and the event recorder. The view implements it; the shell reaches it
// through gui().shell and never sees the view itself.
#pragma once

#include <string>
#include <string_view>

namespace aem {

class PlotDialog;
class ZyfonConsole;
struct BasemapState;

class ShellHost {
  public:
    virtual ~ShellHost() = default;

    // The view's state around engine runs.
    virtual bool IsInitializing() const = 0;
    virtual bool IsCalculating() const = 0;
    virtual bool IsProcessDialogShown() const = 0;
    virtual bool IsWaitingForMessages() const = 0;
    virtual bool IsExitRequested() const = 0;
    // The exit sequence starts at the next frame update.
    virtual void SetExitRequested() = 0;
    // Whether the code running now handles the user's input rather than an engine run.
    virtual bool HandlesUserInput() const = 0;
    virtual void SetHandlesUserInput(bool userInput) = 0;
    // The user changed model objects that wait for the end of an engine run.
    virtual bool HoldsModelChanges() const = 0;
    virtual void PushModelChanges() = 0;
    // The one road by which what the engine changed reaches the window's model objects, whatever
    // changed it (a typed line, a loaded file, a dialog's command, Open): the families the engine
    // marked are read back. While the engine stays in a menu that may go on changing them
    // (menuOpen), its marks stay set, so that the next read-back takes what the menu does next.
    virtual void TakeEngineChanges(bool menuOpen) = 0;
    virtual void BeginCalculating() = 0;
    virtual void EndCalculating() = 0;
    virtual void ShowProcessDialog(std::string_view text) = 0;
    virtual void HideProcessDialog() = 0;
    virtual ZyfonConsole* Console() = 0;
    virtual PlotDialog* GetPlotDialog() const = 0;

    // The camera follows the canvas's window: at once, or at the next frame update.
    virtual void RefitCamera() = 0;
    virtual void RequestCameraFit() = 0;
    virtual void DrawToolOverlay() = 0;

    // The windows of the View menu and the function keys.
    virtual bool ShowsInputTools() const = 0;
    virtual bool ShowsResultsTools() const = 0;
    virtual void ToInputMode() = 0;
    virtual void ToResultsMode() = 0;
    virtual void ToggleLayerDialog() = 0;
    virtual bool ShowConsole() const = 0;
    virtual void ToggleConsole() = 0;
    virtual bool ShowsShortcuts() const = 0;
    virtual void ToggleShortcuts() = 0;
    virtual bool ShowsImGuiDemo() const = 0;
    virtual void ToggleImGuiDemo() = 0;

    // The model file and the start-up settings the menus follow.
    virtual const std::string& ModelFileName() const = 0;
    virtual void SetModelFileName(const std::string& name) = 0;
    virtual bool IsTesting() const = 0;
    // Events are recorded or played back.
    virtual bool IsRecordingEvents() const = 0;
    virtual void StopRecordingEvents() = 0;

    // The basemap's state, which the transform applies to.
    virtual BasemapState& Basemap() = 0;
};

// Marks, while it lives, what runs as the user's input handling (true) or as an engine run
// (false); nested frames and runs mark themselves again. Nothing without a view.
class InputScope {
  public:
    explicit InputScope(bool userInput);
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

  private:
    bool m_previous = false;
};

}  // namespace aem
