/*
 * Runs the window from start to exit: Init builds the renderer, dialogs, console, model container
 * and palettes, after which the renderer calls back for updates, drawing and input. FrameUpdate
 * starts the engine, carries model changes both ways, runs stored commands and keeps camera and
 * canvas in step; FrameRender then draws the map, the windows and the popups. Frames can also be
 * drawn from inside a command or a waiting question, so many flags here tell such an inner frame
 * what to leave alone. An exit passes through flags too, from the request through PrepareExit to
 * the end of the event loop.
 */
#include "gui/app/zyfon_view.h"

#include <GL/glew.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "frontend/front_end.h"
#include "frontend/varel_store.h"
#include "gui/app/embedded_font.h"
#include "gui/app/gui_front_end.h"
#include "gui/app/zyfon_values.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/draw_routines.h"
#include "gui/bridge/external.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/grid_dialog.h"
#include "gui/dialogs/gui.h"
#include "gui/dialogs/layer_dialog.h"
#include "gui/dialogs/plot_dialog.h"
#include "gui/dialogs/solve_dialog.h"
#include "gui/families/array_container.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/menu_hooks.h"
#include "gui/tools/tool.h"
#include "gui/widgets/hover_tooltip.h"
#include "gui/widgets/misc.h"
#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"
#include "sre/RenderPass.h"
#include "sre/Renderer.h"

namespace aem {

namespace {

// Frame updates that a hidden playback's last events get before its unfinished end is judged.
constexpr int kFramesAfterHiddenPlayback = 2;
// More pending messages than this are merged into one.
constexpr std::size_t kMaxPendingMessages = 5;
// The font's size at display scale 1, in pixels.
constexpr float kFontPixels = 13.0f;
// Each zoom step changes the visible world height by this fraction.
constexpr float kZoomStep = 0.06f;
// The narrowest visible world extent, in units of the single-precision spacing at the window's
// coordinates (at least those of 1): below it the canvas's corners would no longer be told apart.
constexpr float kMinResolvableSteps = 64.0f;

const char* kCalculating = "        Calculating...        ";

}  // namespace

// The view enters itself in gui() under each of its narrow interfaces before Init makes the
// objects that look it up there. The destructor clears the same pointers, so one view at a time
// can be registered.
ZyfonView::ZyfonView() {
    ExitOnAbort();
    gui().viewPort = this;
    gui().dialogs = &m_modalDialogs;
    InstallMessageView(this);
    gui().shell = this;
    gui().toolHost = this;
    gui().dialogHost = this;
    gui().frontEndHost = this;
}

ZyfonView::~ZyfonView() {
    // The hooks hold addresses of this view's flags and a function that captures this, so they are
    // emptied before the members they lead to are gone.
    MenuHooks& hooks = GetMenuHooks();
    hooks.solveDialogOpen = nullptr;
    hooks.gridDialogOpen = nullptr;
    hooks.plotDialogOpen = nullptr;
    hooks.recentreShortcuts = nullptr;
    m_dialogs.m_solveDialog.reset();
    m_dialogs.m_gridDialog.reset();
    m_dialogs.m_plotDialog.reset();
    // The objects that go with the container still leave the dialog queue; the console, the
    // values and the canvas go first.
    if (gui().arrays != nullptr) {
        gui().arrays->AttachWindow({.viewPort = this, .dialogs = &m_modalDialogs});
    }
    zyfon.reset();
    // The shared pointer is cleared before its object is destroyed, so code reached meanwhile
    // finds null and not a dead object; the canvas below is handled the same way.
    gui().values = nullptr;
    m_values.reset();
    gui().canvas = nullptr;
    delete g_graphicsWindow;
    g_graphicsWindow = nullptr;
    delete gui().arrays;
    gui().arrays = nullptr;
    if (m_frame.m_multisampleTexture != 0) glDeleteTextures(1, &m_frame.m_multisampleTexture);
    zyfon::frontend::installFrontEnd(nullptr);
    gui().frontEndHost = nullptr;
    gui().dialogHost = nullptr;
    gui().toolHost = nullptr;
    gui().shell = nullptr;
    gui().dialogs = nullptr;
    gui().viewPort = nullptr;
    InstallMessageView(nullptr);
}

std::optional<int> ZyfonView::Init(int, char**) {
    Settings settings;
    // The settings are read before a window exists, so bad ones end the program with nothing but
    // text output.
    if (std::optional<int> exitCode = ReadSettings(kSettingsFile, settings, std::cout, std::cerr)) {
        return exitCode;
    }
    if (!Init(settings)) {
        std::cerr << "Zyfon's window cannot start: " << m_renderer.startFailure()
                  << ". ./run.sh FILE runs command files without a window." << std::endl;
        return 1;
    }
    return std::nullopt;
}

// The order of the steps is part of the contract: the renderer starts before ImGui or OpenGL is
// used, the canvas before the dialogs, the values and the container before the engine's set-up,
// and the palettes after the container whose parts they take. False means that the renderer did
// not start, and nothing after that point has been made.
bool ZyfonView::Init(const Settings& settings) {
    m_options.m_dpiScaling = settings.dpiScaling;
    m_options.m_testing = settings.testing;
    m_recording.m_eventsFile = settings.eventsFile;
    m_recording.m_playEvents = settings.playEvents;
    m_recording.m_recordEvents = settings.recordEvents;
    m_options.m_hidden = settings.hidden;
    m_options.m_useProggyClean = settings.useProggyClean;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // The window is hidden only when events are played as well; otherwise it is shown and can be
    // resized.
    flags |=
        (m_options.m_hidden && m_recording.m_playEvents) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    // Both coordinates must be positive to count. The default pair of -1 leaves the placing to the
    // renderer, and so does a pair with a 0 in it.
    if (settings.positionX > 0 && settings.positionY > 0) {
        m_renderer.setWindowPosition({settings.positionX, settings.positionY});
    }
    m_renderer.setWindowSize({settings.width, settings.height});
    m_renderer.init().withMinimalRendering(true).withSdlWindowFlags(flags).withDpiScaling(
        m_options.m_dpiScaling);
    if (!m_renderer.startFailure().empty()) return false;
    m_renderer.SetFramePacing(settings.framePacing);
    if (m_options.m_testing) m_settingsMenu.SetSmoothLines(false);
    // In a hidden run no one can answer the exit question, so it is not asked, except in testing,
    // where it stays part of what is played.
    if (m_options.m_hidden && !m_options.m_testing) m_exit.m_confirmExit = false;

    m_renderer.updateHandler = [this](float seconds) { FrameUpdate(seconds); };
    m_renderer.renderHandler = [this] { FrameRender(); };
    m_renderer.quitHandler = [this] { QuitRequested(); };
    m_renderer.keyHandler = [this](SDL_Event& event) { KeyEvent(event); };
    m_renderer.mouseHandler = [this](SDL_Event& event) { MouseEvent(event); };
    m_renderer.holdPressHandler = [this](const SDL_Event& press) { return HoldPress(press); };
    // The windows placed at the application window's corners and edges keep them after the
    // window is resized, maximised or restored.
    m_renderer.windowSizeChangedHandler = [this] { PlaceWindowsAgain(); };
    m_renderer.windowMaximizedHandler = [this] { PlaceWindowsAgain(); };
    m_renderer.windowRestoredHandler = [this] { PlaceWindowsAgain(); };

    const float s = m_map.m_viewScale;
    m_map.m_camera = sre::FPS_Camera::create()
                         .withPosition({0.0f, -2.5f * s, 4.0f * s})
                         .withDirection({0.0f, 0.0f, -1.0f})
                         .withUpDirection({0.0f, 1.0f, 0.0f})
                         .withWorldUpDirection({0.0f, 1.0f, 0.0f})
                         .withSpeed(2.0f * s)
                         .withWorldHalfHeight(3.5f)
                         .build();

    ImGuiIO& io = ImGui::GetIO();
    io.ConfigInputTextCursorBlink = false;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // ImGui reads and saves window places through IniFilename. With null there the dialogs start
    // from the program's own placement on each run.
    if (!settings.initializeDialogsFromFile) {
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
    }
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameRounding = 3.0f;
    style.ItemSpacing = ImVec2(11.0f, 7.0f);
    style.Colors[ImGuiCol_ModalWindowDimBg] =
        ImVec4(204 / 255.0f, 204 / 255.0f, 204 / 255.0f, 25 / 255.0f);

    std::string title = "ZYFON";
    // When the recorder cannot be set up, a hidden run ends at once with code 1, as no one would
    // see a popup. A visible one goes on, and FrameRender shows the text in its first frame.
    if (!m_renderer.setupEventRecorder(m_recording.m_recordEvents, m_recording.m_playEvents,
                                       m_recording.m_eventsFile, m_recording.m_recorderMessage)) {
        if (m_options.m_hidden) {
            sre::logError("Setup", __FILE__, __LINE__, "%s", m_recording.m_recorderMessage.c_str());
            std::exit(1);
        }
        m_recording.m_showRecorderError = true;
    } else if (m_recording.m_playEvents) {
        title = "ZYFON -- PLAYING EVENTS";
    } else if (m_recording.m_recordEvents) {
        title = "ZYFON -- RECORDING EVENTS";
    }
    m_renderer.setWindowTitle(title);

    g_graphicsWindow = new GraphicsWindow();
    gui().canvas = g_graphicsWindow;
    // Each dialog takes the next one in the chain, so they are made backwards: plot, then grid
    // with the plot dialog, then solve with the grid dialog.
    m_dialogs.m_plotDialog = std::make_shared<PlotDialog>();
    const int layer = ENGNmngetlayer();
    const int boundary = ENGNmnleaklayer();
    m_dialogs.m_gridDialog = std::make_shared<GridDialog>(m_dialogs.m_plotDialog, layer, boundary);
    m_dialogs.m_solveDialog = std::make_unique<SolveDialog>(m_dialogs.m_gridDialog);
    MenuHooks& hooks = GetMenuHooks();
    // The menus get the addresses of the show flags, so a menu item and the dialog's own close
    // button work on the same flag. The destructor must empty these hooks.
    hooks.solveDialogOpen = &m_dialogs.m_showSolveDialog;
    hooks.gridDialogOpen = &m_dialogs.m_showGridDialog;
    hooks.plotDialogOpen = &m_dialogs.m_showPlotDialog;
    // "Automatically Plot After Grid" was toggled: the "Shortcuts" window changes size and is
    // placed again.
    hooks.recentreShortcuts = [this] { m_shortcuts.m_shortcutsPlacementStep = 2; };
    zyfon = std::make_unique<ZyfonConsole>();
    m_values = std::make_unique<Values_c>();
    gui().values = m_values.get();
    s_autoGridAfterSolve = settings.autoGridAfterSolve;
    s_autoToggleResultsMode = settings.autoToggleResultsMode;
    s_autoPlotAfterGrid = settings.autoPlotAfterGrid;
    gui().arrays = new ArrayContainer_c();
    gui().arrays->AttachWindow(gui());
    // The varel store, which the engine's varels keep their arrays in, exists before the engine.
    zyfon::frontend::qvStorage();
    // Installed before SetUpEngine, so that what the engine calls during its set-up already
    // reaches the window.
    InstallGuiFrontEnd();

    m_windows.m_showConsole = true;
    zyfon->SetUpEngine();
    // Layer 1 always has its global aquifer, so that a model saved before any aquifer edit keeps
    // the layer's values and the edit tool has a dialog for empty ground.
    gui().arrays->Aquifers().NewInfAquifer()->FromZYFON(1);
    g_graphicsWindow->SyncWithEngine();
    SetLayersShown(settings.numLayersToShow);
    SetShowBottomBoundary(settings.showBottomBoundary);
    m_basemap.SetBasemapBrightness(false, BasemapBrightness(false));
    m_basemap.SetBasemapBrightness(true, BasemapBrightness(true));
    SetTooltipDelay(kTooltipDelayOn);
    if (!settings.basemapFile.empty()) m_projectMenu.LoadBasemapAtStart(settings.basemapFile);

    CreateToolPalettes();
    m_modes.m_showInputTools = true;

    SetupFonts(settings.displayScale);
    // Raised last. SetupFonts above also calls PlaceWindowsAgain, which returns at once while this
    // is false; the dialogs have their first placement still to come anyway.
    m_start.m_ready = true;
    return true;
}

// Rebuilds the embedded font at the new size and scales the style with it; with ProggyClean the
// font atlas is left as it is. The pixel size is rounded to a whole number: a scale of 1.5 gives
// 13 * 1.5 = 19.5, hence 20.
void ZyfonView::SetupFonts(float scale) {
    if (!m_options.m_useProggyClean) {
        ImGuiIO& io = ImGui::GetIO();
        io.Fonts->Clear();
        ImFontConfig config;
        // The font data is part of the program, so ImGui must not free it when the atlas is
        // cleared.
        config.FontDataOwnedByAtlas = false;
        io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(kEmbeddedFont.data()),
                                       static_cast<int>(kEmbeddedFont.size()),
                                       std::round(kFontPixels * scale), &config);
        // The texture on the graphics card still holds the old glyphs, so it is dropped and made
        // again from the new atlas.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // ScaleAllSizes multiplies the sizes as they are now, so it gets the ratio of the new scale to
    // the old: from 1 to 2 the factor is 2, from 2 to 1.5 it is 0.75. SetDisplayScale must come
    // after it, or the old scale would be lost and the ratio would be 1.
    ImGui::GetStyle().ScaleAllSizes(scale / g_graphicsWindow->GetDisplayScale());
    g_graphicsWindow->SetDisplayScale(scale);
    PlaceWindowsAgain();
}

void ZyfonView::PlaceWindowsAgain() {
    // Window events and the font set-up can call this before Init is through, when the dialogs
    // used below may not exist yet.
    if (!m_start.m_ready) return;
    if (zyfon) zyfon->ResetPlacement();
    if (m_modes.m_inputToolkit) {
        m_modes.m_inputToolkit->MarkAllTools();
        m_modes.m_resultsToolkit->MarkAllTools();
    }
    RequestLayerDialogReposition();
    RequestTransformBasemapReposition();
    m_dialogs.m_solveDialog->RequestPlacement();
    m_dialogs.m_gridDialog->RequestPlacement();
    m_dialogs.m_plotDialog->RequestPlacement();
    m_shortcuts.m_placeShortcuts = true;
    // The model objects' dialogs are centred in the new size: one open now moves at once, so
    // that a smaller window does not leave it off the screen.
    if (gui().arrays) gui().arrays->ResetFlags();
}

void ZyfonView::InitializeZYFON() {
    SRE_LOG_ASSERT(!m_start.initializedZyfon && !m_start.initializingZyfon);
    // StartEngine may draw frames of its own. This flag keeps their FrameUpdate from starting the
    // engine a second time.
    m_start.initializingZyfon = true;
    zyfon->StartEngine();
    m_start.initializingZyfon = false;
    m_start.initializedZyfon = true;
}

// Frame update.

void ZyfonView::FrameUpdate(float) {
    if (!m_start.initializedZyfon && !m_start.initializingZyfon) InitializeZYFON();
    // Recording and playback begin once the engine has started, so events are not taken or fed
    // during its start-up. m_eventRecorderStarted makes this happen once, and CheckEventPlayback
    // relies on it to tell a playback not yet begun from a finished one.
    if ((m_recording.m_recordEvents || m_recording.m_playEvents) &&
        !m_recording.m_eventRecorderStarted && m_start.initializedZyfon) {
        if (m_recording.m_recordEvents) {
            m_renderer.startRecordingEvents();
        } else {
            m_renderer.startPlayingEvents();
        }
        m_recording.m_eventRecorderStarted = true;
    }
    // A close request that came while a message was up was put off by QuitRequested; with the last
    // message answered it becomes a real request in this same frame.
    if (m_exit.m_closeAfterPopups && !MessagesPending()) {
        m_exit.m_closeAfterPopups = false;
        m_exit.m_exitRequested = true;
    }
    if (m_exit.m_exitRequested) PrepareExit();
    // The loop ends only when no message is left, so an error raised while exiting can still be
    // read.
    if (m_exit.m_stopping && !MessagesPending()) m_renderer.stopEventLoop();
    m_projectMenu.ProcessPendingFileOperation();
    zyfon->Update();
    PushModelChanges();
    // Between engine runs: what the engine changed outside them (a wrapper call) is taken here;
    // during a run the console takes it after each command.
    if (!zyfon->IsInsideEngine()) TakeEngineChanges(false);
    // Stored commands run at once: a console waiting for a typed line stops waiting, and they
    // run on the frame after its run; a command that really runs keeps them until it is done.
    if (m_commands.m_runZYFONCommandNextPass) {
        if (zyfon->IsWaitingForUser()) {
            zyfon->EndWait();
        } else if (!zyfon->IsInsideEngine()) {
            RunStoredZYFONCommand();
        }
    }
    if (g_graphicsWindow->BackgroundChanged()) g_graphicsWindow->SetBackgroundChanged(false);

    m_map.m_windowSize = m_renderer.getWindowSizeInPixels();
    m_map.m_windowSizeChanged = m_map.m_windowSize != m_map.m_previousWindowSize;
    if (m_options.m_dpiScaling && m_map.m_windowSizeChanged) {
        const float d = m_renderer.getDisplayScale();
        const float p = g_graphicsWindow->GetDisplayScale();
        // Small differences are let pass, since each change rebuilds the font: at a canvas scale
        // of 1.5, a display scale from about 1.4 to 1.6 changes nothing.
        if (p - 0.1f > d || d > p + 0.1f) SetupFonts(d);
    }
    // Two directions meet here. A canvas set by the engine, a resize or an explicit request moves
    // the camera to the canvas; a camera moved by the user skips that step and only the canvas
    // follows.
    const bool refit = m_map.m_fitCameraRequested ||
                       g_graphicsWindow->Coordinates().IsSetByEngine() || m_map.m_windowSizeChanged;
    if (refit || m_map.m_camera->isChanged()) {
        if (refit) FitCameraToCanvas();
        UpdateCanvasFromCamera();
    }
    m_windowMenus.Update();
    EndUnfinishedHiddenPlayback();
}

// Steps out of TRACE for the plot and goes back in only if it was in TRACE before, so the caller
// finds the engine in the state it left it.
void ZyfonView::PlotOutsideTrace(const std::function<void()>& plot) {
    const bool leftTrace = zyfon->ExitTrace();
    plot();
    if (leftTrace) zyfon->EnterTrace();
}

bool ZyfonView::HoldPress(const SDL_Event&) {
    return zyfon->EndWaitForPress();
}

bool ZyfonView::HoldsModelChanges() const {
    return m_values != nullptr && m_values->HasHeldChanges();
}

// Outside a run the engine's own changes are read back first, so that the push does not send model
// objects that lack them. Then the changes held during the run are marked, and the push happens
// only if some flag is up.
void ZyfonView::PushModelChanges() {
    if (zyfon->IsInsideEngine()) return;
    TakeEngineChanges(false);
    m_values->ReleaseHeldChanges();
    if (!m_values->Changed()) return;
    gui().arrays->ToZYFON();
    ResetGridAndPlots();
}

void ZyfonView::TakeEngineChanges(bool menuOpen) {
    ArrayContainer_c* arrays = gui().arrays;
    // A push or a read-back in progress (the engine left TRACE for a push) takes it afterwards.
    if (arrays == nullptr || arrays->IsSyncing() || !arrays->LElementsChangedInZYFON()) return;
    arrays->FromZYFON(menuOpen);
    ResetGridAndPlots();
}

void ZyfonView::EndUnfinishedHiddenPlayback() {
    // A negative count means that no hidden playback has ended, which is the usual case.
    if (m_recording.m_framesAfterHiddenPlayback < 0) return;
    // Frames are drawn on without input until the judgement; a command still running is
    // waited for.
    m_renderer.SetAppUpdated(true);
    if (zyfon->IsEngineBusy()) return;
    // CheckEventPlayback sets the count to 2: the next two idle updates lower it to 1 and 0, and
    // the third passes on to the judgement. It then stays at 0, so later updates keep dropping
    // messages, while the test on the exit flags lets the exit start once.
    if (m_recording.m_framesAfterHiddenPlayback > 0) {
        --m_recording.m_framesAfterHiddenPlayback;
        return;
    }
    // From now on no one answers a message or a question: the exit waits for none of them.
    DropPendingMessages();
    if (m_exit.m_exitRequested || m_exit.m_exiting || m_exit.m_stopping) return;
    std::cerr << "Error: the played events file \"" << m_recording.m_eventsFile
              << "\" has ended but the program has not stopped; exiting with code 1." << std::endl;
    m_exit.m_exitCode = 1;
    RequestExit();
}

// The queues and the active flags are cleared together: a flag left up over an empty queue would
// block the other kind of popup. The loop waiting for an answer is ended too, as no popup remains
// to end it.
void ZyfonView::DropPendingMessages() {
    m_userMessages.m_messages.clear();
    m_userMessages.m_questions.clear();
    m_userMessages.m_messageActive = false;
    m_userMessages.m_questionActive = false;
    StopWaitingForMessages();
}

void ZyfonView::FitCameraToCanvas() {
    float xLL = 0.0f;
    float yLL = 0.0f;
    float xUR = 0.0f;
    float yUR = 0.0f;
    g_graphicsWindow->Coordinates().GetWindow(xLL, yLL, xUR, yUR);
    const glm::vec2 plotSize(xUR - xLL, yUR - yLL);
    const glm::vec2 plotCenter(xLL + 0.5f * plotSize.x, yLL + 0.5f * plotSize.y);
    // A window without area would mean a division by zero. The early return also leaves the fit
    // request standing, so it is met once the window has a size.
    if (m_map.m_windowSize.x <= 0 || m_map.m_windowSize.y <= 0) return;
    const float aspect =
        static_cast<float>(m_map.m_windowSize.x) / static_cast<float>(m_map.m_windowSize.y);
    // Fits the whole plot area into the window with its shape kept. For a plot 200 wide and 100
    // high, a 3000 by 1000 window is wider in shape (3 against 2), so the height decides and the
    // half height is 50. A 1000 by 1000 window must show the full width: max(200 * 1000 / 1000,
    // 100) = 200, a half height of 100.
    if (aspect > plotSize.x / plotSize.y) {
        m_map.m_camera->setWorldHalfHeight(plotSize.y / 2.0f);
    } else {
        const float heightToFitWidth =
            std::max(plotSize.x * m_map.m_windowSize.y / m_map.m_windowSize.x, plotSize.y);
        m_map.m_camera->setWorldHalfHeight(heightToFitWidth / 2.0f);
    }
    m_map.m_camera->setPosition({plotCenter.x, plotCenter.y, 10.0f});
    m_map.m_fitCameraRequested = false;
}

// The reverse of FitCameraToCanvas: the world points under the window's lower left and upper right
// corners become the canvas's bounds. After a fit these usually reach beyond the plot area in one
// direction, since the window's shape seldom matches it.
void ZyfonView::UpdateCanvasFromCamera() {
    if (m_map.m_windowSize.x <= 0 || m_map.m_windowSize.y <= 0) return;
    const glm::vec3 worldLL = m_map.m_camera->screenPointToRay({0.0f, 0.0f})[0];
    const glm::vec3 worldUR = m_map.m_camera->screenPointToRay(
        {float(m_map.m_windowSize.x), float(m_map.m_windowSize.y)})[0];
    // Tied to the visible width, so that a key press moves the picture by the same share of the
    // window at each zoom.
    m_map.m_camera->setSpeed((worldUR.x - worldLL.x) / 40.0f);
    g_graphicsWindow->Coordinates().Set(worldLL.x, worldLL.y, worldUR.x, worldUR.y);
    // The world size of one unscaled pixel: 100 units over 1000 pixels give 0.1, and at display
    // scale 2 this becomes 0.2. The difference is taken in double, as the corners can be large
    // numbers close together.
    const double unitsPerPixel = (double{worldUR.y} - worldLL.y) / m_map.m_windowSize.y *
                                 g_graphicsWindow->GetDisplayScale();
    if (unitsPerPixel > 0.0) g_graphicsWindow->SetUnitsPerPixel(unitsPerPixel);
    // Canvas and camera agree now. Both marks are cleared, or the next FrameUpdate would repeat
    // the work without a new cause.
    g_graphicsWindow->Coordinates().SetSetByEngine(false);
    m_map.m_camera->resetChangedFlag();
}

void ZyfonView::RefitCamera() {
    if (!m_start.initializedZyfon) return;
    FitCameraToCanvas();
    UpdateCanvasFromCamera();
}

// Called after a push to the engine and after a read-back from it: the grid, contours and trace
// lines on show belong to the model as it was before.
void ZyfonView::ResetGridAndPlots() {
    m_dialogs.m_plotDialog->Reset();
    m_dialogs.m_gridDialog->Reset();
    if (ENGNlfdwmouse()) g_graphicsWindow->ClearContours(false);
    g_graphicsWindow->ClearTraceLines();
}

void ZyfonView::LayerChanged() {
    if (gui().arrays != nullptr) gui().arrays->Redraw();
    if (!m_dialogs.m_gridDialog || !m_values) return;
    // A copy of the current grid with the layer and boundary replaced shows whether the picture
    // still fits. The comparison must come before SetLayerAndBoundary, which overwrites the values
    // compared; a notice that repeats the current layer and boundary keeps the contours and
    // traces.
    GridData now = m_dialogs.m_gridDialog->Current();
    now.m_layer = m_values->Layer();
    now.m_boundary = m_values->Boundary();
    if (!IsSameGrid(m_dialogs.m_gridDialog->Current(), now)) {
        if (ENGNlfdwmouse()) g_graphicsWindow->ClearContours(false);
        g_graphicsWindow->ClearTraceLines();
    }
    m_dialogs.m_gridDialog->SetLayerAndBoundary(now.m_layer, now.m_boundary);
}

// The caller owns the returned texture: FrameRender deletes it before making the next one, and the
// destructor deletes the last.
GLuint ZyfonView::CreateMultisampleTexture(int width, int height) {
    glEnable(GL_MULTISAMPLE);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, m_frame.m_multisampleSamples, GL_SRGB8,
                            width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    sre::reportGLErrors("Multisample Texture");
    return texture;
}

// Frame render.

float ZyfonView::MenuBarHeight() const {
    // The height is worked out from the font and the padding, so it is known before the bar is
    // drawn: a 13 pixel font with a padding of 3 gives 19. A hidden bar takes no room.
    if (!m_windows.m_showMenuBar) return 0.0f;
    return ImGui::GetFontSize() + 2.0f * ImGui::GetStyle().FramePadding.y;
}

void ZyfonView::ShowMainMenuBar() {
    if (!m_windows.m_showMenuBar) return;
    // ImGui wants EndMainMenuBar only when Begin returned true, hence the early return.
    if (!ImGui::BeginMainMenuBar()) return;
    m_projectMenu.Draw();
    m_windowMenus.ShowViewMenu();
    m_settingsMenu.Draw();
    m_windowMenus.Draw();
    ImGui::EndMainMenuBar();
}

void ZyfonView::FrameRender() {
    const bool smoothLines = m_settingsMenu.SmoothLines();
    if (smoothLines && (m_map.m_windowSizeChanged || !m_frame.m_multisampleFramebuffer)) {
        // The texture is made directly through OpenGL and its number is about to be overwritten,
        // so the old one must be deleted here or it would stay on the graphics card.
        if (m_frame.m_multisampleTexture != 0) glDeleteTextures(1, &m_frame.m_multisampleTexture);
        m_frame.m_multisampleTexture =
            CreateMultisampleTexture(m_map.m_windowSize.x, m_map.m_windowSize.y);
        m_frame.m_multisampleFramebuffer =
            sre::Framebuffer::create()
                .withMultisampleTexture(m_frame.m_multisampleTexture, m_map.m_windowSize.x,
                                        m_map.m_windowSize.y)
                .build();
    }
    const InputScope userInput(true);
    sre::RenderPass pass =
        sre::RenderPass::create()
            .withCamera(*m_map.m_camera)
            .withClearColor(true, g_graphicsWindow->GetBackgroundRGBA())
            .withFramebuffer(smoothLines ? m_frame.m_multisampleFramebuffer : nullptr)
            .withGUI(true)
            .withName("Frame")
            .build();
    // While this is up, WaitForMessages does not open an event loop of its own. A message raised
    // during drawing is queued instead, as a second frame must not start inside this render pass.
    g_graphicsWindow->SetInRender(true);

    m_basemap.Draw(pass);
    m_dialogs.m_plotDialog->TakeLevelsAnswer();
    // Within a run in TRACE input the plot waits for the run's end (see PlotOutsideTrace).
    const bool traceRun = zyfon->IsInsideEngine() && zyfon->InTrace();
    // The request flag is lowered only after the plot has been made, so a request that meets a run
    // in TRACE is kept for a later frame.
    if (s_autoPlotAfterGrid && m_dialogs.m_refreshContours && !traceRun) {
        if (ENGNlfdwmouse()) g_graphicsWindow->ClearContours(true);
        m_dialogs.m_plotDialog->PlotContours();
        m_dialogs.m_refreshContours = false;
    }
    g_graphicsWindow->Draw(pass);

    const ImGuiIO& io = ImGui::GetIO();
    // A right or middle click on the map, outside ImGui's windows, takes the focus from them;
    // ImGui by itself does this for the left button.
    if (!io.WantCaptureMouse && (ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
                                 ImGui::IsMouseClicked(ImGuiMouseButton_Middle))) {
        ImGui::SetWindowFocus(nullptr);
    }
    ShowMainMenuBar();
    m_windowMenus.ShowViewContextMenu();
    m_modes.m_currentToolkit->ShowOptionsDialog();
    ShowInputPalette();
    ShowResultsPalette();
    zyfon->Draw("Command Console", &m_windows.m_showConsole);
    if (m_shortcuts.m_showShortcuts) ShowShortcutsWindow(&m_shortcuts.m_showShortcuts);
    if (LayerDialogOpen()) ShowLayerDialog(&LayerDialogOpen());
    if (m_dialogs.m_showSolveDialog) m_dialogs.m_solveDialog->Draw(&m_dialogs.m_showSolveDialog);
    if (m_dialogs.m_showGridDialog) m_dialogs.m_gridDialog->Draw(&m_dialogs.m_showGridDialog);
    if (m_dialogs.m_showPlotDialog)
        m_dialogs.m_plotDialog->ShowPlotContoursDialog(&m_dialogs.m_showPlotDialog);
    if (TransformBasemapDialogOpen()) {
        m_basemap.ShowTransformBasemapDialog(&TransformBasemapDialogOpen());
    }
    // Object dialogs wait while a message or a question is up.
    if (!MessagesPending()) ShowFrontModalDialog(m_modalDialogs);
    ShowInhomogeneitySettingsDialog(gui().values);
    ShowMessages();
    if (m_options.m_testing && m_windows.m_showUiShowcase)
        ImGui::ShowDemoWindow(&m_windows.m_showUiShowcase);
    CheckEventPlayback();
    if (m_recording.m_showRecorderError) {
        m_recording.m_showRecorderError = false;
        ShowUserMessage(m_recording.m_recorderMessage, "Error", false, true, true, nullptr);
    }

    // The pass must be finished before the copy below, which needs the complete picture in the
    // multisample buffer.
    pass.finish();
    g_graphicsWindow->SetRenderPass(nullptr);
    g_graphicsWindow->SetInRender(false);
    // With smooth lines the frame was drawn into the multisample buffer, and this copy resolves it
    // into the window's own framebuffer, number 0. OpenGL requires the source and target
    // rectangles of such a copy to have equal sizes, so both are given the same.
    if (smoothLines && !m_settingsMenu.SkipBlitOnce()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER,
                          m_frame.m_multisampleFramebuffer->getNativeFramebufferId());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_map.m_previousWindowSize.x, m_map.m_previousWindowSize.y, 0, 0,
                          m_map.m_previousWindowSize.x, m_map.m_previousWindowSize.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        m_settingsMenu.ClearSkipBlitOnce();
    }
    // Updated after drawing and not in FrameUpdate, so that m_windowSizeChanged holds for the
    // whole frame, including the rebuilding of the multisample buffer above.
    m_map.m_previousWindowSize = m_map.m_windowSize;
    // A frame of the UI's state alone draws nothing: the capture waits for a drawn one.
    if (m_frame.m_captureFrame && sre::Renderer::instance->isDrawing()) {
        m_frame.m_captureFrame = false;
        m_renderer.captureFrame(&pass, true);
        zyfon->AddOutputLine("CAPTURED IMAGE #" + std::to_string(m_renderer.numCapturedImages()));
    }
    // An Escape press set by KeyEvent lasts until the end of the next frame drawn, so the windows
    // of that frame can react to it and later ones do not.
    m_input.m_escapePressed = false;
}

// Acts once, when a started playback has run out: lowering m_playEvents makes later calls return
// at the top. A hidden run that played to its end arms the count that EndUnfinishedHiddenPlayback
// works through; an aborted one does not. A visible run tells the user, unless an exit is already
// on its way.
void ZyfonView::CheckEventPlayback() {
    if (!m_recording.m_playEvents || !m_recording.m_eventRecorderStarted ||
        m_renderer.playingEvents())
        return;
    m_recording.m_playEvents = false;
    m_renderer.setWindowTitle("ZYFON");
    if (m_options.m_hidden) {
        // No one can go on where the recording ends.
        if (!m_renderer.playingEventsAborted()) {
            m_recording.m_framesAfterHiddenPlayback = kFramesAfterHiddenPlayback;
            m_renderer.SetAppUpdated(true);
        }
        return;
    }
    if (m_exit.m_exitRequested || m_exit.m_exiting || m_exit.m_stopping) return;
    ShowUserMessage(m_renderer.playingEventsAborted()
                        ? "Event playback aborted due to mouse movement by user"
                        : "Event playback is complete",
                    "Information", true, true, true, nullptr);
}

// Keys, mouse and camera.

void ZyfonView::KeyEvent(SDL_Event& event) {
    const InputScope userInput(true);
    const SDL_Keycode key = event.key.keysym.sym;
    // While a modal popup is up the program's shortcuts are refused with a beep. F8 gets through,
    // so that the popup itself can be captured.
    if (IsModalPopupOpen() && key != SDLK_F8) {
        ENGNlubeep();
        return;
    }
    const bool ctrl = m_renderer.isKeyPressed(SDLK_LCTRL) || m_renderer.isKeyPressed(SDLK_RCTRL);
    const bool shift = m_renderer.isKeyPressed(SDLK_LSHIFT) || m_renderer.isKeyPressed(SDLK_RSHIFT);
    if (event.type != SDL_KEYDOWN) return;
    switch (key) {
        case SDLK_BACKSPACE:
            if (!shift) return;
            // Shift with Backspace stops the program in a hidden or a recording run. When such a
            // stroke is part of the played events, the hidden run ends by it and not through
            // EndUnfinishedHiddenPlayback with exit code 1. In an ordinary visible session it is
            // just logged.
            if (m_options.m_hidden || m_recording.m_recordEvents) {
                const char* text = "Stopping program with Backpace + Shift";
                zyfon->AddOutputLine(text);
                std::cout << text << std::endl;
                // The exit goes through flags read by a later FrameUpdate; these two frames bring
                // the console line on show before that.
                m_renderer.drawFrame();
                m_renderer.drawFrame();
                RequestExit();
            } else {
                const char* text = "Logged attempt to stop program -- blocked to allow debugging";
                std::cout << text << std::endl;
                zyfon->AddOutputLine(text);
            }
            return;
        case SDLK_F1:
            ToInputMode();
            return;
        case SDLK_F2:
            ToResultsMode();
            return;
        case SDLK_F3:
            ToggleLayerDialog();
            return;
        case SDLK_F5:
            ToggleConsole();
            return;
        case SDLK_F6:
            if (shift) {
                ToggleImGuiDemo();
            } else {
                ToggleShortcuts();
            }
            return;
        case SDLK_F7:
            if (shift) {
                ToggleMenuBar();
            } else {
                ToggleBasemap();
            }
            return;
        case SDLK_F8:
            m_frame.m_captureFrame = true;
            return;
        case SDLK_F12:
            if (shift) {
                CloseAllWindowsAndMenuBar();
            } else {
                CloseAllWindows();
            }
            return;
        case SDLK_ESCAPE:
            m_input.m_escapePressed = true;
            return;
        default:
            break;
    }
    // The keys above work without Ctrl; those below move the camera and need it.
    if (!ctrl) return;
    // The speed is a fortieth of the visible width, so a step is a two-hundredth: with 400 units
    // in view the speed is 10 and the step 2.
    const float step = m_map.m_camera->getSpeed() / 5.0f;
    switch (key) {
        case SDLK_LEFT:
            m_map.m_camera->move(step, sre::FPS_Camera::Direction::Left);
            break;
        case SDLK_RIGHT:
            m_map.m_camera->move(step, sre::FPS_Camera::Direction::Right);
            break;
        case SDLK_UP:
            m_map.m_camera->move(step, sre::FPS_Camera::Direction::Up);
            break;
        case SDLK_DOWN:
            m_map.m_camera->move(step, sre::FPS_Camera::Direction::Down);
            break;
        case SDLK_EQUALS:
            // Negative clicks zoom in, as they shrink the visible height; the minus key below
            // passes the opposite sign.
            ZoomCamera(-1.0f);
            break;
        case SDLK_MINUS:
            ZoomCamera(1.0f);
            break;
        default:
            break;
    }
}

// An event goes one of three ways. With Ctrl held it pans the view, else a current tool gets it,
// and without a tool the context menu is allowed. Ctrl comes first, so the map can be moved while
// a tool is in use without the tool seeing the drag. The wheel zooms in all three cases.
void ZyfonView::MouseEvent(SDL_Event& event) {
    const InputScope userInput(true);
    auto worldAt = [this](glm::vec2 pixel) {
        const glm::vec3 origin = m_map.m_camera->screenPointToRay(pixel)[0];
        return glm::vec2(origin.x, origin.y);
    };
    glm::vec2 mouseCoords(0.0f);
    if (event.type == SDL_MOUSEMOTION) {
        // SDL counts y down from the top edge and the camera counts it up from the bottom, so in a
        // window 600 high a y of 50 becomes 550.
        mouseCoords = {float(event.motion.x), float(m_map.m_windowSize.y - event.motion.y)};
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        mouseCoords = {float(event.button.x), float(m_map.m_windowSize.y - event.button.y)};
    } else if (event.type == SDL_MOUSEWHEEL) {
        mouseCoords = {float(event.wheel.x), float(m_map.m_windowSize.y - event.wheel.y)};
    }
    const glm::vec2 coords = worldAt(mouseCoords);
    const bool ctrl = m_renderer.isKeyPressed(SDLK_LCTRL) || m_renderer.isKeyPressed(SDLK_RCTRL);
    if (ctrl) {
        m_windowMenus.AllowContextMenu(false);
        const bool left = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                          event.button.button == SDL_BUTTON_LEFT;
        if (left && event.type == SDL_MOUSEBUTTONDOWN) m_renderer.Begin(sre::Cursor::SizeAll);
        if (left && event.type == SDL_MOUSEBUTTONUP) m_renderer.End(sre::Cursor::SizeAll);
        // A motion event carries the held buttons as a mask in its state and has no single button
        // field, hence the different test.
        if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
            PanCamera(coords);
        }
    } else if (m_modes.m_currentToolkit->HasCurrentTool()) {
        m_windowMenus.AllowContextMenu(false);
        Toolkit_c& tools = *m_modes.m_currentToolkit;
        const bool button = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (button && event.button.button == SDL_BUTTON_LEFT) {
            if (down) {
                tools.MouseDown(coords.x, coords.y);
            } else {
                tools.MouseUp(coords.x, coords.y);
            }
        } else if (button && event.button.button == SDL_BUTTON_RIGHT) {
            if (down) {
                tools.RightMouseDown(coords.x, coords.y);
            } else {
                tools.RightMouseUp(coords.x, coords.y);
            }
        } else if (event.type == SDL_MOUSEMOTION) {
            tools.MouseMoved(coords.x, coords.y, (event.motion.state & SDL_BUTTON_LMASK) != 0);
        }
    } else {
        m_windowMenus.AllowContextMenu(true);
    }
    if (event.type == SDL_MOUSEWHEEL) ZoomCamera(static_cast<float>(event.wheel.y));
    // Worked out again and not taken from coords: panning or zooming above has moved the camera,
    // so the same pixel now lies over another world point. With the old point, the next pan step
    // would count this move again.
    m_map.m_lastMouseWorld = worldAt(mouseCoords);
}

// Moves the camera against the pointer, so that the grabbed point stays under it: a pointer that
// went from world x 10 to 12 moves the camera by -2.
void ZyfonView::PanCamera(glm::vec2 world) {
    sre::CustomCamera<sre::FPS_CameraBuilder>& camera = *m_map.m_camera;
    camera.move(
        glm::vec3(m_map.m_lastMouseWorld.x - world.x, m_map.m_lastMouseWorld.y - world.y, 0.0f));
}

void ZyfonView::ZoomCamera(float clicks) {
    const float amount = clicks * kZoomStep;
    // Only zooming in is limited; zooming out goes straight to the camera.
    if (amount < 0.0f) {
        float x1 = 0.0f;
        float y1 = 0.0f;
        float x2 = 0.0f;
        float y2 = 0.0f;
        g_graphicsWindow->Coordinates().GetWindow(x1, y1, x2, y2);
        const float extent =
            std::max({std::fabs(x1), std::fabs(x2), std::fabs(y1), std::fabs(y2), 1.0f});
        // The distance from the largest coordinate to the next float above it. Near 500000 this is
        // 0.03125, so the limit is 64 * 0.03125 = 2 units. A view 2.1 units across would shrink to
        // 2.1 * 0.94 = 1.974 in one step, and that step is refused. An extent of at least 1 keeps
        // the limit above zero around the origin.
        const float spacing =
            std::nextafter(extent, std::numeric_limits<float>::infinity()) - extent;
        const float narrowest = std::min(x2 - x1, y2 - y1) * (1.0f + amount);
        if (narrowest < kMinResolvableSteps * spacing) return;
    }
    m_map.m_camera->zoom(amount);
}

void ZyfonView::CloseAllWindows() {
    m_modes.m_showInputTools = false;
    m_modes.m_showResultsTools = false;
    m_windows.m_showConsole = false;
    m_windows.m_showUiShowcase = false;
    m_shortcuts.m_showShortcuts = false;
    LayerDialogOpen() = false;
    m_dialogs.m_showSolveDialog = false;
    m_dialogs.m_showGridDialog = false;
    m_dialogs.m_showPlotDialog = false;
}

void ZyfonView::ToggleLayerDialog() {
    ToggleBool(LayerDialogOpen());
}

void ZyfonView::CloseAllWindowsAndMenuBar() {
    CloseAllWindows();
    m_windows.m_showMenuBar = false;
}

// User messages and questions.

std::string ZyfonView::GetUniqueMessageName(std::string_view title) const {
    std::string candidate(title);
    char digit = '2';
    while (!IsMessageNameUnique(candidate) && digit <= '9') {
        candidate = std::string(title) + " #" + digit;
        ++digit;
    }
    return candidate;
}

bool ZyfonView::IsMessageNameUnique(const std::string& name) const {
    for (const UserMessages::Message& message : m_userMessages.m_messages) {
        if (message.name == name) return false;
    }
    return true;
}

std::vector<std::string> ZyfonView::PendingMessageNames() const {
    std::vector<std::string> names;
    for (const UserMessages::Message& message : m_userMessages.m_messages)
        names.push_back(message.name);
    return names;
}

std::vector<std::string> ZyfonView::PendingMessageTexts() const {
    std::vector<std::string> texts;
    for (const UserMessages::Message& message : m_userMessages.m_messages)
        texts.push_back(message.text);
    return texts;
}

std::vector<std::string> ZyfonView::PendingQuestionNames() const {
    std::vector<std::string> names;
    for (const UserMessages::Question& question : m_userMessages.m_questions)
        names.push_back(question.name);
    return names;
}

std::vector<std::string> ZyfonView::PendingQuestionTexts() const {
    std::vector<std::string> texts;
    for (const UserMessages::Question& question : m_userMessages.m_questions)
        texts.push_back(question.text);
    return texts;
}

void ZyfonView::ShowUserMessage(std::string_view text, std::string_view title, bool insertAtFront,
                                bool waitForUser, bool showOk, bool* stillBusy) {
    // Once the exit only waits for pending messages to go, a new one would hold it up, so it is
    // dropped.
    if (m_exit.m_stopping) return;
    // The "Please Wait" popup has no button and goes when the work behind it is done. Waiting here
    // would stop that very work, so the message is queued without a wait.
    if (m_progress.m_processDialogShown && waitForUser) {
        waitForUser = false;
        std::cout << "+++ DEVELOPER ATTENTION: Show UserMessage without waiting "
                  << " for user (waitForUser set to false)" << std::endl;
    }
    UserMessages::Message message{std::string(text), GetUniqueMessageName(title), showOk, stillBusy,
                                  true};
    if (insertAtFront) {
        // The message pushed back loses its place on screen, so it is marked to open its popup
        // again when it returns to the front.
        if (!m_userMessages.m_messages.empty()) m_userMessages.m_messages.front().openPopup = true;
        m_userMessages.m_messages.push_front(std::move(message));
    } else {
        m_userMessages.m_messages.push_back(std::move(message));
    }
    // One kind of popup is active at a time: with a question on show, the message waits in its
    // queue until that is answered.
    if (!m_userMessages.m_questionActive) m_userMessages.m_messageActive = true;
    // A message raised outside the handling of an event shows in the next frame all the same.
    m_renderer.SetAppUpdated(true);
    if (waitForUser) WaitForMessages();
}

// Returns the answer, with 2 for none yet; PrepareExit takes 0 as consent. Usually the call blocks
// in WaitForMessages until the popup is answered. When that returns at once, as during drawing or
// a console wait, the result is 2 and the caller can ask GetQuestionAnswer by name on later
// frames.
int ZyfonView::AskUserQuestion(std::string_view text, std::string_view title) {
    const std::string name = GetUniqueMessageName(title);
    if (!m_userMessages.m_questions.empty()) m_userMessages.m_questions.front().openPopup = true;
    m_userMessages.m_questions.push_front({std::string(text), name, true});
    if (!m_userMessages.m_messageActive) m_userMessages.m_questionActive = true;
    m_userMessages.m_answer = 2;
    m_userMessages.m_answeredQuestionName = m_userMessages.m_questions.front().name;
    m_renderer.SetAppUpdated(true);
    WaitForMessages();
    return GetQuestionAnswer(name);
}

// An answer can be taken once: reading it resets the store to 2 and clears the name. A question of
// another name, or one still open, gives 2 and changes nothing.
int ZyfonView::GetQuestionAnswer(const std::string& name) {
    if (m_userMessages.m_answeredQuestionName != name) return 2;
    const int answer = m_userMessages.m_answer;
    if (answer != 2) {
        m_userMessages.m_answer = 2;
        m_userMessages.m_answeredQuestionName.clear();
    }
    return answer;
}

// Blocks in an event loop of its own, in which frames go on, until StopWaitingForMessages ends it.
// It returns at once in three cases: during drawing, when such a loop already runs, and when the
// console waits for a line in its own loop. Callers must therefore not take a return as proof that
// the user has answered.
void ZyfonView::WaitForMessages() {
    if (g_graphicsWindow != nullptr && g_graphicsWindow->IsInRender()) return;
    if (m_userMessages.m_waitingForMessages) return;
    if (zyfon && zyfon->IsWaitingForUser()) return;
    m_userMessages.m_waitingForMessages = true;
    m_renderer.startEventSubLoop();
}

void ZyfonView::StopWaitingForMessages() {
    if (!m_userMessages.m_waitingForMessages) return;
    m_renderer.stopEventSubLoop();
    m_userMessages.m_waitingForMessages = false;
}

void ZyfonView::MergeExcessMessages() {
    if (m_userMessages.m_messages.size() <= kMaxPendingMessages) return;
    std::string text = std::to_string(m_userMessages.m_messages.size() - kMaxPendingMessages + 1) +
                       " more messages came at once; see the Command Console for what led to "
                       "them. Their texts:";
    // The newest messages are folded from the back, so the one on show at the front is untouched.
    // With 7 pending, the count above is 7 - 5 + 1 = 3: three are taken off, 4 remain, and the
    // merged one makes 5 again.
    while (m_userMessages.m_messages.size() >= kMaxPendingMessages) {
        text += "\n\n" + m_userMessages.m_messages.back().name + ": " +
                m_userMessages.m_messages.back().text;
        m_userMessages.m_messages.pop_back();
    }
    m_userMessages.m_messages.push_back({text, GetUniqueMessageName("Error"), true, nullptr, true});
}

// Shows at most one popup kind per state: a message on show keeps the questions back and an active
// question keeps the messages back. When neither is active, messages come first. FrameRender calls
// this each frame, and a popup leaves its queue in the frame in which it is answered.
void ZyfonView::ShowMessages() {
    bool dismissed = false;
    if (!m_userMessages.m_questionActive && !m_userMessages.m_messages.empty()) {
        MergeExcessMessages();
        UserMessages::Message& message = m_userMessages.m_messages.front();
        // A popup the UI closed by itself (a window first shown while it was opening takes the
        // focus) opens again: a message leaves the queue only through its own popup.
        if (message.openPopup || !ImGui::IsPopupOpen(message.name.c_str())) {
            OpenNamedPopup(message.name);
            message.openPopup = false;
        }
        m_userMessages.m_messageActive = true;
        bool showOk = message.showOk;
        if (ShowMessagePopup(message.name, message.text, &showOk, message.stillBusy)) {
            m_userMessages.m_messages.pop_front();
            m_userMessages.m_messageActive = false;
            if (!m_userMessages.m_messages.empty())
                m_userMessages.m_messages.front().openPopup = true;
            dismissed = true;
        }
    }
    if (!m_userMessages.m_messageActive && !m_userMessages.m_questions.empty()) {
        UserMessages::Question& question = m_userMessages.m_questions.front();
        // As a message's: a question whose popup the UI closed by itself opens again.
        if (question.openPopup || !ImGui::IsPopupOpen(question.name.c_str())) {
            OpenNamedPopup(question.name);
            question.openPopup = false;
        }
        m_userMessages.m_questionActive = true;
        // Stored on each frame the question is up, so it reads 2 until a button is pressed. The
        // name goes with it, so that GetQuestionAnswer can tell whose answer this is.
        m_userMessages.m_answer = ShowYesNoPopup(question.name, question.text);
        m_userMessages.m_answeredQuestionName = question.name;
        if (m_userMessages.m_answer != 2) {
            m_userMessages.m_questions.pop_front();
            m_userMessages.m_questionActive = false;
            if (!m_userMessages.m_questions.empty())
                m_userMessages.m_questions.front().openPopup = true;
            dismissed = true;
        }
    }
    // The waiting loop is ended with the last popup and not with the first one answered, so a
    // caller in WaitForMessages returns when both queues are empty.
    if (dismissed && !MessagesPending()) {
        StopWaitingForMessages();
        zyfon->RequestInputFocus();
    }
}

// Stored commands, progress and exit.

void ZyfonView::StoreZYFONCommand(std::string command) {
    m_commands.m_storedCommands.push_back(std::move(command));
    m_commands.m_runZYFONCommandNextPass = true;
}

void ZyfonView::RunStoredZYFONCommand() {
    SRE_LOG_ASSERT(m_commands.m_runZYFONCommandNextPass == true);
    // Lowered before the commands run, so that one stored meanwhile can raise it again. The loop
    // below picks such a command up in the same pass, and the next pass then finds an empty list.
    m_commands.m_runZYFONCommandNextPass = false;
    zyfon->resetErrorCount();
    m_commands.m_runningStoredCommands = 1;
    // A single command runs without the popup; two or more get one popup for the whole batch.
    if (m_commands.m_storedCommands.size() > 1) BeginCalculating();
    while (!m_commands.m_storedCommands.empty()) {
        // Worked on as a copy and taken off the list after its run, since a command can lead to
        // StoreZYFONCommand and change the list meanwhile.
        const std::string command = m_commands.m_storedCommands.front();
        const bool ran = zyfon->RunCommand(command);
        m_commands.m_storedCommands.erase(m_commands.m_storedCommands.begin());
        // A command that did not run, or an error counted since the reset above, drops the rest of
        // the batch, as later commands may build on the failed one.
        if (!ran || zyfon->errorCount() > 0) m_commands.m_storedCommands.clear();
    }
    EndCalculating();
    m_commands.m_runningStoredCommands = 0;
}

void ZyfonView::BeginCalculating() {
    ShowProcessDialog(kCalculating);
    // Set after the popup is up, because ShowProcessDialog does nothing while it is true. From
    // here on the show and hide calls made by the single commands are ignored, so the popup stays
    // for the batch. EndCalculating lowers it before hiding for the same reason.
    m_progress.m_calculating = true;
}

void ZyfonView::EndCalculating() {
    if (!m_progress.m_calculating) return;
    m_progress.m_calculating = false;
    HideProcessDialog();
    ENGNlubeep();
}

void ZyfonView::ShowProcessDialog(std::string_view text) {
    if (m_progress.m_processDialogShown || !m_start.initializedZyfon || m_progress.m_calculating)
        return;
    m_progress.m_processDialogShown = true;
    // Put at the front so that it shows at once, without an OK button and without a wait, since
    // the work goes on behind it. The address passed is the flag that HideProcessDialog lowers to
    // let the popup close.
    ShowUserMessage(text, "Please Wait", true, false, false, &m_progress.m_processDialogShown);
    if (!m_renderer.processKeyPressedAndMouseDownEvents(&m_recording.m_recorderMessage)) {
        std::cerr << m_recording.m_recorderMessage << std::endl;
    }
    // Playback and recording rest while the popup is up, so the time the work takes does not enter
    // the events. HideProcessDialog must follow to start them again.
    m_renderer.setPausePlayingEvents(true);
    m_renderer.setPauseRecordingEvents(true);
    DrawFramesNow();
}

void ZyfonView::HideProcessDialog() {
    if (!m_start.initializedZyfon || m_progress.m_calculating) return;
    m_progress.m_processDialogShown = false;
    m_renderer.setPausePlayingEvents(false);
    m_renderer.setPauseRecordingEvents(false);
    // These frames let the popup see its lowered flag and disappear before the caller goes on.
    m_renderer.drawFrame();
    m_renderer.drawFrame();
}

void ZyfonView::QuitRequested() {
    // A command that really runs holds the request back, whatever popup its work shows: the exit
    // sequence asks once the command has ended. A message or question on show holds it back too,
    // until it is answered (its answer is taken first). An object's dialog open keeps the window,
    // so that its edit is not lost.
    if (IsModalPopupOpen() && !zyfon->IsEngineBusy()) {
        if (MessagesPending()) {
            // FrameUpdate turns this into an exit request once the last message or question is
            // gone.
            m_exit.m_closeAfterPopups = true;
        } else {
            ENGNlubeep();
        }
        return;
    }
    m_exit.m_exitRequested = true;
}

// Leaves without the exit question, for the stops that come from the events themselves or from
// their end.
void ZyfonView::RequestExit() {
    zyfon->setEntry(zyfon::frontend::Entry::ReturnPath);
    m_exit.m_exitRequested = true;
    m_exit.m_confirmExit = false;
}

void ZyfonView::PrepareExit() {
    // FrameUpdate calls this on each frame while an exit is requested, and the waits below draw
    // frames of their own. The flag keeps those from starting the sequence again.
    if (m_exit.m_exiting) return;
    // The sequence runs outside the engine only. A question cannot be answered while the console
    // waits for a line in its own loop, so the wait ends first (the engine walks back to its main
    // menu); and frames drawn by the engine's own work (its "Please Wait" popup, progress steps)
    // must not wait for messages that close only when that work is done. The exit goes on from
    // the next frame drawn outside the engine.
    if (zyfon->IsWaitingForUser()) {
        zyfon->EndWait();
        return;
    }
    if (zyfon->IsInsideEngine()) return;
    m_exit.m_exiting = true;
    if (MessagesPending()) WaitForMessages();
    if (m_exit.m_confirmExit) {
        int answer = AskUserQuestion("Are you sure you want to exit Zyfon?", "Exit Zyfon");
        // The question waits in a loop of its own; without one its answer comes on later frames.
        while (answer == 2 && MessagesPending() && !m_userMessages.m_waitingForMessages) {
            m_renderer.drawFrame();
            answer = GetQuestionAnswer("Exit Zyfon");
        }
        // Anything but a clear yes withdraws the request. Both flags are lowered, so a later close
        // request begins afresh and asks again.
        if (answer != 0) {
            m_exit.m_exitRequested = false;
            m_exit.m_exiting = false;
            return;
        }
    }
    // Recording ends before the captures are saved, so the frames drawn for the saving are not
    // part of it.
    StopRecordingEvents();
    if (const int n = m_renderer.numCapturedImages(); n > 0) {
        ShowProcessDialog("Saving " + std::to_string(n) + " captured images");
        DrawFramesNow();
        m_renderer.writeCapturedImages("capture");
        HideProcessDialog();
    }
    // From here ShowUserMessage takes no new messages, and FrameUpdate ends the loop as soon as
    // those already pending are answered.
    m_exit.m_stopping = true;
}

// True during playback as well as during recording.
bool ZyfonView::IsRecordingEvents() const {
    return m_renderer.recordingEvents() || m_renderer.playingEvents();
}

void ZyfonView::StopRecordingEvents() {
    // Without a recording this does nothing. The flag is lowered below even when the stop failed,
    // so the error is reported once and the exit can go on.
    if (!m_recording.m_recordEvents) return;
    if (!m_renderer.stopRecordingEvents(&m_recording.m_recorderMessage)) {
        std::cerr << m_recording.m_recorderMessage << std::endl;
        ShowUserMessage(m_recording.m_recorderMessage, "Error", false, true, true, nullptr);
    }
    m_recording.m_recordEvents = false;
    m_renderer.setWindowTitle("ZYFON");
}

}  // namespace aem
