#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sre {

class Renderer;
class RenderPass;
class Texture;
class VR;

enum class Cursor { Arrow = 0, Wait = 1, Hand = 2, SizeAll = 3 };

// The one application window: SDL window and OpenGL context, the frame loop with minimal
// rendering, nested sub-loops, hot keys, event recording and playback, and frame capture.
class SDLRenderer {
  public:
    // Builds the window when it is destroyed, so `init().with...(...);` creates it at the end of
    // the statement.
    class InitBuilder {
      public:
        ~InitBuilder();
        InitBuilder(const InitBuilder&) = delete;
        InitBuilder& operator=(const InitBuilder&) = delete;

        InitBuilder& withSdlInitFlag(uint32_t sdlInitFlag);
        InitBuilder& withSdlWindowFlags(uint32_t sdlWindowFlags);
        InitBuilder& withDpiScaling(bool dpiScaling);
        InitBuilder& withVsync(bool vsync);
        InitBuilder& withGLVersion(int majorVersion, int minorVersion);
        InitBuilder& withMaxSceneLights(int maxSceneLights);
        InitBuilder& withMinimalRendering(bool minimalRendering);

      private:
        explicit InitBuilder(SDLRenderer* sdlRenderer) : sdlRenderer(sdlRenderer) {}
        void build();

        SDLRenderer* sdlRenderer;
        uint32_t sdlInitFlag = SDL_INIT_EVERYTHING;
        uint32_t sdlWindowFlags =
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        bool dpiScaling = false;
        bool vsync = true;
        int glMajorVersion = 3;
        int glMinorVersion = 3;
        int maxSceneLights = 4;
        bool minimalRendering = false;

        friend class SDLRenderer;
    };

    SDLRenderer();
    virtual ~SDLRenderer();
    SDLRenderer(const SDLRenderer&) = delete;
    SDLRenderer& operator=(const SDLRenderer&) = delete;

    InitBuilder init();
    // Why the window built by init() cannot be drawn in, in words for the user ("no display could
    // be opened (DISPLAY is not set)", "OpenGL 3.3 is not available (...)"); empty when it can.
    const std::string& startFailure() const { return startFailureText; }

    // Handlers the application binds before the loop starts.
    std::function<void(float deltaTimeSec)> updateHandler = [](float) {};
    std::function<void()> renderHandler = []() {};
    std::function<void()> windowMaximizedHandler = []() {};
    std::function<void()> windowRestoredHandler = []() {};
    std::function<void()> windowSizeChangedHandler = []() {};
    std::function<void()> quitHandler;
    std::function<void(SDL_Event& event)> keyHandler = [](SDL_Event&) {};
    std::function<void(SDL_Event& event)> mouseHandler = [](SDL_Event&) {};
    std::function<void(SDL_Event& event)> controllerHandler = [](SDL_Event&) {};
    std::function<void(SDL_Event& event)> joystickHandler = [](SDL_Event&) {};
    std::function<void(SDL_Event& event)> touchHandler = [](SDL_Event&) {};
    std::function<void(SDL_Event& event)> otherEventHandler = [](SDL_Event&) {};
    // Asked before a mouse button press is handled, with the press as delivered (window points):
    // true holds the press, and the events after it, for the next frame, which takes them before
    // any new event. A press is held as well while the UI has not yet seen the pointer where the
    // press is (it came in the same frame as the pointer's move there), so that the UI and the
    // mouse handler both know by then whether a window lies under it.
    std::function<bool(const SDL_Event& press)> holdPressHandler = [](const SDL_Event&) {
        return false;
    };

    void setWindowTitle(std::string title);
    void setWindowPosition(glm::ivec2 position);
    void setWindowSize(glm::ivec2 size);
    void setWindowIcon(std::shared_ptr<Texture> texture);

    glm::ivec2 getWindowSize();
    glm::ivec2 getWindowSizeInPixels();
    glm::ivec2 getDrawableSize();
    // Window height in pixels divided by window height.
    float getDisplayScale();
    int getFrameNumber() const { return frameNumber; }
    SDL_Window* getSDLWindow() { return window; }
    // Milliseconds of the last frame: event processing, update, render.
    glm::vec3 getLastFrameStats() const { return lastFrameStats; }
    bool isKeyPressed(SDL_Keycode keyCode) const;
    bool isAnyKeyPressed() const { return !keysPressed.empty(); }

    void setFullscreen(bool enabled);
    bool isFullscreen();
    void setMouseCursorVisible(bool enabled);
    bool isMouseCursorVisible();
    bool setMouseCursorLocked(bool enabled);
    bool isMouseCursorLocked();

    // Cursor override: Begin sets a system cursor, End restores the arrow.
    void Begin(Cursor cursor);
    void End(Cursor cursor);
    void SetArrowCursor();

    void startEventLoop();
    void startEventLoop(std::shared_ptr<VR> vr);
    void stopEventLoop();
    // Runs whole frames until stopEventSubLoop; at most one sub-loop at a time.
    void startEventSubLoop();
    void stopEventSubLoop();
    void getAndProcessEvents();
    // One frame outside the loop: no events, no minimal rendering.
    void drawFrame();
    // A frame as drawFrame() gives it, for the UI's state alone: the update and the UI run, the
    // render passes draw nothing and the window keeps its picture. The UI's items know the
    // pointer from such a frame as from a drawn one.
    void uiFrame();
    // Processes events until no key or button is held; false after 31 passes.
    bool processKeyPressedAndMouseDownEvents(std::string* message);
    void SetMinimalRendering(bool enabled) { minimalRendering = enabled; }
    // Whether the event loop waits out the rest of each frame's time and the UI's clock is the
    // wall clock (the default, a user's session), or frames run back to back and each frame the
    // UI draws, in the loop or outside it (drawFrame, uiFrame), advances the UI's clock by one
    // frame's time, however long it took (the tests): whatever the UI times (a tooltip's delay, a
    // double click, the fading of a modal popup's backdrop, key repeat) then comes after a number
    // of frames and not after a time that depends on the machine's load. A played recording
    // advances the UI's clock by one frame's time a frame either way.
    void SetFramePacing(bool enabled);
    void SetAppUpdated(bool updated) { appUpdated = updated; }

    // Event recording and playback.
    bool setupEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& fileName,
                            std::string& errorMessage);
    bool startEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& fileName,
                            std::string& errorMessage);
    void startRecordingEvents();
    bool stopRecordingEvents(std::string* errorMessage);
    void setPauseRecordingEvents(bool pause) { pauseRecording = pause; }
    bool recordingEvents() const { return m_recordingEvents; }
    void startPlayingEvents();
    void setPausePlayingEvents(bool pause) { pausePlayback = pause; }
    bool playingEvents() const { return m_playingBackEvents; }
    bool playingEventsAborted() const { return playbackAborted; }

    // Frame capture.
    void captureFrame(RenderPass* renderPass, bool readFromScreen);
    int numCapturedImages() const { return static_cast<int>(m_image.size()); }
    void writeCapturedImages(const std::string& fileNamePrefix);

    static SDLRenderer* instance;

  private:
    void runLoop(bool& loopFlag);
    void frame(float deltaTimeSec);
    std::vector<SDL_Event> collectEvents();
    void processEvents(std::vector<SDL_Event>& events);
    void dispatch(SDL_Event& event, const SDL_Event& asDelivered);
    // Whether the press must wait for the next frame; the UI is shown the pointer at the press.
    bool holdPress(const SDL_Event& press);
    bool isHotKeyCombo(const SDL_Event& event) const;
    bool isPanningCombo() const;
    bool isZoomCombo() const;
    int framesAfterActivity() const;
    // The UI's clock for the frames that follow: a frame's time a frame while a recording plays
    // or the frames are unpaced, else the wall clock.
    void setUiClock();

    void recordEvent(const SDL_Event& event);
    void recordFrame();
    bool readRecordedEvents(const std::string& fileName, std::string& errorMessage);
    SDL_Event getNextRecordedEvent(bool& endOfFile);
    std::vector<SDL_Event> getRecordedEventsForNextFrame();
    int nextRecordedFramePeek();
    void pollRealEventsDuringPlayback();
    void abortPlayback();
    void ManageMouseMotionLoggingForPlayback();
    void ResetMouseMotionLoggingForPlayback();
    static const char* HotKeyName(SDL_Keycode keyCode);

    bool navKeyboardSuspended = false;
    std::unique_ptr<Renderer> renderer;
    std::string startFailureText;
    std::string windowTitle;
    float timePerFrame = 1.0f / 60.0f;
    bool running = false;
    bool subLoopRunning = false;
    glm::ivec2 windowPosition{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    int windowWidth = 800;
    int windowHeight = 600;
    bool minimized = false;
    SDL_Window* window = nullptr;
    glm::vec3 lastFrameStats{0, 0, 0};
    int frameNumber = 0;
    int lastEventFrameNumber = -99;
    bool appUpdated = false;
    bool minimalRendering = false;
    bool framePacing = true;
    SDL_Cursor* cursor = nullptr;
    Cursor cursorType = Cursor::Arrow;
    bool windowHidden = false;

    // Recording and playback.
    bool m_recordingEvents = false;
    bool m_playingBackEvents = false;
    bool playbackAborted = false;
    bool stoppingRecording = false;
    std::string recordingFileName;
    std::stringstream recordingStream;
    std::stringstream m_playbackStream;
    std::size_t imguiIniSize = 0;
    std::string imguiIniText;
    int nextPlaybackFrame = -99;
    bool pausePlayback = false;
    bool pauseRecording = false;
    bool hasLastUserMousePosition = false;
    int userMouseMoveCount = 0;
    int lastUserMouseMoveFrame = 0;
    glm::ivec2 lastUserMousePosition{0, 0};

    // Frame capture.
    std::vector<std::vector<glm::u8vec4>> m_image;
    std::vector<glm::ivec2> m_imageDimensions;
    bool writingImages = false;

    bool mouseButtonDown = false;
    std::vector<SDL_Keycode> keysPressed;
    // Events held back by a press, oldest first; recorded already.
    std::vector<SDL_Event> heldEvents;
    // The UI's frame count when a press was last held for the UI to see the pointer, else -1.
    int uiFrameOfHeldPress = -1;
};

}  // namespace sre
