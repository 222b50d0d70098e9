// The application object: one window with the map canvas, the console and the user messages.
// Init reads "settings.json", opens the window, binds the view's handlers to the frame loop and
// creates the canvas, the console, Values_c and the model container, and runs the engine's
// set-up pass; Run runs the frame loop until the exit sequence ends it.
#pragma once

#include <complex>
#include <deque>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app/front_end_host.h"
#include "gui/app/settings.h"
#include "gui/dialogs/dialog_host.h"
#include "gui/model/element_classes.h"
#include "gui/shell/basemap.h"
#include "gui/shell/project_menu.h"
#include "gui/shell/settings_menu.h"
#include "gui/shell/shell_host.h"
#include "gui/shell/window_menus.h"
#include "gui/tools/tool_host.h"
#include "gui/widgets/view_port.h"
#include "sre/Camera.h"
#include "sre/Framebuffer.h"
#include "sre/SDLRenderer.h"

namespace sre {
class RenderPass;
}

namespace aem {

class ZyfonConsole;
class GridDialog;
class PlotDialog;
class SolveDialog;
class Values_c;
class Tool_c;
class Toolkit_c;

class ZyfonView : public ViewPort,
                  public ToolHost,
                  public DialogHost,
                  public ShellHost,
                  public FrontEndHost {
  public:
    ZyfonView();
    ~ZyfonView() override;

    // Start-up from "settings.json" in the working directory; the exit code when the settings end
    // the program before the window opens.
    std::optional<int> Init(int argc, char** argv);
    // Start-up with settings already read (tests).
    void Init(const Settings& settings);
    void Run() { m_renderer.startEventLoop(); }
    int ExitCode() const { return m_exitCode; }
    void SetExitCode(int code) override { m_exitCode = code; }

    bool IsReady() const override { return m_ready; }
    bool IsInitializing() const override { return initializingZyfon; }
    bool IsInitialized() const override { return initializedZyfon; }
    bool IsHidden() const { return m_hidden; }
    bool IsExitRequested() const override { return m_exitRequested; }
    void SetExitRequested() override { m_exitRequested = true; }
    bool IsCalculating() const override { return m_calculating; }
    bool IsProcessDialogShown() const override { return m_processDialogShown; }
    bool IsRunningStoredCommands() const override { return m_runningStoredCommands != 0; }
    bool IsStopping() const { return m_stopping; }
    bool IsResultsMode() const override;
    bool IsInputMode() const override;
    bool IsWaitingForMessages() const override { return m_waitingForMessages; }
    // Whether the code running now handles the user's input (the mouse and key handlers, the UI
    // of a frame), rather than an engine run, which the console marks as such.
    bool HandlesUserInput() const override { return m_handlingUserInput; }
    void SetHandlesUserInput(bool userInput) override { m_handlingUserInput = userInput; }
    bool IsTesting() const override { return m_testing; }
    bool IsRecordingEvents() const override;
    bool EscapePressed() const override { return m_escapePressed; }
    void SetEscapePressed(bool pressed) override { m_escapePressed = pressed; }
    bool ShowConsole() const override { return m_showConsole; }
    ZyfonConsole* Console() override { return zyfon.get(); }
    Values_c* Values() { return m_values.get(); }
    sre::SDLRenderer& Renderer() override { return m_renderer; }
    sre::FPS_Camera* Camera() { return m_camera.get(); }
    glm::ivec2 WindowSize() const override { return m_windowSize; }

    // Frame handlers.
    void FrameUpdate(float seconds);
    void FrameRender();
    void KeyEvent(SDL_Event& event);
    void MouseEvent(SDL_Event& event);
    void QuitRequested();

    // Canvas and camera.
    void FitCameraToCanvas();
    void UpdateCanvasFromCamera();
    void RefitCamera() override;
    void RequestCameraFit() override { m_fitCameraRequested = true; }
    void PanCamera(glm::vec2 world) override;
    void ZoomCamera(float clicks) override;
    void ResetGridAndPlots() override;
    // The model objects changed since the last push go to the engine (the changes the user made
    // while an engine run was in progress among them), followed by the reset of the grid and plot
    // dialogs. Nothing while a run is in progress.
    void PushModelChanges() override;
    bool HoldsModelChanges() const override;
    void LayerChanged() override;
    void RequestContourRefresh() override { m_refreshContours = true; }
    void PlotOutsideTrace(const std::function<void()>& plot) override;

    // The solve, grid and plot dialogs, their open flags and the engine's notices for them.
    SolveDialog* GetSolveDialog() const { return m_solveDialog.get(); }
    GridDialog* GetGridDialog() const { return m_gridDialog.get(); }
    PlotDialog* GetPlotDialog() const override { return m_plotDialog.get(); }
    bool& SolveDialogOpen() { return m_showSolveDialog; }
    bool& GridDialogOpen() { return m_showGridDialog; }
    bool& PlotDialogOpen() { return m_showPlotDialog; }
    void StoreGrid(int intervals) override;
    void SetGridType(int code) override;
    void SetContours(int useDefaults, int count, float minimum, float increment,
                     float maximum) override;
    // "Automatically Plot After Grid" was toggled: the "Shortcuts" window changes size and is
    // placed again.
    void AutoPlotToggled() { m_shortcutsPlacementStep = 2; }
    bool ShowsShortcuts() const override { return m_showShortcuts; }
    // The height of the main menu bar while it is shown, else 0.
    float MenuBarHeight() const override;

    // Tool palettes and modes.
    void CreateToolPalettes();
    Toolkit_c* GetToolkit() const override { return m_currentToolkit; }
    Toolkit_c* InputToolkit() const { return m_inputToolkit.get(); }
    Toolkit_c* ResultsToolkit() const { return m_resultsToolkit.get(); }
    // The input palette's current tool has the label.
    bool IsInputToolCurrent(std::string_view label) const override;
    void SwitchToInputMode();
    void SwitchToResultsMode();
    // F1 and F2: the mode, and the palette window shown or hidden.
    void ToInputMode() override;
    void ToResultsMode() override;
    // The engine solved the model: Results mode when the setting says so.
    void AutoToggleResultsMode() override;
    void ShowResultsTools() override;
    bool GridsAfterSolve() const override { return s_autoGridAfterSolve; }
    bool TogglesResultsModeAfterSolve() const override { return s_autoToggleResultsMode; }
    void DeactivateCurrentTool();
    void DrawToolOverlay() override;
    std::complex<double> ToolCoordinate() override;
    bool ToolHasCoordinate() override;
    void ResetToolCoordinate() override;
    bool ShowsInputTools() const override { return m_showInputTools; }
    bool ShowsResultsTools() const override { return m_showResultsTools; }
    const std::string& WindowTitle() const { return m_windowTitle; }

    // Model files, through the Project menu.
    void OpenModelFile(const std::filesystem::path& path) { m_projectMenu.OpenModelFile(path); }
    void SaveModelFileAs(const std::filesystem::path& path, bool selectedOnly) {
        m_projectMenu.SaveModelFileAs(path, selectedOnly);
    }
    void SetModelFileName(const std::string& name) override;
    const std::string& ModelFileName() const override { return m_modelFileName; }

    // The Project menu's file dialog, the file operation it leaves for the next frame update and
    // its items, as a click on them does.
    using enum ProjectMenu::FileKind;
    using ProjectItem = ProjectMenu::ProjectItem;
    using EditItem = ProjectMenu::EditItem;
    FileDialog& CurrentFileBrowser() { return m_projectMenu.CurrentFileBrowser(); }
    int PendingFileOperation() const { return m_projectMenu.PendingFileOperation(); }
    void ChooseProjectItem(ProjectItem item) { m_projectMenu.ChooseProjectItem(item); }
    void ChooseEditItem(EditItem item) { m_projectMenu.ChooseEditItem(item); }

    // Window toggles.
    void ToggleConsole() override { m_showConsole = !m_showConsole; }
    void ToggleShortcuts() override { m_showShortcuts = !m_showShortcuts; }
    void ShowShortcutsWindow(bool* open);
    void ToggleMenuBar() override { m_showMenuBar = !m_showMenuBar; }
    bool ShowsImGuiDemo() const override { return m_showUiShowcase; }
    void ToggleImGuiDemo() override { m_showUiShowcase = !m_showUiShowcase; }
    void ToggleLayerDialog() override;
    void ToggleBasemap() override { m_basemap.ToggleBasemap(); }
    void CloseAllWindows() override;
    void CloseAllWindowsAndMenuBar() override;
    void RequestFrameCapture() override { m_captureFrame = true; }

    // The basemap.
    bool LoadBasemap(const std::filesystem::path& path, std::string& error) {
        return m_basemap.LoadBasemap(path, error);
    }
    BasemapState& Basemap() override { return m_basemap.State(); }
    int SetBasemapBrightness(bool resultsMode, int percent) {
        return m_basemap.SetBasemapBrightness(resultsMode, percent);
    }
    void SetTransformBasemapOpen(bool open) { m_basemap.SetTransformBasemapOpen(open); }

    // The Settings menu's "Number of Layers to Show" typed.
    int TakeLayersToShow(int typed) { return m_settingsMenu.TakeLayersToShow(typed); }

    // User messages and questions.
    void ShowUserMessage(std::string_view text, std::string_view title, bool insertAtFront,
                         bool waitForUser, bool showOk, bool* stillBusy) override;
    int AskUserQuestion(std::string_view text, std::string_view title) override;
    int GetQuestionAnswer(const std::string& name) override;
    std::string GetUniqueMessageName(std::string_view title) const override;
    bool IsMessageNameUnique(const std::string& name) const;
    void WaitForMessages();
    void StopWaitingForMessages();
    bool MessagesPending() const override { return !m_messages.empty() || !m_questions.empty(); }
    std::vector<std::string> PendingMessageNames() const;
    std::vector<std::string> PendingQuestionNames() const override;
    std::vector<std::string> PendingQuestionTexts() const;
    std::vector<std::string> PendingMessageTexts() const;

    // The queue of object dialogs; the front one shows every frame.
    ModalDialogQueue& ModalDialogs() { return m_modalDialogs; }

    // Stored commands, progress and exit.
    void StoreZYFONCommand(std::string command) override;
    const std::vector<std::string>& StoredCommands() const { return m_storedCommands; }
    void BeginCalculating() override;
    void EndCalculating() override;
    void ShowProcessDialog(std::string_view text) override;
    void HideProcessDialog() override;
    void BeginUpdate() override { m_updating = 1; }
    void EndUpdate() override { m_updating = 0; }
    void RequestExit() override;
    void StopRecordingEvents() override;

  private:
    struct Message {
        std::string text;
        std::string name;
        bool showOk = true;
        bool* stillBusy = nullptr;
        bool openPopup = true;
    };
    struct Question {
        std::string text;
        std::string name;
        bool openPopup = true;
    };

    void InitializeZYFON();
    // A press on the canvas, a palette, a dialog or a menu ends the console's wait for a typed
    // line before it is handled: true holds the press meanwhile.
    bool HoldPress(const SDL_Event& press);
    // A hidden playback whose recording has ended without the program stopping ends it with
    // exit code 1, once the last events had a frame to act; from then on the messages and
    // questions that no one can answer are dropped, so that the exit does not wait for them.
    void EndUnfinishedHiddenPlayback();
    void DropPendingMessages();
    void SetupFonts(float scale);
    // Every shell window goes to its default place when next drawn (after a change of display
    // scale, and after the application window was resized, maximised or restored).
    void PlaceWindowsAgain();
    void RunStoredZYFONCommand();
    void PrepareExit();
    void ShowMessages();
    void CheckEventPlayback();
    void MergeExcessMessages();
    void SetWindowTitle(std::string title);
    void SetModeTitle();
    void ShowMainMenuBar();
    void ShowInputPalette();
    void ShowResultsPalette();
    GLuint CreateMultisampleTexture(int width, int height);

    bool m_ready = false;
    bool initializedZyfon = false;
    bool initializingZyfon = false;
    int m_exitCode = 0;
    bool m_confirmExit = true;
    bool m_exitRequested = false;
    bool m_exiting = false;
    bool m_stopping = false;
    bool m_hidden = false;
    bool m_testing = false;
    bool m_useProggyClean = false;
    bool m_dpiScaling = true;
    std::string m_eventsFile;
    bool m_recordEvents = false;
    bool m_playEvents = false;
    bool m_eventRecorderStarted = false;
    // Frames left to a hidden playback whose recording has ended before it is judged (-1: none
    // has ended; 0: judged).
    int m_framesAfterHiddenPlayback = -1;
    bool m_handlingUserInput = false;
    std::string m_recorderMessage;
    bool m_showRecorderError = false;
    bool m_captureFrame = false;
    sre::SDLRenderer m_renderer;
    std::shared_ptr<sre::FPS_Camera> m_camera;
    float m_viewScale = 1.0f;
    glm::ivec2 m_windowSize{0, 0};
    glm::ivec2 m_previousWindowSize{0, 0};
    bool m_windowSizeChanged = false;
    bool m_fitCameraRequested = true;
    GLuint m_multisampleTexture = 0;
    int m_multisampleSamples = 4;
    std::shared_ptr<sre::Framebuffer> m_multisampleFramebuffer;
    glm::vec2 m_lastMouseWorld{0, 0};
    bool m_escapePressed = false;
    bool m_showMenuBar = true;
    bool m_showUiShowcase = false;
    bool m_showConsole = false;
    bool m_showShortcuts = true;
    bool m_placeShortcuts = false;
    int m_shortcutsPlacementStep = 0;
    bool m_showSolveDialog = false;
    bool m_showGridDialog = false;
    bool m_showPlotDialog = false;
    bool m_refreshContours = false;
    std::unique_ptr<Toolkit_c> m_inputToolkit;
    std::unique_ptr<Toolkit_c> m_resultsToolkit;
    Toolkit_c* m_currentToolkit = nullptr;
    std::vector<std::unique_ptr<Tool_c>> m_tools;
    bool m_showInputTools = false;
    bool m_showResultsTools = false;
    std::string m_windowTitle;
    std::string m_modelFileName;
    std::shared_ptr<PlotDialog> m_plotDialog;
    std::shared_ptr<GridDialog> m_gridDialog;
    std::unique_ptr<SolveDialog> m_solveDialog;
    std::unique_ptr<ZyfonConsole> zyfon;
    std::unique_ptr<Values_c> m_values;
    std::vector<std::string> m_storedCommands;
    bool m_runZYFONCommandNextPass = false;
    int m_runningStoredCommands = 0;
    bool m_calculating = false;
    bool m_processDialogShown = false;
    int m_updating = 0;

    std::deque<Message> m_messages;
    std::deque<Question> m_questions;
    bool m_messageActive = false;
    bool m_questionActive = false;
    int m_answer = 2;
    std::string m_answeredQuestionName;
    bool m_waitingForMessages = false;
    aem::ModalDialogQueue m_modalDialogs;

    // The parts of the window the view draws and the key handler and the mode switches reach.
    BasemapPart m_basemap{*this};
    ProjectMenu m_projectMenu{*this, m_basemap};
    SettingsMenu m_settingsMenu{m_basemap};
    WindowMenus m_windowMenus{*this, m_basemap};
};

}  // namespace aem
