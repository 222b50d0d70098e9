/*
 * Opens the SDL window with its Renderer and drives the application's frames. InitBuilder gathers
 * the settings and does the opening when it is destroyed, leaving a reason in startFailureText if
 * that fails. Each pass of a loop calls frame(), which collects live or replayed events, scales
 * them to pixels, feeds them to the UI and the handlers, then runs the update and render handlers
 * and swaps. The members frameNumber and lastEventFrameNumber link the two halves: events mark the
 * current frame as active, and minimal rendering stops drawing a few frames after the last mark.
 */
#include "sre/SDLRenderer.h"

#include <imgui.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "sre/ImGuiAddOn.h"
#include "sre/ImGuiSdlPlatform.h"
#include "sre/Log.h"
#include "sre/Renderer.h"
#include "sre/SdlEventKinds.h"
#include "sre/Texture.h"
#include "sre/VR.h"

namespace sre {

SDLRenderer* SDLRenderer::instance = nullptr;

namespace {

// How many further frames are drawn after the last activity under minimal rendering, and how long
// such frames are still recorded. An open modal popup gets the longer run.
constexpr int kFramesAfterActivity = 6;
constexpr int kFramesAfterActivityWithModal = 10;
// With the delay below between passes, waiting for keys and buttons to be released takes about 3
// seconds at most (30 delays of 100 ms), apart from the time spent on the events.
constexpr int kMaxReleasePasses = 31;
constexpr Uint32 kReleasePassDelayMs = 100;

using Clock = std::chrono::steady_clock;

float secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<float>(to - from).count();
}

float millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<float, std::milli>(Clock::now() - from).count();
}

bool isKeyEvent(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
}

bool isArrowKey(SDL_Keycode key) {
    return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

// A window point of an event in pixels of the drawable, as the UI and the handlers get it.
Sint32 toPixels(Sint32 value, float scale) {
    // The fraction is cut off: 3 at a scale of 1.5 gives 4. holdPress() depends on presses and
    // moves being rounded by this same function, as it compares positions for equality.
    return static_cast<Sint32>(static_cast<float>(value) * scale);
}

// A video driver that draws on no display: SDL falls back to one of these when no display can be
// opened, and OpenGL cannot be loaded through it.
bool drawsOnNoDisplay(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// SDL's video came up on a display: a driver was started, and it is not one that SDL fell back to
// without a display (one asked for by SDL_VIDEODRIVER is the user's choice).
bool displayOpened() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // SDL can report its video as started while running on a driver without a display, so the name
    // of the driver has to be checked as well.
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr) return false;
    if (!drawsOnNoDisplay(current)) return true;
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return requested != nullptr && SDL_strcasecmp(requested, current) == 0;
}

// Why no display could be opened, as the environment tells it (SDL keeps no reason of its own
// once its video has failed to start).
std::string noDisplayReason() {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // With no driver asked for, or an empty name, the reason is sought in the X display, just as
    // when x11 is named.
    const bool x11 =
        requested == nullptr || *requested == '\0' || SDL_strcasecmp(requested, "x11") == 0;
    if (!x11) {
        return std::string("the video driver \"") + requested +
               "\" that SDL_VIDEODRIVER names cannot be started";
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return "DISPLAY is not set";
    return std::string("the X display \"") + display +
           "\" that DISPLAY names refused the connection or does not exist";
}

// What the libraries behind SDL's video write on standard error while it starts (libwayland's
// "XDG_RUNTIME_DIR is invalid or not set" when SDL tries a Wayland display and the session has no
// runtime directory) is held back, and written only when a display opened: without one, the
// program's own line says what is missing, and stands alone.
class HeldStandardError {
  public:
    HeldStandardError() {
        // Text already buffered belongs to the real standard error, so it is written out before
        // the descriptor is turned elsewhere.
        std::fflush(stderr);
        held_ = std::tmpfile();
        if (held_ == nullptr) return;
        // The swap is done on the file descriptor and not on the stream, so it also catches
        // libraries that write to the descriptor directly. The duplicate keeps the way back.
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
            // Without a full redirection nothing is held: held_ goes back to null, which makes
            // release() do nothing, and messages appear as usual.
            if (saved_ >= 0) ::close(saved_);
            std::fclose(held_);
            held_ = nullptr;
        }
    }
    // Covers a scope that is left without a call to release(); after such a call this one finds
    // held_ null and returns.
    ~HeldStandardError() { release(false); }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    // Standard error back as it was, with what was held written on it, or not.
    void release(bool write) {
        if (held_ == nullptr) return;
        // Flushed while the descriptor still points to the temporary file, so buffered text ends
        // up among what is held. Only then is the descriptor put back, and the copy below reaches
        // the real standard error.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        if (write) {
            std::rewind(held_);
            char buffer[512];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_)) > 0;) {
                std::fwrite(buffer, 1, n, stderr);
            }
            std::fflush(stderr);
        }
        std::fclose(held_);
        held_ = nullptr;
    }

  private:
    // Also tells whether standard error is redirected at the moment: null means it is not.
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

}  // namespace

// Lets a chain such as init().withVsync(true) open the window at the end of the statement, with no
// explicit build(). An InitBuilder kept in a variable opens it only when the variable goes out of
// scope.
SDLRenderer::InitBuilder::~InitBuilder() {
    build();
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withSdlInitFlag(uint32_t flags) {
    sdlInitFlag = flags;
    return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withSdlWindowFlags(uint32_t flags) {
    sdlWindowFlags = flags;
    return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withDpiScaling(bool enabled) {
    dpiScaling = enabled;
    return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withVsync(bool enabled) {
    vsync = enabled;
    return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withGLVersion(int majorVersion,
                                                                  int minorVersion) {
    glMajorVersion = majorVersion;
    glMinorVersion = minorVersion;
    return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withMaxSceneLights(int lights) {
    maxSceneLights = lights;
    return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withMinimalRendering(bool enabled) {
    minimalRendering = enabled;
    return *this;
}

// Reports failure through startFailureText and a null window instead of an exception. Since it
// also runs from the destructor, which is noexcept by default, a StartFailure that escaped would
// end the program.
void SDLRenderer::InitBuilder::build() {
    SDLRenderer& target = *sdlRenderer;
    // Makes a repeated call harmless once the window is open, as when build() was called
    // explicitly and the destructor calls it again.
    if (target.running || target.window != nullptr) return;
    target.startFailureText.clear();
    if (dpiScaling) SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "1");
    // A window needs SDL's video, whatever else the flags ask for.
    HeldStandardError libraryNotes;
    SDL_Init(sdlInitFlag | SDL_INIT_VIDEO);
    // Whether the start worked is judged from the video driver and not from SDL_Init(), which also
    // counts a fallback driver without a display as a success.
    const bool opened = displayOpened();
    libraryNotes.release(opened);
    if (!opened) {
        target.startFailureText = "no display could be opened (" + noDisplayReason() + ")";
        return;
    }
    // These attributes shape the window and the context, so they must be set before both are
    // created. Setting them on each build also replaces whatever probeOpenGLVersion() left behind.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    target.window = SDL_CreateWindow(target.windowTitle.c_str(), target.windowPosition.x,
                                     target.windowPosition.y, target.windowWidth,
                                     target.windowHeight, sdlWindowFlags);
    if (target.window == nullptr) {
        target.startFailureText =
            std::string("no window could be opened on the display (") + SDL_GetError() + ")";
        return;
    }
    try {
        target.renderer = std::make_unique<Renderer>(target.window, vsync, maxSceneLights);
    } catch (const StartFailure& failure) {
        target.startFailureText = failure.what();
        // A null window is the sign that nothing was started: startEventLoop() refuses to run on
        // it, and a later build() may try again.
        SDL_DestroyWindow(target.window);
        target.window = nullptr;
        return;
    }
    target.SetMinimalRendering(minimalRendering);
    // Remembered so that replayed mouse input does not move the user's pointer for a window that
    // nobody sees.
    target.windowHidden = (SDL_GetWindowFlags(target.window) & SDL_WINDOW_HIDDEN) != 0;
}

SDLRenderer::SDLRenderer()
    : windowTitle("SimpleRenderEngine " + std::to_string(Renderer::sre_version_major) + "." +
                  std::to_string(Renderer::sre_version_minor) + "." +
                  std::to_string(Renderer::sre_version_point)) {
    instance = this;
    // The default reaction to SDL_QUIT is to leave the loop.
    quitHandler = [this]() { stopEventLoop(); };
}

SDLRenderer::~SDLRenderer() {
    // The Renderer deletes its GL context and shuts down the UI backends, which need the window
    // and SDL, so it goes before both. SDL_Quit() comes last because the cursor and the window are
    // SDL objects.
    renderer.reset();
    instance = nullptr;
    if (cursor != nullptr) {
        SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
}

SDLRenderer::InitBuilder SDLRenderer::init() {
    return InitBuilder(this);
}

// Title, position and size are stored in any case. Before the window exists they wait for build();
// afterwards they are also applied at once.
void SDLRenderer::setWindowTitle(std::string title) {
    windowTitle = std::move(title);
    if (window != nullptr) SDL_SetWindowTitle(window, windowTitle.c_str());
}

void SDLRenderer::setWindowPosition(glm::ivec2 position) {
    windowPosition = position;
    if (window != nullptr) SDL_SetWindowPosition(window, position.x, position.y);
}

void SDLRenderer::setWindowSize(glm::ivec2 size) {
    windowWidth = size.x;
    windowHeight = size.y;
    if (window != nullptr) SDL_SetWindowSize(window, size.x, size.y);
}

void SDLRenderer::setWindowIcon(std::shared_ptr<Texture> texture) {
    std::vector<char> image = texture->getRawImage();
    const int width = texture->getWidth();
    const int height = texture->getHeight();
    // The surface borrows the pixels of image instead of copying them, so the vector has to
    // outlive it. Four bytes a pixel make a row width * 4 bytes long.
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(image.data(), width, height, 32, width * 4,
                                                    0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

glm::ivec2 SDLRenderer::getWindowSize() {
    return renderer->getWindowSize();
}

glm::ivec2 SDLRenderer::getWindowSizeInPixels() {
    return renderer->getWindowSizeInPixels();
}

glm::ivec2 SDLRenderer::getDrawableSize() {
    return renderer->getDrawableSize();
}

// Pixels for each window point, taken from the heights: 1600 pixels over 800 points give 2. A
// window without height gives 1, which avoids a division by zero.
float SDLRenderer::getDisplayScale() {
    const glm::ivec2 points = renderer->getWindowSize();
    const glm::ivec2 pixels = renderer->getWindowSizeInPixels();
    if (points.y <= 0) return 1.0f;
    return static_cast<float>(pixels.y) / static_cast<float>(points.y);
}

bool SDLRenderer::isKeyPressed(SDL_Keycode keyCode) const {
    return std::find(keysPressed.begin(), keysPressed.end(), keyCode) != keysPressed.end();
}

void SDLRenderer::setFullscreen(bool enabled) {
    if (isFullscreen() == enabled) return;
    // The wanted state is known to differ from the current one here, so flipping the fullscreen
    // bits gives the wanted flags.
    const Uint32 flags = SDL_GetWindowFlags(window) ^ SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, flags) < 0) {
        std::cerr << "Toggling fullscreen mode failed: " << SDL_GetError() << std::endl;
    }
}

bool SDLRenderer::isFullscreen() {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SDLRenderer::setMouseCursorVisible(bool enabled) {
    SDL_ShowCursor(enabled ? 1 : 0);
}

bool SDLRenderer::isMouseCursorVisible() {
    // Passing -1 asks for the state without changing it.
    return SDL_ShowCursor(-1) == 1;
}

// Locking hides the cursor too, but unlocking does not show it again; that takes
// setMouseCursorVisible(true). The result is false when SDL cannot switch to relative mouse mode.
bool SDLRenderer::setMouseCursorLocked(bool enabled) {
    if (enabled) setMouseCursorVisible(false);
    return SDL_SetRelativeMouseMode(enabled ? SDL_TRUE : SDL_FALSE) == 0;
}

bool SDLRenderer::isMouseCursorLocked() {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

// Puts up a system cursor until End() brings the arrow back. Arrow is the resting state, so
// finding another type still in place means that the previous Begin() had no End(); this is logged
// and the old cursor is freed before it is replaced.
void SDLRenderer::Begin(Cursor newCursor) {
    if (cursor != nullptr) {
        if (cursorType != Cursor::Arrow) {
            SRE_LOG_ERROR("Last mouse cursor not freed in SDLRenderer::Begin");
        }
        SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    SDL_SystemCursor systemCursor;
    switch (newCursor) {
        case Cursor::Arrow:
            systemCursor = SDL_SYSTEM_CURSOR_ARROW;
            break;
        case Cursor::Wait:
            systemCursor = SDL_SYSTEM_CURSOR_WAIT;
            break;
        case Cursor::Hand:
            systemCursor = SDL_SYSTEM_CURSOR_HAND;
            break;
        case Cursor::SizeAll:
            systemCursor = SDL_SYSTEM_CURSOR_SIZEALL;
            break;
        default:
            SRE_LOG_ERROR("Invalid mouse cursor passed to SDLRenderer::Begin");
            // The old cursor is already freed and the member null here, which SetArrowCursor() and
            // the destructor both check for.
            return;
    }
    cursor = SDL_CreateSystemCursor(systemCursor);
    cursorType = newCursor;
    SDL_SetCursor(cursor);
}

void SDLRenderer::End(Cursor endingCursor) {
    if (endingCursor != cursorType && cursorType != Cursor::Arrow) {
        SRE_LOG_ERROR("Ending cursor not same as starting cursor in SDLRenderer");
    }
    SetArrowCursor();
}

void SDLRenderer::SetArrowCursor() {
    if (cursor != nullptr) SDL_FreeCursor(cursor);
    cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    cursorType = Cursor::Arrow;
    SDL_SetCursor(cursor);
}

void SDLRenderer::startEventLoop() {
    if (window == nullptr) {
        SRE_LOG_INFO("SDLRenderer::init() not called");
        return;
    }
    running = true;
    // The flag is passed by reference, so stopEventLoop(), called from any handler, ends the loop
    // after the current frame.
    runLoop(running);
}

// Unlike runLoop(), this loop adds no delay of its own. Each pass runs vrFrame() before the
// ordinary frame, and the time handed to a frame is the measured length of the pass before it,
// zero for the first.
void SDLRenderer::startEventLoop(std::shared_ptr<VR> vr) {
    if (window == nullptr) {
        SRE_LOG_INFO("SDLRenderer::init() not called");
        return;
    }
    running = true;
    Clock::time_point previous = Clock::now();
    float deltaTime = 0.0f;
    while (running) {
        vr->vrFrame();
        frame(deltaTime);
        const Clock::time_point now = Clock::now();
        deltaTime = secondsBetween(previous, now);
        previous = now;
    }
}

void SDLRenderer::stopEventLoop() {
    running = false;
    // Clears the inner flag as well, so that a sub-loop running inside a handler also ends;
    // otherwise the outer loop would not get control back.
    subLoopRunning = false;
    if (m_recordingEvents) {
        std::string message;
        if (!stopRecordingEvents(&message)) SRE_LOG_ERROR("%s", message.c_str());
    }
}

// Runs a nested loop from within a handler of the main loop, and returns when stopEventSubLoop()
// or stopEventLoop() is called. It needs the main loop to be running and allows one level of
// nesting.
void SDLRenderer::startEventSubLoop() {
    if (!running) return;
    if (subLoopRunning) {
        SRE_LOG_INFO("Multiple simultaneous render sub-loops attempted");
        return;
    }
    subLoopRunning = true;
    runLoop(subLoopRunning);
}

void SDLRenderer::stopEventSubLoop() {
    subLoopRunning = false;
}

void SDLRenderer::runLoop(bool& loopFlag) {
    Clock::time_point iterationStart = Clock::now();
    float deltaTime = 0.0f;
    while (loopFlag) {
        frame(deltaTime);
        Clock::time_point now = Clock::now();
        float elapsed = secondsBetween(iterationStart, now);
        // SDL_Delay() takes whole milliseconds, so the remainder is cut: 12.6 ms left means a
        // delay of 12, after which the loop checks again and goes round with a delay of 0 until
        // the time is up. Minimal rendering adds 1 ms, here 13, which avoids that busy wait at the
        // price of a slightly late frame.
        while (framePacing && elapsed < timePerFrame) {
            const Uint32 delayMs = static_cast<Uint32>((timePerFrame - elapsed) * 1000.0f) +
                                   (minimalRendering ? 1 : 0);
            SDL_Delay(delayMs);
            now = Clock::now();
            elapsed = secondsBetween(iterationStart, now);
        }
        // The next pass is measured from the end of the delay, so deltaTime covers the whole pass,
        // waiting included.
        iterationStart = now;
        deltaTime = elapsed;
    }
}

void SDLRenderer::SetFramePacing(bool enabled) {
    framePacing = enabled;
    setUiClock();
}

void SDLRenderer::setUiClock() {
    // Gives the UI a fixed step of timePerFrame during playback or with pacing off, when real time
    // between frames says little about the intended rate. Zero is passed otherwise.
    imguiplatform::setFixedDeltaTime(m_playingBackEvents || !framePacing ? timePerFrame : 0.0f);
}

int SDLRenderer::framesAfterActivity() const {
    return IsModalPopupOpen() ? kFramesAfterActivityWithModal : kFramesAfterActivity;
}

// One pass of a loop: events, then update, render and swap if there is something to draw. Events
// are handled before the check for a minimized window, because the event that restores it arrives
// there.
void SDLRenderer::frame(float deltaTimeSec) {
    const Clock::time_point start = Clock::now();
    getAndProcessEvents();
    if (minimized) return;

    bool draw = true;
    const int extraFrames = framesAfterActivity();
    if (minimalRendering) {
        if (appUpdated || !keysPressed.empty() || mouseButtonDown) {
            // A frame with events has already set lastEventFrameNumber to frameNumber. What
            // remains here are frames kept active by appUpdated or by a key or button that is held
            // down without new events.
            if (m_recordingEvents && !pauseRecording && frameNumber != lastEventFrameNumber) {
                recordFrame();
            }
            lastEventFrameNumber = frameNumber;
            appUpdated = false;
        }
        // After activity at frame 10 with 6 extra frames, frames 10 to 16 are drawn and 17 is not.
        // As frameNumber grows only with drawn frames, it then stays at 17 until new activity
        // marks frame 17, and drawing goes on from there.
        draw = frameNumber <= lastEventFrameNumber + extraFrames;
    }
    // The three values are milliseconds spent on events, update and rendering; a skipped frame
    // reports zero for the last two.
    lastFrameStats.x = millisecondsSince(start);

    if (!draw) {
        lastFrameStats.y = 0.0f;
        lastFrameStats.z = 0.0f;
        return;
    }
    const Clock::time_point updateStart = Clock::now();
    updateHandler(deltaTimeSec);
    lastFrameStats.y = millisecondsSince(updateStart);
    const Clock::time_point renderStart = Clock::now();
    renderHandler();
    lastFrameStats.z = millisecondsSince(renderStart);
    // Takes the quiet frames that follow activity. The strict comparison leaves out a frame that
    // was active itself, so the one recorded above is not recorded twice.
    if (m_recordingEvents && !pauseRecording && lastEventFrameNumber < frameNumber &&
        frameNumber <= lastEventFrameNumber + extraFrames) {
        recordFrame();
    }
    renderer->swapWindow();
    frameNumber++;
}

// Draws a frame at once without reading events, for code that must show progress before the loop
// comes round again. The update gets a time step of zero.
void SDLRenderer::drawFrame() {
    if (minimized) return;
    setUiClock();
    updateHandler(0.0f);
    renderHandler();
    frameNumber++;
    renderer->swapWindow();
}

// Runs the handlers as drawFrame() does, but with drawing switched off in the Renderer and no
// swap, so the UI advances a frame while the window keeps its picture. The frame number still goes
// up.
void SDLRenderer::uiFrame() {
    if (minimized) return;
    // Switches drawing back on in its destructor, so that it is restored even if a handler throws.
    struct Undrawn {
        explicit Undrawn(Renderer& r) : renderer(r) { renderer.setDrawing(false); }
        ~Undrawn() { renderer.setDrawing(true); }
        Renderer& renderer;
    } undrawn(*renderer);
    setUiClock();
    updateHandler(0.0f);
    renderHandler();
    frameNumber++;
}

// Gives the input of one frame, either everything waiting in SDL's queue or the recorded events
// for the next frame. Paused playback gives an empty list, so frames go on without input.
std::vector<SDL_Event> SDLRenderer::collectEvents() {
    std::vector<SDL_Event> events;
    if (!m_playingBackEvents) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) events.push_back(event);
    } else if (!pausePlayback) {
        pollRealEventsDuringPlayback();
        events = getRecordedEventsForNextFrame();
        ManageMouseMotionLoggingForPlayback();
    }
    return events;
}

void SDLRenderer::getAndProcessEvents() {
    // Read before the events are handled, so that a playback ending in this very frame still gets
    // its leftovers discarded below.
    const bool playing = m_playingBackEvents;
    // Replayed input advances the UI clock by whole frames, as when it was recorded.
    setUiClock();
    std::vector<SDL_Event> events = collectEvents();
    processEvents(events);
    if (playing) {
        SDL_Event discarded;
        // Replaying moves the pointer and resizes the window, which makes SDL queue events of its
        // own. They are thrown away here, or they would pass for user input once playback is over.
        while (SDL_PollEvent(&discarded)) {
        }
    }
}

bool SDLRenderer::isPanningCombo() const {
    const bool ctrl = isKeyPressed(SDLK_LCTRL) || isKeyPressed(SDLK_RCTRL);
    return ctrl && std::any_of(keysPressed.begin(), keysPressed.end(), isArrowKey);
}

bool SDLRenderer::isZoomCombo() const {
    const bool ctrl = isKeyPressed(SDLK_LCTRL) || isKeyPressed(SDLK_RCTRL);
    return ctrl && (isKeyPressed(SDLK_MINUS) || isKeyPressed(SDLK_EQUALS));
}

// Tells which keys reach keyHandler even while the UI has the keyboard: Escape, F1 to F12,
// Shift+Backspace, and the zoom and panning combinations. The last two look at the keys held down,
// so they can hold for any event, not just for a key event.
bool SDLRenderer::isHotKeyCombo(const SDL_Event& event) const {
    if (isKeyEvent(event)) {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE || (key >= SDLK_F1 && key <= SDLK_F12)) return true;
        if (key == SDLK_BACKSPACE && (isKeyPressed(SDLK_LSHIFT) || isKeyPressed(SDLK_RSHIFT))) {
            return true;
        }
    }
    return isZoomCombo() || isPanningCombo();
}

// Decides whether a press must wait for a later frame. If the UI has not yet seen the pointer at
// the place of the press, it is sent a move there first and the press is held, so that the UI can
// work out what lies under the pointer before the click arrives. Once the position is known,
// holdPressHandler has the say and may hold the press for its own reasons.
bool SDLRenderer::holdPress(const SDL_Event& press) {
    const float scale = getDisplayScale();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = toPixels(press.button.x, scale);
    move.motion.y = toPixels(press.button.y, scale);
    const ImVec2 seen = ImGui::GetIO().MousePos;
    const bool unseen =
        seen.x != static_cast<float>(move.motion.x) || seen.y != static_cast<float>(move.motion.y);
    // Once a frame of the UI at most: an application that draws no UI frame gets its presses.
    const int uiFrame = ImGui::GetFrameCount();
    if (unseen && uiFrameOfHeldPress != uiFrame) {
        uiFrameOfHeldPress = uiFrame;
        imguiplatform::processEvent(move);
        return true;
    }
    uiFrameOfHeldPress = -1;
    return holdPressHandler(press);
}

// Takes the frame's events in order through recording, key and button state, scaling, the UI and
// the handlers. It changes the events in place and may stop early at a press that has to wait.
void SDLRenderer::processEvents(std::vector<SDL_Event>& events) {
    ImGuiIO& io = ImGui::GetIO();
    if (m_recordingEvents && !pauseRecording) {
        // Recorded before the held events are put in front, so an event that waits for several
        // frames is recorded once, and before scaling, so in window points.
        for (const SDL_Event& event : events) recordEvent(event);
    }
    // The events a press held come first; a press met now holds itself and what follows it
    // again, before the events held by any frame nested in this one, which came later.
    if (!heldEvents.empty()) {
        events.insert(events.begin(), heldEvents.begin(), heldEvents.end());
        heldEvents.clear();
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        SDL_Event& event = events[i];
        lastEventFrameNumber = frameNumber;
        if (event.type == SDL_MOUSEBUTTONDOWN && holdPress(event)) {
            // With a move, a press and a release in the list, the move has been delivered and the
            // press and release are kept. The next call puts them ahead of its new events, so the
            // order of input is preserved.
            heldEvents.insert(heldEvents.begin(), events.begin() + static_cast<std::ptrdiff_t>(i),
                              events.end());
            return;
        }
        // A copy in window points, taken before the scaling below; dispatch() needs it to place
        // the pointer during playback.
        const SDL_Event asDelivered = event;

        if (isKeyEvent(event)) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (event.key.state == SDL_PRESSED) {
                // Key repeat sends further key-down events, and the check keeps each key in the
                // list once. This state is updated before the combination tests below, so they
                // already count the current event.
                if (!isKeyPressed(key)) keysPressed.push_back(key);
            } else {
                keysPressed.erase(std::remove(keysPressed.begin(), keysPressed.end(), key),
                                  keysPressed.end());
            }
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            mouseButtonDown = true;
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            mouseButtonDown = false;
        }

        // Ctrl+arrow pans the map; the UI must not move its keyboard focus meanwhile.
        if (isPanningCombo()) {
            if ((io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0) {
                io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
                // Remembers that navigation was switched off here, so it is not switched on later
                // for an application that had disabled it itself.
                navKeyboardSuspended = true;
            }
        } else if (navKeyboardSuspended) {
            io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
            navKeyboardSuspended = false;
        }

        const float scale = getDisplayScale();
        const auto scaled = [scale](Sint32 value) { return toPixels(value, scale); };
        switch (event.type) {
            case SDL_MOUSEMOTION:
                event.motion.x = scaled(event.motion.x);
                event.motion.y = scaled(event.motion.y);
                event.motion.xrel = scaled(event.motion.xrel);
                event.motion.yrel = scaled(event.motion.yrel);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.button.x = scaled(event.button.x);
                event.button.y = scaled(event.button.y);
                break;
            case SDL_MOUSEWHEEL:
                event.wheel.x = scaled(event.wheel.x);
                event.wheel.y = scaled(event.wheel.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                event.tfinger.x *= scale;
                event.tfinger.y *= scale;
                event.tfinger.dx *= scale;
                event.tfinger.dy *= scale;
                break;
            default:
                if (isJoystickEvent(event.type)) {
                    SRE_LOG_ERROR("Joystick coordinates not scaled to content scale as requested.");
                } else if (isControllerEvent(event.type)) {
                    SRE_LOG_ERROR(
                        "Controller coordinates not scaled to content scale as requested.");
                }
                break;
        }

        // The text that comes with Ctrl and '-' or '=' is no typing: the keys zoom the map.
        if (event.type == SDL_TEXTINPUT && isZoomCombo()) continue;
        imguiplatform::processEvent(event);
        dispatch(event, asDelivered);
    }
}

// Hands one event to the handler for its kind, with coordinates already in pixels. Keyboard and
// mouse events are kept from the application while the UI claims them, with hot keys excepted;
// touch, joystick and controller events are passed on regardless.
void SDLRenderer::dispatch(SDL_Event& event, const SDL_Event& asDelivered) {
    ImGuiIO& io = ImGui::GetIO();
    const bool replaying = m_playingBackEvents;
    switch (event.type) {
        case SDL_QUIT:
            quitHandler();
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // During playback the window itself has to be brought to the recorded state,
                    // since no user is resizing it. The same goes for the cases below.
                    if (replaying) {
                        SDL_SetWindowSize(window, event.window.data1, event.window.data2);
                        ResetMouseMotionLoggingForPlayback();
                    }
                    windowSizeChangedHandler();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (replaying) {
                        SDL_MinimizeWindow(window);
                        ResetMouseMotionLoggingForPlayback();
                    }
                    // Makes frame(), drawFrame() and uiFrame() skip drawing until a restore event
                    // arrives.
                    minimized = true;
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (replaying) {
                        SDL_SetWindowSize(window, event.window.data1, event.window.data2);
                        ResetMouseMotionLoggingForPlayback();
                    }
                    windowMaximizedHandler();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (replaying) {
                        SDL_SetWindowSize(window, event.window.data1, event.window.data2);
                        ResetMouseMotionLoggingForPlayback();
                    }
                    minimized = false;
                    windowRestoredHandler();
                    break;
                default:
                    break;
            }
            // Window events go on to keyHandler too, under the same condition as keys.
            [[fallthrough]];
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!io.WantCaptureKeyboard || isHotKeyCombo(event)) keyHandler(event);
            return;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            if (replaying && !windowHidden) {
                // The pointer follows the replayed input (SDL takes window points).
                int x = asDelivered.type == SDL_MOUSEMOTION  ? asDelivered.motion.x
                        : asDelivered.type == SDL_MOUSEWHEEL ? asDelivered.wheel.x
                                                             : asDelivered.button.x;
                int y = asDelivered.type == SDL_MOUSEMOTION  ? asDelivered.motion.y
                        : asDelivered.type == SDL_MOUSEWHEEL ? asDelivered.wheel.y
                                                             : asDelivered.button.y;
                SDL_WarpMouseInWindow(window, x, y);
            }
            if (!io.WantCaptureMouse) mouseHandler(event);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            touchHandler(event);
            return;
        default:
            if (isJoystickEvent(event.type)) {
                joystickHandler(event);
            } else if (isControllerEvent(event.type)) {
                controllerHandler(event);
            } else {
                otherEventHandler(event);
            }
            return;
    }
}

// Waits until no key or mouse button is held, handling events without drawing any frame. It
// returns true as soon as all are released, and false with a message once the passes run out;
// message may be null.
bool SDLRenderer::processKeyPressedAndMouseDownEvents(std::string* message) {
    for (int pass = 1;; ++pass) {
        if (keysPressed.empty() && !mouseButtonDown) return true;
        std::vector<SDL_Event> events = collectEvents();
        frameNumber++;
        processEvents(events);
        if (pass == kMaxReleasePasses) {
            if (message != nullptr) {
                *message =
                    "Events are still in 'pressed' or 'down' state. This can cause severe issues "
                    "in ImGui.";
            }
            return false;
        }
        // Gives the user time to let go. Playback does not wait, because the releases come from
        // the recording.
        if (!m_playingBackEvents && (!keysPressed.empty() || mouseButtonDown)) {
            SDL_Delay(kReleasePassDelayMs);
        }
    }
}

}  // namespace sre
