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
    // The solve, grid and plot dialogs with their open flags. A solve grids through the grid
    // dialog, which hands its grids to the plot dialog.
    struct ResultDialogs {
        std::shared_ptr<PlotDialog> m_plotDialog;    // "Plot Contours" of the engine's grid
        std::shared_ptr<GridDialog> m_gridDialog;    // "Grid Size and Type": what is gridded
        std::unique_ptr<SolveDialog> m_solveDialog;  // "Solve Equations"
        bool m_showSolveDialog = false;              // the solve dialog is shown
        bool m_showGridDialog = false;               // the grid dialog is shown
        bool m_showPlotDialog = false;               // the plot dialog is shown
        // The engine made a grid: the next frame render plots its contours when "Automatically
        // Plot After Grid" is on.
        bool m_refreshContours = false;
    };

    ZyfonView();
    ~ZyfonView() override;

    // Start-up from "settings.json" in the working directory; the exit code when the settings end
    // the program before the window opens, or the window cannot start (no display, no OpenGL 3.3:
    // one line on standard error says what is missing).
    std::optional<int> Init(int argc, char** argv);
    // Start-up with settings already read (tests); false when the window cannot start, and then
    // the view is not started (the window's start failure says why).
    bool Init(const Settings& settings);
    void Run() { m_renderer.startEventLoop(); }
    int ExitCode() const { return m_exit.m_exitCode; }
    void SetExitCode(int code) override { m_exit.m_exitCode = code; }

    bool IsReady() const override { return m_start.m_ready; }
    bool IsInitializing() const override { return m_start.initializingZyfon; }
    bool IsInitialized() const override { return m_start.initializedZyfon; }
    bool IsHidden() const { return m_options.m_hidden; }
    bool IsExitRequested() const override { return m_exit.m_exitRequested; }
    void SetExitRequested() override { m_exit.m_exitRequested = true; }
    bool IsCalculating() const override { return m_progress.m_calculating; }
    bool IsProcessDialogShown() const override { return m_progress.m_processDialogShown; }
    bool IsRunningStoredCommands() const override {
        return m_commands.m_runningStoredCommands != 0;
    }
    bool IsStopping() const { return m_exit.m_stopping; }
    bool IsResultsMode() const override;
    bool IsInputMode() const override;
    bool IsWaitingForMessages() const override { return m_userMessages.m_waitingForMessages; }
    // Whether the code running now handles the user's input (the mouse and key handlers, the UI
    // of a frame), rather than an engine run, which the console marks as such.
    bool HandlesUserInput() const override { return m_input.m_handlingUserInput; }
    void SetHandlesUserInput(bool userInput) override { m_input.m_handlingUserInput = userInput; }
    bool IsTesting() const override { return m_options.m_testing; }
    bool IsRecordingEvents() const override;
    bool EscapePressed() const override { return m_input.m_escapePressed; }
    void SetEscapePressed(bool pressed) override { m_input.m_escapePressed = pressed; }
    bool ShowConsole() const override { return m_windows.m_showConsole; }
    ZyfonConsole* Console() override { return zyfon.get(); }
    Values_c* Values() { return m_values.get(); }
    sre::SDLRenderer& Renderer() override { return m_renderer; }
    glm::ivec2 WindowSize() const override { return m_map.m_windowSize; }

    // Keys and mouse on the canvas.
    void KeyEvent(SDL_Event& event);
    void MouseEvent(SDL_Event& event);

    // Canvas and camera.
    void RefitCamera() override;
    void RequestCameraFit() override { m_map.m_fitCameraRequested = true; }
    void PanCamera(glm::vec2 world) override;
    void ZoomCamera(float clicks) override;
    void ResetGridAndPlots() override;
    // The model objects changed since the last push go to the engine (the changes the user made
    // while an engine run was in progress among them), followed by the reset of the grid and plot
    // dialogs. Nothing while a run is in progress. What the engine changed is taken first, so
    // that no push removes an element the window has not taken.
    void PushModelChanges() override;
    bool HoldsModelChanges() const override;
    void TakeEngineChanges(bool menuOpen) override;
    void LayerChanged() override;
    void RequestContourRefresh() override { m_dialogs.m_refreshContours = true; }
    void PlotOutsideTrace(const std::function<void()>& plot) override;

    // The solve, grid and plot dialogs, their open flags and the engine's notices for them.
    ResultDialogs& Dialogs() { return m_dialogs; }
    PlotDialog* GetPlotDialog() const override { return m_dialogs.m_plotDialog.get(); }
    void StoreGrid(int intervals) override;
    void SetGridType(int code) override;
    void SetContours(int useDefaults, int count, float minimum, float increment,
                     float maximum) override;
    bool ShowsShortcuts() const override { return m_shortcuts.m_showShortcuts; }
    // The height of the main menu bar while it is shown, else 0.
    float MenuBarHeight() const override;

    // Tool palettes and modes.
    Toolkit_c* GetToolkit() const override { return m_modes.m_currentToolkit; }
    Toolkit_c* InputToolkit() const { return m_modes.m_inputToolkit.get(); }
    Toolkit_c* ResultsToolkit() const { return m_modes.m_resultsToolkit.get(); }
    // The input palette's current tool has the label.
    bool IsInputToolCurrent(std::string_view label) const override;
    // F1 and F2: the mode, and the palette window shown or hidden.
    void ToInputMode() override;
    void ToResultsMode() override;
    // The engine solved the model: Results mode when the setting says so.
    void AutoToggleResultsMode() override;
    void ShowResultsTools() override;
    bool GridsAfterSolve() const override { return s_autoGridAfterSolve; }
    bool TogglesResultsModeAfterSolve() const override { return s_autoToggleResultsMode; }
    // The current palette's tool loses the focus (refused in section mode).
    void DeactivateCurrentTool();
    void DrawToolOverlay() override;
    std::complex<double> ToolCoordinate() override;
    bool ToolHasCoordinate() override;
    void ResetToolCoordinate() override;
    bool ShowsInputTools() const override { return m_modes.m_showInputTools; }
    bool ShowsResultsTools() const override { return m_modes.m_showResultsTools; }
    const std::string& WindowTitle() const { return m_modes.m_windowTitle; }

    // Model files, through the Project menu, which also holds its file dialog, the file operation
    // it leaves for the next frame update and its items, as a click on them does.
    void OpenModelFile(const std::filesystem::path& path) { m_projectMenu.OpenModelFile(path); }
    void SaveModelFileAs(const std::filesystem::path& path, bool selectedOnly) {
        m_projectMenu.SaveModelFileAs(path, selectedOnly);
    }
    void SetModelFileName(const std::string& name) override;
    const std::string& ModelFileName() const override { return m_modes.m_modelFileName; }
    ProjectMenu& GetProjectMenu() { return m_projectMenu; }

    // Window toggles.
    void ToggleConsole() override { m_windows.m_showConsole = !m_windows.m_showConsole; }
    void ToggleShortcuts() override { m_shortcuts.m_showShortcuts = !m_shortcuts.m_showShortcuts; }
    void ToggleMenuBar() override { m_windows.m_showMenuBar = !m_windows.m_showMenuBar; }
    bool ShowsImGuiDemo() const override { return m_windows.m_showUiShowcase; }
    void ToggleImGuiDemo() override { m_windows.m_showUiShowcase = !m_windows.m_showUiShowcase; }
    void ToggleLayerDialog() override;
    void ToggleBasemap() override { m_basemap.ToggleBasemap(); }
    void CloseAllWindows() override;
    void CloseAllWindowsAndMenuBar() override;
    void RequestFrameCapture() override { m_frame.m_captureFrame = true; }

    // The basemap, its brightness per mode and its "Transform Basemap" window; the Settings menu
    // with its corrections of what is typed into it.
    bool LoadBasemap(const std::filesystem::path& path, std::string& error) {
        return m_basemap.LoadBasemap(path, error);
    }
    BasemapState& Basemap() override { return m_basemap.State(); }
    BasemapPart& GetBasemapPart() { return m_basemap; }
    SettingsMenu& GetSettingsMenu() { return m_settingsMenu; }

    // User messages and questions.
    void ShowUserMessage(std::string_view text, std::string_view title, bool insertAtFront,
                         bool waitForUser, bool showOk, bool* stillBusy) override;
    int AskUserQuestion(std::string_view text, std::string_view title) override;
    int GetQuestionAnswer(const std::string& name) override;
    std::string GetUniqueMessageName(std::string_view title) const override;
    bool MessagesPending() const override {
        return !m_userMessages.m_messages.empty() || !m_userMessages.m_questions.empty();
    }
    std::vector<std::string> PendingMessageNames() const;
    std::vector<std::string> PendingQuestionNames() const override;
    std::vector<std::string> PendingQuestionTexts() const;
    std::vector<std::string> PendingMessageTexts() const;

    // The queue of object dialogs; the one queued last shows every frame.
    ModalDialogQueue& ModalDialogs() { return m_modalDialogs; }

    // Stored commands, progress and exit.
    void StoreZYFONCommand(std::string command) override;
    const std::vector<std::string>& StoredCommands() const { return m_commands.m_storedCommands; }
    void BeginCalculating() override;
    void EndCalculating() override;
    void ShowProcessDialog(std::string_view text) override;
    void HideProcessDialog() override;
    void BeginUpdate() override { m_progress.m_updating = 1; }
    void EndUpdate() override { m_progress.m_updating = 0; }
    void RequestExit() override;
    void StopRecordingEvents() override;

  private:
    // The start-up settings the view goes on following after Init.
    struct StartOptions {
        bool m_hidden = false;          // "hidden": a playback drives a window not shown
        bool m_testing = false;         // "testing": the Testing menu, the UI showcase
        bool m_useProggyClean = false;  // "font" "ProggyClean": the UI library's own font
        bool m_dpiScaling = true;       // fonts follow the display's scale (no "display scale")
    };
    // The view's start: Init, then the engine's initialise pass in the first frame update.
    struct StartState {
        bool m_ready = false;            // Init has ended: the engine's callbacks reach the view
        bool initializedZyfon = false;   // the engine's initialise pass has run
        bool initializingZyfon = false;  // the initialise pass runs; its frames do not start it
    };
    // The exit sequence, which a frame update runs, and the code the program ends with.
    struct ExitState {
        int m_exitCode = 0;               // 1 after a fatal stop or an unfinished hidden playback
        bool m_confirmExit = true;        // the sequence asks "Exit Zyfon" first
        bool m_exitRequested = false;     // the sequence runs at the next frame update
        bool m_closeAfterPopups = false;  // the close button came over a message or question
        bool m_exiting = false;           // the sequence has started and is not run again
        bool m_stopping = false;          // it has ended: messages are dropped, the loop stops
    };
    // Event recording and playback, which the renderer carries out.
    struct EventRecording {
        std::string m_eventsFile;             // "play events file" or "record events file"
        bool m_recordEvents = false;          // recording asked for and not stopped yet
        bool m_playEvents = false;            // playback asked for and not seen to end yet
        bool m_eventRecorderStarted = false;  // the first frame update started the recorder
        // Frames left to a hidden playback whose recording has ended before it is judged (-1:
        // none has ended; 0: judged).
        int m_framesAfterHiddenPlayback = -1;
        std::string m_recorderMessage;     // the recorder's error text
        bool m_showRecorderError = false;  // the text shows as an "Error" at the next render
    };
    // The map camera, the window it looks through and the mouse point it pans by.
    struct MapCamera {
        std::shared_ptr<sre::FPS_Camera> m_camera;  // looks down -z on the canvas's window
        float m_viewScale = 1.0f;                   // scale of its start position and speed
        glm::ivec2 m_windowSize{0, 0};              // drawable size in pixels this frame
        glm::ivec2 m_previousWindowSize{0, 0};      // the size after the last frame render
        bool m_windowSizeChanged = false;           // the two sizes differ this frame
        bool m_fitCameraRequested = true;           // the next update fits it to the canvas
        glm::vec2 m_lastMouseWorld{0, 0};           // world point of the last mouse event
    };
    // What a frame is drawn into: the multisample target while "Smooth Lines" is on, and the
    // capture of the next drawn frame.
    struct FrameTarget {
        GLuint m_multisampleTexture = 0;  // colour texture of the target; 0 before the first
        int m_multisampleSamples = 4;     // samples per pixel
        std::shared_ptr<sre::Framebuffer> m_multisampleFramebuffer;  // the target itself
        bool m_captureFrame = false;  // the next drawn frame is captured (F8, the engine)
    };
    // The user's input as the handlers see it.
    struct InputState {
        bool m_handlingUserInput = false;  // the code running handles input, not an engine run
        bool m_escapePressed = false;      // Escape pressed this frame and not taken yet
    };
    // The windows the View menu and the function keys show, besides the palettes, the dialogs and
    // the "Shortcuts" window.
    struct ShownWindows {
        bool m_showMenuBar = true;      // the main menu bar
        bool m_showUiShowcase = false;  // the UI library's showcase (drawn when testing)
        bool m_showConsole = false;     // the "Command Console" (Init shows it)
    };
    // The "Shortcuts" window at the top right corner below the menu bar.
    struct ShortcutsWindow {
        bool m_showShortcuts = true;    // the window is shown
        bool m_placeShortcuts = false;  // it goes to its corner when next drawn
        // 2 after "Automatically Plot After Grid" was toggled (the window changes size): one
        // frame goes by, then the window is placed at its corner (1), and 0 again.
        int m_shortcutsPlacementStep = 0;
    };
    // The two modes: their palettes and tools, the palettes' windows, and the window title, which
    // names the mode and the model file.
    struct Modes {
        std::unique_ptr<Toolkit_c> m_inputToolkit;     // "Input": the editing tools
        std::unique_ptr<Toolkit_c> m_resultsToolkit;   // "Result": the query tools
        Toolkit_c* m_currentToolkit = nullptr;         // the mode's palette, which the mouse works
        std::vector<std::unique_ptr<Tool_c>> m_tools;  // both palettes' tools, deleted before them
        bool m_showInputTools = false;                 // the Input palette's window is shown
        bool m_showResultsTools = false;               // the Result palette's window is shown
        std::string m_windowTitle;                     // the mode's title and the file's name
        std::string m_modelFileName;                   // the model file; empty for a new model
    };
    // Engine commands stored by the dialogs for the next frame update.
    struct EngineCommands {
        std::vector<std::string> m_storedCommands;  // oldest first
        bool m_runZYFONCommandNextPass = false;     // the next frame update runs them
        int m_runningStoredCommands = 0;            // 1 while they run, as a dialog's commands
    };
    // The progress popups around long work and the bracket around a batch of model updates.
    struct Progress {
        bool m_calculating = false;         // "Calculating..." shows until the work ends
        bool m_processDialogShown = false;  // "Please Wait" shows; it closes when this clears
        int m_updating = 0;                 // 1 between BeginUpdate and EndUpdate
    };
    // The user messages and questions that wait to be shown or answered. Exactly one kind owns
    // the screen at a time.
    struct UserMessages {
        struct Message {
            std::string text;           // what the popup says
            std::string name;           // its title, made unique among those pending
            bool showOk = true;         // it has an "OK" button
            bool* stillBusy = nullptr;  // without "OK" it closes once this is false
            bool openPopup = true;      // its popup opens when it is next at the front
        };
        struct Question {
            std::string text;       // what the popup asks
            std::string name;       // its title, made unique among the pending messages
            bool openPopup = true;  // its popup opens when it is next at the front
        };
        std::deque<Message> m_messages;      // first in, first out (front insertions aside)
        std::deque<Question> m_questions;    // last in, first out
        bool m_messageActive = false;        // a message owns the screen: questions wait
        bool m_questionActive = false;       // a question owns the screen: messages wait
        int m_answer = 2;                    // the last answer: 0 Yes, 1 No, 2 none
        std::string m_answeredQuestionName;  // the question m_answer answers
        bool m_waitingForMessages = false;   // a nested frame loop waits for the answers
    };

    void InitializeZYFON();
    // Frame handlers, bound to the frame loop by Init.
    void FrameUpdate(float seconds);
    void FrameRender();
    void QuitRequested();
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
    void FitCameraToCanvas();
    void UpdateCanvasFromCamera();
    void RunStoredZYFONCommand();
    void PrepareExit();
    bool IsMessageNameUnique(const std::string& name) const;
    void WaitForMessages();
    void StopWaitingForMessages();
    void ShowMessages();
    void CheckEventPlayback();
    void MergeExcessMessages();
    void CreateToolPalettes();
    void SwitchToInputMode();
    void SwitchToResultsMode();
    void SetWindowTitle(std::string title);
    void SetModeTitle();
    void ShowMainMenuBar();
    void ShowShortcutsWindow(bool* open);
    void ShowInputPalette();
    void ShowResultsPalette();
    GLuint CreateMultisampleTexture(int width, int height);

    sre::SDLRenderer m_renderer;           // window, GL context and frame loop; destroyed last
    StartOptions m_options;                // what "settings.json" asked for
    StartState m_start;                    // Init and the engine's initialise pass
    ExitState m_exit;                      // the exit sequence and the exit code
    EventRecording m_recording;            // the events recorded or played
    MapCamera m_map;                       // the camera over the canvas
    FrameTarget m_frame;                   // the target frames are drawn into
    InputState m_input;                    // keys and the user's input
    ShownWindows m_windows;                // menu bar, console and showcase shown
    ShortcutsWindow m_shortcuts;           // the "Shortcuts" window
    ResultDialogs m_dialogs;               // the solve, grid and plot dialogs
    Modes m_modes;                         // palettes, tools and the window title
    EngineCommands m_commands;             // commands for the next frame update
    Progress m_progress;                   // the progress popups and the update bracket
    UserMessages m_userMessages;           // the pending messages and questions
    std::unique_ptr<ZyfonConsole> zyfon;   // the command console, the engine's only input
    std::unique_ptr<Values_c> m_values;    // the model's settings and change flags
    aem::ModalDialogQueue m_modalDialogs;  // the objects' dialogs waiting to show
    // The parts of the window the view draws and the key handler and the mode switches reach.
    BasemapPart m_basemap{*this};                 // the map image beneath the canvas
    ProjectMenu m_projectMenu{*this, m_basemap};  // Project and Edit menus, model files
    SettingsMenu m_settingsMenu{m_basemap};       // the Settings menu
    WindowMenus m_windowMenus{*this, m_basemap};  // View, Utilities, Help, Testing menus
};

}  // namespace aem
