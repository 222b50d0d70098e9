// The application's view in a real window of this test process, in a fresh working directory,
// with Mesa's software rasterizer and no sound device. Frames are drawn one by one with
// frame(), or the frame loop runs a generated event recording with play().
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <pthread.h>
#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "engine/bridge/callbacks.h"
#include "gui/app/settings.h"
#include "gui/app/zyfon_values.h"
#include "gui/app/zyfon_view.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/shell/graphics_window.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/tool.h"
#include "gui/widgets/hover_tooltip.h"
#include "sre/ImGuiAddOn.h"
#include "tests/command/fresh_engine.h"
#include "window/RecordingFile.h"

namespace aem::test {

// A test's frames are its UI's clock (ViewTest::start): each frame drawn advances it by a frame's
// time, however long the frame took on a loaded machine.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
// The UI shows the hover feedback of a window's resize border after 0.04 s on it, that of a
// table's column border after 0.06 s.
inline constexpr float kHoverFeedbackSeconds = 0.06f;
// The frames in which whatever an input starts on the UI's clock runs out: the longest of it, a
// tooltip's delay, and two frames more.
inline constexpr int kSettleFrames = int(kTooltipDelayOn / kFrameSeconds + 0.5) + 2;

// What in the frame the UI drew last would still change on the UI's clock, with no input and no
// work of the program's: each thing of the window that comes or goes some time after what started
// it, named; empty when the frame has settled. A test captures a frame only once it has settled
// (ViewTest::settle, Typing::capture; ViewTest::start fails a test that captures one before).
//  - A tooltip: the window's own (TooltipAfterDelay), shown once its item has been hovered for
//    the delay.
//  - The backdrop of a modal popup (a message, a question, "Please Wait", an object's dialog):
//    the UI fades it in over a sixth of a second when the popup opens, out over a tenth when it
//    closes.
//  - The window switcher of Ctrl+Tab: its list and its highlight come after a delay and fade.
//  - The hover feedback of a window's resize border or a table's column border.
// And what comes on the next frame, whatever the clock: a window of the UI that appears (a
// tooltip among them) is hidden for its first frame, while it takes its size.
// The text caret does not blink (the view turns blinking off), the popups of menus open and
// close at once, and no message of the window fades. What else the UI times changes no pixel by
// itself: a double click, key repeat, the mouse wheel's hold on a window; with the frames as the
// clock, each of them depends on the frames between the inputs as well, and on nothing else.
inline std::string unsettled() {
    const ImGuiContext& ui = *ImGui::GetCurrentContext();
    std::string what;
    if (TooltipPending()) what += " a tooltip's delay;";
    if (ui.DimBgRatio > 0.0f && ui.DimBgRatio < 1.0f) what += " a modal popup's backdrop fading;";
    if (ui.NavWindowingTargetAnim != nullptr) what += " the window switcher;";
    if (ui.HoveredId != 0 && ui.HoveredIdTimer < kHoverFeedbackSeconds) {
        what += " an item's hover feedback;";
    }
    for (const ImGuiWindow* window : ui.Windows) {
        if (window->Active && window->Hidden) {
            what += std::string(" ") + window->Name + " appearing;";
        }
    }
    return what;
}

inline Settings testSettings() {
    Settings settings;
    settings.testing = true;
    settings.width = 800;
    settings.height = 600;
    return settings;
}

// Lines typed into the console of a played recording, a frame apart, each followed by Return and
// a few frames in which the engine runs. Playback hands out one frame's events per pass of the
// frame loop whatever their frame numbers, so the session begins with frames without input in
// which the console's input line takes the keyboard focus.
class Typing {
  public:
    explicit Typing(int firstFrame = 10) : frame_(1) { wait(firstFrame - 1); }

    Typing& line(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); i += 16) {
            events_ += recording::text(frame_++, quoted(text.substr(i, 16)));
        }
        return key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
    // The line a character a frame, as a quick hand types it, then Return, with no frame left
    // between a Return and the next character.
    Typing& quickLine(const std::string& text) {
        for (char c : text) events_ += recording::text(frame_++, quoted(std::string(1, c)));
        for (bool down : {true, false}) {
            events_ += recording::key(frame_++, down, SDL_SCANCODE_RETURN, SDLK_RETURN);
        }
        return *this;
    }
    Typing& key(int scancode, SDL_Keycode code, int modifiers = 0) {
        events_ += recording::key(frame_++, true, scancode, code, modifiers);
        events_ += recording::key(frame_++, false, scancode, code, modifiers);
        return wait(3);
    }
    // The pointer moved to (x, y) with no button held, a frame on its own.
    Typing& move(int x, int y) {
        events_ += recording::motion(frame_++, x, y, 0, 0, false);
        return wait(1);
    }
    // A left click at (x, y): the pointer comes there first, so that the hovered item is the one
    // under it when the button goes down.
    Typing& click(int x, int y) {
        move(x, y);
        events_ += recording::leftButton(frame_++, true, x, y);
        events_ += recording::leftButton(frame_++, false, x, y);
        return wait(3);
    }
    // A drag with the left button held from (x0, y0) to (x1, y1) in the given number of moves.
    Typing& drag(int x0, int y0, int x1, int y1, int steps = 8) {
        move(x0, y0);
        events_ += recording::leftButton(frame_++, true, x0, y0);
        int x = x0;
        int y = y0;
        for (int i = 1; i <= steps; ++i) {
            const int nx = x0 + (x1 - x0) * i / steps;
            const int ny = y0 + (y1 - y0) * i / steps;
            events_ += recording::motion(frame_++, nx, ny, nx - x, ny - y, true);
            x = nx;
            y = ny;
        }
        events_ += recording::leftButton(frame_++, false, x1, y1);
        return wait(3);
    }
    // A right click at (x, y), the pointer there first.
    Typing& rightClick(int x, int y) {
        move(x, y);
        events_ += recording::button(frame_++, true, x, y, SDL_BUTTON_RIGHT);
        events_ += recording::button(frame_++, false, x, y, SDL_BUTTON_RIGHT);
        return wait(3);
    }
    // The mouse wheel turned by whole clicks with the pointer at (x, y).
    Typing& wheel(int x, int y, int clicks) {
        move(x, y);
        events_ += recording::wheel(frame_++, clicks);
        return wait(2);
    }
    // A key pressed (or let go) and left so: a modifier held over the keys that follow.
    Typing& hold(int scancode, SDL_Keycode code, bool down) {
        events_ += recording::key(frame_++, down, scancode, code);
        return *this;
    }
    // The frames the recording spans so far.
    int frames() const { return frame_; }
    Typing& quit() {
        events_ += std::to_string(frame_++) + " 256 0 #quit\n";
        return wait(3);
    }
    // F8, which captures the frame, once the frame has settled (unsettled()): after the frames
    // in which whatever the last input started on the UI's clock runs out.
    Typing& capture() { return wait(kSettleFrames).key(SDL_SCANCODE_F8, SDLK_F8); }
    Typing& wait(int frames) {
        for (int i = 0; i < frames; ++i) events_ += recording::noEvent(frame_++);
        return *this;
    }
    std::string file() const { return recording::header("") + events_; }

  private:
    static std::string quoted(const std::string& text) {
        std::string q = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') q.push_back('\\');
            q.push_back(c);
        }
        return q + "\"";
    }

    int frame_;
    std::string events_;
};

// While it lives, a played session that runs past the limit (a command kept waiting, a question
// no recorded click answers, a hang) ends the test program with the message instead of running on
// until the suite's time limit. The limit is processor time of the thread that plays the session
// (a stuck session's unpaced loop keeps it busy), not the wall clock: on a loaded machine the
// session and its count slow down alike.
class PlayLimit {
  public:
    PlayLimit(Uint32 milliseconds, const char* message) {
        pthread_getcpuclockid(pthread_self(), &s_clock);
        s_limit = busyMilliseconds() + milliseconds;
        s_message = message;
        timer_ = SDL_AddTimer(kCheckMs, check, nullptr);
    }
    ~PlayLimit() {
        SDL_RemoveTimer(timer_);
        s_limit = std::numeric_limits<double>::infinity();
    }
    PlayLimit(const PlayLimit&) = delete;
    PlayLimit& operator=(const PlayLimit&) = delete;

  private:
    static constexpr Uint32 kCheckMs = 500;
    static double busyMilliseconds() {
        timespec busy{};
        clock_gettime(s_clock, &busy);
        return 1e3 * double(busy.tv_sec) + 1e-6 * double(busy.tv_nsec);
    }
    static Uint32 check(Uint32 interval, void*) {
        if (busyMilliseconds() <= s_limit) return interval;
        std::fputs(s_message, stderr);
        std::abort();
    }
    // One limit lives at a time; a check the timer runs while it goes finds no limit.
    static inline clockid_t s_clock{};
    static inline std::atomic<double> s_limit{std::numeric_limits<double>::infinity()};
    static inline const char* s_message = "";
    SDL_TimerID timer_ = 0;
};

// The pixels of a captured frame, top row first.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    static Capture load(const std::string& file) {
        Capture capture;
        int channels = 0;
        unsigned char* data =
            stbi_load(file.c_str(), &capture.width, &capture.height, &channels, 4);
        if (data == nullptr) return capture;
        capture.rgba.assign(data, data + std::size_t(capture.width) * capture.height * 4);
        stbi_image_free(data);
        return capture;
    }
    // Pixels of the rectangle (top left x0, y0; w by h) whose colour is not the one at (x0, y0),
    // the canvas's background where nothing is drawn.
    int drawnPixels(int x0, int y0, int w, int h) const {
        auto at = [this](int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; };
        const unsigned char* background = at(x0, y0);
        int count = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                if (!std::equal(background, background + 3, at(x, y))) ++count;
            }
        }
        return count;
    }
    // Pixels of the rectangle within 8 of the colour in each of red, green and blue.
    int pixelsOfColour(int x0, int y0, int w, int h, sre::Color colour) const {
        const int want[3] = {int(colour.r * 255.0f + 0.5f), int(colour.g * 255.0f + 0.5f),
                             int(colour.b * 255.0f + 0.5f)};
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
                const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
                bool near = true;
                for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - want[c]) <= 8;
                if (near) ++count;
            }
        }
        return count;
    }
};

// The lines of a text, without their ends.
inline std::vector<std::string> textLines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a file of the working directory.
inline std::vector<std::string> fileLines(const std::string& file) {
    return textLines(TempDir::read(file));
}

// How many of the lines hold the part.
inline int countWith(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
}

// The lines of a saved model's first block whose opening lines are `opening` (an empty entry
// stands for any line), from its keyword line to its "  return"; empty when there is none.
inline std::vector<std::string> firstBlock(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& opening) {
    for (std::size_t i = 0; i + opening.size() <= lines.size(); ++i) {
        bool opens = true;
        for (std::size_t k = 0; k < opening.size() && opens; ++k) {
            opens = opening[k].empty() || lines[i + k] == opening[k];
        }
        if (!opens) continue;
        std::vector<std::string> block;
        for (std::size_t j = i; j < lines.size(); ++j) {
            block.push_back(lines[j]);
            if (lines[j] == "  return") break;
        }
        return block;
    }
    return {};
}

// Two scripts of one model: the same lines but for the "window" line, which a new view fits to
// its canvas within single precision.
inline void expectSameScript(const std::vector<std::string>& second,
                             const std::vector<std::string>& first) {
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i].rfind("window ", 0) != 0) {
            EXPECT_EQ(second[i], first[i]) << "line " << i + 1;
            continue;
        }
        std::istringstream a(first[i].substr(7));
        std::istringstream b(second[i].substr(7));
        for (int k = 0; k < 4; ++k) {
            float u = 0.0f;
            float v = 0.0f;
            a >> u;
            b >> v;
            EXPECT_NEAR(v, u, 4.0 * std::numeric_limits<float>::epsilon() * std::abs(u)) << k;
        }
    }
}

// The command lines of polygon P1, the square of side 2000 about the origin, followed by the
// lines that use it.
inline std::vector<std::string> onSquareP1(std::initializer_list<std::string> lines) {
    std::vector<std::string> model = {"polygon",   "input P1",   "-1000 -1000", "1000 -1000",
                                      "1000 1000", "-1000 1000", "return"};
    model.insert(model.end(), lines);
    return model;
}

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = std::make_unique<TempDir>();
        // A process runs every test of a suite: each starts from a fresh engine, as the engine's
        // own tests do (the view's start then runs the set-up and initialise passes).
        zyfon::test::freshEngine();
    }
    void TearDown() override {
        keepTheCapturesOfAFailure();
        delete gui().view;
        gui().view = nullptr;
        SDL_SetEventFilter(nullptr, nullptr);
        dir_.reset();
    }

    // A failed test leaves the frames it captured in the build tree, to be looked at:
    // Testing/Temporary/frames/<suite>.<test>/capture1.png, ...
    void keepTheCapturesOfAFailure() {
        if (!HasFailure()) return;
        if (gui().view != nullptr && gui().view->Renderer().numCapturedImages() > 0) {
            gui().view->Renderer().writeCapturedImages("capture");
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const std::filesystem::path kept =
            std::filesystem::path(ZYFON_BINARY_DIR) / "Testing" / "Temporary" / "frames" / name;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir_->path, ignored)) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("capture", 0) != 0 || entry.path().extension() != ".png") continue;
            std::filesystem::create_directories(kept, ignored);
            std::filesystem::copy_file(entry.path(), kept / file,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
    }

    // A test that drives the view frame by frame gives it its own mouse events only: the X
    // server's pointer (somewhere on the virtual screen) and its focus and leave events would
    // otherwise reach the UI between them, at times that depend on the machine's load. A played
    // recording brings its own events, which do not pass through SDL's queue: the display's
    // pointer and focus events are kept from it, since other windows coming and going on a display
    // that several tests share send the window pointer motions, leaves and focus losses, and a
    // pointer jump ends a playback as a user's hand taking the mouse back would.
    //
    // Every test's view runs its frames unpaced, each a frame's time of the UI's clock
    // (Settings::framePacing): what the UI shows after a delay comes after the same frames
    // whatever the machine's load. A frame it captures must have settled (unsettled()).
    void start(Settings settings = testSettings()) {
        settings.framePacing = false;
        gui().view = new ZyfonView();
        if (!gui().view->Init(settings)) {
            // Nothing of the test can run without its window.
            std::fprintf(stderr, "The view's window could not start: %s\n",
                         gui().view->Renderer().startFailure().c_str());
            std::abort();
        }
        SDL_SetEventFilter(settings.playEvents ? recording::recordingOnly : ownEventsOnly, nullptr);
        sre::SDLRenderer& renderer = gui().view->Renderer();
        renderer.renderHandler = [&renderer, render = renderer.renderHandler] {
            const int captured = renderer.numCapturedImages();
            render();
            if (renderer.numCapturedImages() > captured) {
                EXPECT_EQ(unsettled(), "")
                    << "capture " << captured + 1 << " was taken before its frame had settled";
            }
        };
    }
    // The mouse instance the tests' own events carry.
    static constexpr Uint32 kTestMouse = 0x7e57;
    static int ownEventsOnly(void*, SDL_Event* event) {
        switch (event->type) {
            case SDL_MOUSEMOTION:
                return event->motion.which == kTestMouse ? 1 : 0;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                return event->button.which == kTestMouse ? 1 : 0;
            case SDL_WINDOWEVENT:
                return event->window.event == SDL_WINDOWEVENT_LEAVE ||
                               event->window.event == SDL_WINDOWEVENT_FOCUS_LOST
                           ? 0
                           : 1;
            default:
                return 1;
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) gui().view->Renderer().drawFrame();
    }
    // Frames until the frame has settled (unsettled()); a failure when it has not within a
    // second of the UI's clock.
    static void settle() {
        for (int i = 0; i < 60 && !unsettled().empty(); ++i) gui().view->Renderer().drawFrame();
        EXPECT_EQ(unsettled(), "") << "the frame has not settled";
    }
    // The frame captured once it has settled; the captures are written (as "capture1.png",
    // "capture2.png", ...) when the program ends or the test writes them.
    static void captureSettledFrame() {
        settle();
        gui().view->RequestFrameCapture();
        gui().view->Renderer().drawFrame();
    }
    // The frame captured once it has settled, as the capture writes it, read back: the view's
    // captures so far are written, this one last.
    Capture capturedFrame() {
        const int before = gui().view->Renderer().numCapturedImages();
        captureSettledFrame();
        EXPECT_EQ(gui().view->Renderer().numCapturedImages(), before + 1);
        gui().view->Renderer().writeCapturedImages("capture");
        return Capture::load("capture" + std::to_string(before + 1) + ".png");
    }
    // The view in Input mode (a solve leaves it there) over the world window; the canvas's
    // corners and pixel size as the view fitted them.
    void startOverWorld(float x1, float y1, float x2, float y2) {
        Settings settings = testSettings();
        settings.autoToggleResultsMode = false;
        start(settings);
        frames(2);
        ESETGUIWINDOW(&x1, &y1, &x2, &y2);
        frames(2);
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    }
    // The world point under a window pixel of the canvas.
    std::complex<double> worldAt(int px, int py) const {
        return {wx1_ + px * upp_, wy2_ - py * upp_};
    }
    // Plays the typed session in the frame loop until the program ends; the exit code. The
    // frames run back to back: the recording's clock is its frames, not the time they take.
    int play(const Typing& typing, Settings settings = testSettings()) {
        TempDir::write("events.txt", typing.file());
        settings.playEvents = true;
        settings.eventsFile = "events.txt";
        start(settings);
        gui().view->Run();
        return gui().view->ExitCode();
    }
    // A button or motion event at a window point, pushed to SDL's queue: the renderer takes it
    // with its next events, as it takes the user's, so that the UI sees it too, and what the UI
    // does not take reaches the canvas and its current tool. A motion carries the left button's
    // state.
    static void pushMouse(Uint32 type, ImVec2 at, Uint8 button = SDL_BUTTON_LEFT,
                          bool leftHeld = false) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Sint32>(at.x);
            event.motion.y = static_cast<Sint32>(at.y);
            event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
            event.motion.which = kTestMouse;
        } else {
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.which = kTestMouse;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
        }
        SDL_PushEvent(&event);
    }
    // Frames in which the renderer first takes the queued events.
    static void eventFrames(int n) {
        for (int i = 0; i < n; ++i) {
            gui().view->Renderer().getAndProcessEvents();
            gui().view->Renderer().drawFrame();
        }
    }
    // Every pending message dismissed by a click on its "OK", as a user answers each in turn.
    static void dismissMessages() {
        eventFrames(3);
        for (int i = 0; i < 5 && !gui().view->PendingMessageNames().empty(); ++i) {
            const std::string name = gui().view->PendingMessageNames().front();
            ASSERT_TRUE(clickItem(name.c_str(), "OK")) << name;
            eventFrames(3);
        }
        EXPECT_TRUE(gui().view->PendingMessageNames().empty());
    }
    // One mouse event through SDL's queue and the frames after it.
    static void mouseFrames(Uint32 type, ImVec2 at, int n = 1, Uint8 button = SDL_BUTTON_LEFT,
                            bool leftHeld = false) {
        pushMouse(type, at, button, leftHeld);
        eventFrames(n);
    }
    // A click: the pointer moves to the point, the button goes down and comes up, with frames
    // between, as a user's hand gives them.
    static void clickAt(ImVec2 at, Uint8 button = SDL_BUTTON_LEFT) {
        mouseFrames(SDL_MOUSEMOTION, at, 2);
        mouseFrames(SDL_MOUSEBUTTONDOWN, at, 1, button);
        mouseFrames(SDL_MOUSEBUTTONUP, at, 2, button);
    }
    // A drag with the left button: press, motions with the button held through the points, each
    // with frames after it, and the release at the last point.
    static void dragThrough(ImVec2 from, std::initializer_list<ImVec2> through) {
        mouseFrames(SDL_MOUSEMOTION, from, 2);
        mouseFrames(SDL_MOUSEBUTTONDOWN, from, 2);
        ImVec2 last = from;
        for (ImVec2 at : through) {
            mouseFrames(SDL_MOUSEMOTION, at, 2, SDL_BUTTON_LEFT, true);
            last = at;
        }
        mouseFrames(SDL_MOUSEBUTTONUP, last, 2);
    }
    // A key pressed and released, a frame after each, with the modifier keys given held while it
    // is down and let go with it.
    static void pressKey(SDL_Keycode code, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
        eventFrames(1);
        event.type = SDL_KEYUP;
        event.key.keysym.mod = KMOD_NONE;
        SDL_PushEvent(&event);
        eventFrames(1);
    }
    // Types the texts into the focused field and the fields after it, a Tab between two.
    static void typeFields(const std::vector<std::string>& texts) {
        eventFrames(3);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0) pressKey(SDLK_TAB, SDL_SCANCODE_TAB);
            SDL_Event event{};
            event.type = SDL_TEXTINPUT;
            std::snprintf(event.text.text, sizeof event.text.text, "%s", texts[i].c_str());
            SDL_PushEvent(&event);
            eventFrames(2);
        }
        eventFrames(2);
    }
    // Frames until the UI's clock has passed its double-click time since the last left press,
    // so that the next press counts as a click of its own and not as the second of a double
    // click. The clock moves with the frames, a frame's time each.
    static void waitOutDoubleClick() {
        while (!doubleClickTimePassed()) eventFrames(1);
    }
    static bool doubleClickTimePassed() {
        const ImGuiIO& io = ImGui::GetIO();
        return ImGui::GetTime() - io.MouseClickedTime[ImGuiMouseButton_Left] >
               io.MouseDoubleClickTime;
    }
    // Clicks the button of a popup's last row at the fraction of the row's width, found from the
    // UI's state of the popup.
    static void clickLastRow(const char* popup, float fraction) {
        for (int i = 0; i < 5; ++i) gui().view->Renderer().drawFrame();
        const ImGuiWindow* window = ImGui::FindWindowByName(popup);
        ASSERT_NE(window, nullptr) << popup;
        ASSERT_TRUE(window->Active) << popup;
        const ImGuiStyle& style = ImGui::GetStyle();
        const float left = window->Pos.x + style.WindowPadding.x;
        const float width = window->Size.x - 2.0f * style.WindowPadding.x;
        const ImVec2 at(left + fraction * width, window->Pos.y + window->Size.y -
                                                     style.WindowPadding.y -
                                                     0.5f * ImGui::GetFrameHeight());
        mouseFrames(SDL_MOUSEMOTION, at, 2);
        mouseFrames(SDL_MOUSEBUTTONDOWN, at, 2);
        mouseFrames(SDL_MOUSEBUTTONUP, at, 2);
        gui().view->Renderer().drawFrame();
    }
    static bool popupActive(const char* popup) {
        const ImGuiWindow* window = ImGui::FindWindowByName(popup);
        return window != nullptr && window->Active;
    }
    // Answers the question popup by a click on "Yes" (its last row's first button) or "No"
    // (13 character cells from the left edge of the content), found from the UI's state.
    static void answer(const char* popup, bool yes) {
        for (int i = 0; i < 5; ++i) gui().view->Renderer().drawFrame();
        const ImGuiWindow* question = ImGui::FindWindowByName(popup);
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(question->Active);
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImVec2 at(
            question->Pos.x + style.WindowPadding.x + CharsToPixelsX(yes ? 2.0f : 13.0f),
            question->Pos.y + question->Size.y - style.WindowPadding.y -
                0.5f * ImGui::GetFrameHeight());
        clickAt(at);
        gui().view->Renderer().drawFrame();
    }
    // The UI's identifier of the item with the label in a scope: a window's own (its ID), or a
    // tab's for the items inside the tab.
    static ImGuiID itemId(ImGuiID scope, const char* label) { return ImHashStr(label, 0, scope); }
    // The window of the name while the UI shows it, else null.
    static ImGuiWindow* shownWindow(const char* name) {
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window != nullptr && window->Active ? window : nullptr;
    }
    // The pointer moves to the point; true when the UI then reports the item under it. The UI
    // tells its hovered item from its own frame, so the probe's frame is not drawn.
    static bool hovers(ImVec2 at, ImGuiID id) {
        pushMouse(SDL_MOUSEMOTION, at);
        gui().view->Renderer().getAndProcessEvents();
        gui().view->Renderer().uiFrame();
        return ImGui::GetCurrentContext()->HoveredId == id;
    }
    // A point of the window over which the UI reports the item: the pointer goes down the
    // window's content edge and its indented edge, then along each row met on the edge.
    static std::optional<ImVec2> findItem(const ImGuiWindow* window, ImGuiID id) {
        // The point found last for the item, while the UI still reports the item there.
        static std::map<ImGuiID, ImVec2> found;
        if (const auto known = found.find(id); known != found.end() && hovers(known->second, id)) {
            return known->second;
        }
        std::optional<ImVec2> at = searchItem(window, id);
        if (at) found[id] = *at;
        return at;
    }
    static std::optional<ImVec2> searchItem(const ImGuiWindow* window, ImGuiID id) {
        // Every row of items is at least a font size tall.
        const float step = 0.8f * ImGui::GetFontSize();
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImRect area = window->InnerRect;
        const float left = area.Min.x + window->WindowPadding.x + 0.5f * ImGui::GetFontSize();
        std::vector<float> rows;
        for (float x : {left, left + style.IndentSpacing}) {
            ImGuiID last = 0;
            for (float y = area.Min.y + 2.0f; y < area.Max.y; y += step) {
                if (hovers(ImVec2(x, y), id)) return ImVec2(x, y);
                const ImGuiID now = ImGui::GetCurrentContext()->HoveredId;
                const bool known = std::any_of(rows.begin(), rows.end(), [&](float row) {
                    return std::abs(row - y) < 1.2f * step;
                });
                if (now != 0 && now != last && !known) rows.push_back(y);
                last = now;
            }
        }
        for (float y : rows) {
            for (float x = left; x < area.Max.x; x += 1.5f * step) {
                if (hovers(ImVec2(x, y), id)) return ImVec2(x, y);
            }
        }
        return std::nullopt;
    }
    // A click on the item of the shown window (the window's own scope unless another is given),
    // where the UI reports it, with the frames after the release; false when it is not found.
    static bool clickItem(const char* windowName, const char* label, ImGuiID scope = 0,
                          int framesAfter = 2) {
        const ImGuiWindow* window = shownWindow(windowName);
        if (window == nullptr) return false;
        const std::optional<ImVec2> at =
            findItem(window, itemId(scope ? scope : window->ID, label));
        if (!at) return false;
        mouseFrames(SDL_MOUSEMOTION, *at, 1);
        mouseFrames(SDL_MOUSEBUTTONDOWN, *at, 1);
        mouseFrames(SDL_MOUSEBUTTONUP, *at, framesAfter);
        return true;
    }
    // A click on the button whose action stores engine commands, ending on the frame of the
    // release: the stored commands have not yet run.
    static bool pressStoring(const char* windowName, const char* label) {
        return clickItem(windowName, label, 0, 1);
    }
    // Text typed into the window's field: a click in it unless it has the keyboard focus
    // already, Ctrl+A selecting what it holds, the text, and Return.
    static bool typeInto(const char* windowName, const char* label, const std::string& text,
                         ImGuiID scope = 0) {
        const ImGuiWindow* window = shownWindow(windowName);
        if (window == nullptr) return false;
        const bool focused =
            ImGui::GetCurrentContext()->ActiveId == itemId(scope ? scope : window->ID, label);
        if (!focused && !clickItem(windowName, label, scope)) return false;
        replaceFocusedText(text);
        return true;
    }
    // Into the focused field: Ctrl+A selecting what it holds, the text and Return.
    static void replaceFocusedText(const std::string& text) {
        pressKey(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text.c_str());
        SDL_PushEvent(&event);
        eventFrames(1);
        pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    }
    // A click on the title of a menu of the main menu bar, found where the UI reports it.
    static bool clickMenu(const char* title) {
        const ImGuiWindow* bar = shownWindow("##MainMenuBar");
        if (bar == nullptr) return false;
        const ImGuiID id = itemId(itemId(bar->ID, "##menubar"), title);
        const ImRect rect = bar->MenuBarRect();
        const float y = 0.5f * (rect.Min.y + rect.Max.y);
        for (float x = rect.Min.x + 2.0f; x < rect.Max.x; x += 0.5f * ImGui::GetFontSize()) {
            if (hovers(ImVec2(x, y), id)) {
                mouseFrames(SDL_MOUSEBUTTONDOWN, ImVec2(x, y), 1);
                mouseFrames(SDL_MOUSEBUTTONUP, ImVec2(x, y), 2);
                return true;
            }
        }
        return false;
    }
    // The name of the open menu at the depth: 0 a menu of the bar, 1 its submenu.
    static std::string menuWindow(int depth) {
        char name[16];
        std::snprintf(name, sizeof name, "##Menu_%02d", depth);
        return name;
    }
    // Menu items chosen by clicks: the menu of the bar, then the item of each level in turn.
    static bool chooseMenuItem(const char* title, std::initializer_list<const char*> path) {
        if (!clickMenu(title)) return false;
        int depth = 0;
        for (const char* label : path) {
            if (!clickItem(menuWindow(depth++).c_str(), label)) return false;
        }
        return true;
    }
    // The Project menu's "Save As", the name typed in its dialog and a click on "OK"; the file is
    // written in the frames after the click.
    static void saveAsThroughMenu(const std::string& name) {
        ASSERT_TRUE(chooseMenuItem("Project", {"Save As"}));
        ASSERT_TRUE(typeInto("Save As##FileDialog", "##filename", name));
        ASSERT_TRUE(clickItem("Save As##FileDialog", "OK"));
        eventFrames(3);
    }
    // The Project menu's "Open" and a click on the file in the dialog's listing, then on "OK".
    static void openThroughMenu(const std::string& file) {
        ASSERT_TRUE(chooseMenuItem("Project", {"Open"}));
        eventFrames(3);
        const char* popup = "Open##FileDialog";
        const ImGuiWindow* dialog = shownWindow(popup);
        ASSERT_NE(dialog, nullptr);
        char listing[256];
        std::snprintf(listing, sizeof listing, "%s/%s_%08X", popup, "##listing",
                      ImHashStr("##listing", 0, dialog->ID));
        ASSERT_TRUE(clickItem(listing, ("[F] " + file).c_str())) << file;
        ASSERT_TRUE(clickItem(popup, "OK"));
        eventFrames(3);
    }
    std::vector<std::string> consoleLines() const { return gui().view->Console()->OutputLines(); }
    // How many of the pending messages hold the part.
    static int messagesWith(const std::string& part) {
        return countWith(gui().view->PendingMessageTexts(), part);
    }
    bool consoleHas(const std::string& part) const {
        for (const std::string& line : consoleLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Command lines the engine reads as from a file the console's "switch" names, two frames
    // after them drawn.
    void typeAsFile(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        TempDir::write("typed.dat", text + "switch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
        frames(2);
    }
    // The engine's replies in the console to command lines it reads as from a file that
    // "switch" names (the model stays as it is), the frame after them drawn: the console lines
    // they added.
    std::vector<std::string> engineReplies(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        TempDir::write("replies.dat", text + "switch\n  end\n");
        const std::size_t before = consoleLines().size();
        gui().view->Console()->LoadFileIntoZYFON("replies.dat");
        frames(1);
        const std::vector<std::string> after = consoleLines();
        return {after.begin() + static_cast<std::ptrdiff_t>(std::min(before, after.size())),
                after.end()};
    }
    // The number after the colon of the last of the lines that begins with the prefix; -1 when
    // none does.
    static int countAfter(const std::vector<std::string>& lines, const std::string& prefix) {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->rfind(prefix, 0) == 0) return std::stoi(line->substr(line->find(':') + 1));
        }
        return -1;
    }

    std::unique_ptr<TempDir> dir_;
    float wx1_ = 0, wy1_ = 0, wx2_ = 0, wy2_ = 0;
    double upp_ = 1.0;
};

// A started view in Input mode whose canvas shows the world window (-3500, -2000)-(3500, 2000);
// mouse events at window pixels go to the view's handlers as the user's would.
class ToolCanvasTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        startOverWorld(-3500, -2000, 3500, 2000);
        // The clicks go to the canvas: no window lies under them.
        gui().view->CloseAllWindows();
        frames(2);
    }
    // The window pixel of a world point, from the canvas window's corners.
    std::pair<int, int> pixelOf(std::complex<double> z) const {
        return {int(std::lround((z.real() - wx1_) / upp_)),
                int(std::lround((wy2_ - z.imag()) / upp_))};
    }
    // A mouse event through SDL's queue and a frame after it; a press comes, as from a hand,
    // after the pointer has moved to its point.
    static void mouse(Uint32 type, std::pair<int, int> at, bool leftHeld = false,
                      Uint8 button = SDL_BUTTON_LEFT) {
        const ImVec2 point(float(at.first), float(at.second));
        if (type == SDL_MOUSEBUTTONDOWN) mouseFrames(SDL_MOUSEMOTION, point, 1);
        mouseFrames(type, point, 1, button, leftHeld);
    }
    static void clickAt(std::pair<int, int> at, Uint8 button = SDL_BUTTON_LEFT) {
        ViewTest::clickAt(ImVec2(float(at.first), float(at.second)), button);
    }
    static void select(const char* label) {
        ASSERT_TRUE(gui().view->InputToolkit()->SelectToolByLabel(label));
    }
    // Three layers, with the bottom of layer 2 (separating bed 2) current.
    void toTheBottomOfLayerTwoOfThree() {
        Values_c* values = gui().view->Values();
        values->PutILayer(3);
        values->PutILayer(2);
        values->PutBoundary(3);
        frames(2);
    }
    // Goes to the bottom of layer 2 of three, ends the test without its fixture's reset (as one
    // that fails half-way does) and starts again: the fixture's start has one layer with its top
    // current.
    void expectOneLayerAfterATestThatLeftLayerTwo() {
        toTheBottomOfLayerTwoOfThree();
        ASSERT_EQ(gui().view->Values()->CurrentSBed(), 2);
        ToolCanvasTest::TearDown();
        SetUp();
        const Values_c* values = gui().view->Values();
        EXPECT_EQ(values->INumOfLayers(), 1);
        EXPECT_EQ(values->Layer(), 1);
        EXPECT_EQ(values->Boundary(), 1);
    }
};

// The engine outlives the views: the current view's engine gets one layer (the aquifer's reset,
// which keeps the canvas and the other modules) with its top current, whatever the tests before
// left. The file answers the reset's question; a line typed after "reset" would not.
inline void takeTheTopOfOneLayer() {
    TempDir::write("one_layer.dat", "aquifer\nlayer 1\nreset\nyes\nreturn\n");
    gui().view->Console()->LoadFileIntoZYFON("one_layer.dat");
    for (int i = 0; i < 2; ++i) gui().view->Renderer().drawFrame();
    gui().view->Values()->PutILayer(1);
    gui().view->Values()->PutBoundary(1);
    for (int i = 0; i < 2; ++i) gui().view->Renderer().drawFrame();
}

// A played session built on a probe. The test first takes the session's steps in a view of its
// own, started with the settings the played one gets: each step is done there in-process, and
// every item it clicks is found where ImGui's own item state puts it in that view; at the same
// time the step goes into a recording. Played in a fresh view, the recording meets the same
// windows at the same places.
class ProbedSessionTest : public ViewTest {
  protected:
    // The played view's settings: a canvas that a solve leaves in Input mode without a grid, so
    // that a captured frame shows the objects without contours.
    static Settings sessionSettings() {
        Settings settings = testSettings();
        settings.width = 1200;
        settings.height = 900;
        settings.autoToggleResultsMode = false;
        settings.autoGridAfterSolve = false;
        return settings;
    }
    // The probe: a view with the session's settings whose canvas shows the world window, set by
    // a "window" line typed into the console as the recording's first line.
    void startProbe(float x1, float y1, float x2, float y2) {
        start(sessionSettings());
        frames(3);
        char line[200];
        std::snprintf(line, sizeof line, "window %.9g %.9g %.9g %.9g", x1, y1, x2, y2);
        gui().view->Console()->RunCommand(line);
        typing_.line(line).wait(3);
        frames(3);
        noteCanvas();
    }
    // The canvas's corners and pixel size as the probe's view has them now.
    void noteCanvas() {
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / gui().view->WindowSize().y;
    }
    // The window pixel of a world point on the probe's canvas.
    std::pair<int, int> canvasPixel(std::complex<double> z) const {
        return {int(std::lround((z.real() - wx1_) / upp_)),
                int(std::lround((wy2_ - z.imag()) / upp_))};
    }
    // Where the UI reports the item of the shown window (its own scope unless another is given);
    // a failure when it is not there.
    static std::optional<ImVec2> probeItem(const char* windowName, const char* label,
                                           ImGuiID scope = 0) {
        // A window that has just appeared takes its size and place in its first frames.
        eventFrames(3);
        const ImGuiWindow* window = shownWindow(windowName);
        if (window == nullptr) {
            ADD_FAILURE() << "no window " << windowName;
            return std::nullopt;
        }
        std::optional<ImVec2> at = findItem(window, itemId(scope ? scope : window->ID, label));
        if (!at) ADD_FAILURE() << "no item " << label << " in " << windowName;
        return at;
    }
    // A left click at a window point in the probe and in the recording.
    void probeClickAt(ImVec2 at, int framesAfter = 2) {
        mouseFrames(SDL_MOUSEMOTION, at, 1);
        mouseFrames(SDL_MOUSEBUTTONDOWN, at, 1);
        mouseFrames(SDL_MOUSEBUTTONUP, at, framesAfter);
        typing_.click(int(std::lround(at.x)), int(std::lround(at.y)));
    }
    // A click on an item where the UI reports it; false when it is not found.
    bool probeClick(const char* windowName, const char* label, ImGuiID scope = 0) {
        const std::optional<ImVec2> at = probeItem(windowName, label, scope);
        if (at) probeClickAt(*at);
        return at.has_value();
    }
    // A click on the canvas at a world point; a failure when a window covers the point.
    void probeClickCanvas(std::complex<double> z) {
        const std::pair<int, int> pixel = canvasPixel(z);
        const ImVec2 at{float(pixel.first), float(pixel.second)};
        mouseFrames(SDL_MOUSEMOTION, at, 1);
        const ImGuiWindow* over = ImGui::GetCurrentContext()->HoveredWindow;
        EXPECT_EQ(over, nullptr) << "a window covers the canvas at " << z << ": "
                                 << (over != nullptr ? over->Name : "");
        probeClickAt(at);
    }
    // Text typed into a field: a click in it, Ctrl+A selecting what it holds, the text and
    // Return.
    bool probeType(const char* windowName, const char* label, const std::string& text,
                   ImGuiID scope = 0) {
        if (!probeClick(windowName, label, scope)) return false;
        replaceFocusedText(text);
        // A recorded key carries its modifiers on its release too, and the UI takes characters
        // as shortcuts while Ctrl is down: a press of Ctrl alone, without modifiers, lets it go.
        typing_.key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL)
            .key(SDL_SCANCODE_LCTRL, SDLK_LCTRL)
            .line(text);
        return true;
    }
    // A line for the console: a click on its input line, which takes the keyboard back from the
    // canvas and the other windows, then the line. The probe runs the line only when asked to.
    void probeConsoleLine(const std::string& line, bool runInProbe, int waitFrames = 5) {
        probeClick("Command Console", "##input");
        if (runInProbe) {
            gui().view->Console()->RunCommand(line);
            frames(3);
            noteCanvas();
        }
        typing_.line(line).wait(waitFrames);
    }
    // A menu of the bar opened by a click on its title, then a click on its item.
    bool probeMenuItem(const char* title, const char* item) {
        const ImGuiWindow* bar = shownWindow("##MainMenuBar");
        if (bar == nullptr) return false;
        const ImGuiID id = itemId(itemId(bar->ID, "##menubar"), title);
        const ImRect rect = bar->MenuBarRect();
        const float y = 0.5f * (rect.Min.y + rect.Max.y);
        for (float x = rect.Min.x + 2.0f; x < rect.Max.x; x += 0.5f * ImGui::GetFontSize()) {
            if (hovers(ImVec2(x, y), id)) {
                probeClickAt(ImVec2(x, y));
                return probeClick(menuWindow(0).c_str(), item);
            }
        }
        ADD_FAILURE() << "no menu " << title;
        return false;
    }
    // The session's end: "solve" typed, the frame captured with F8, the model saved through the
    // Project menu's "Save As" under the name (the probe finds the file dialog's "OK" and leaves
    // by "Cancel"), and "stop" typed; a closing of the window follows in case "stop" goes astray.
    bool probeSolveCaptureSaveAndStop(const char* fileName) {
        probeConsoleLine("solve", false, 30);
        typing_.capture().wait(3);
        const char* saveAs = "Save As##FileDialog";
        if (!probeMenuItem("Project", "Save As")) return false;
        if (!probeType(saveAs, "##filename", fileName)) return false;
        const std::optional<ImVec2> ok = probeItem(saveAs, "OK");
        if (!ok) return false;
        typing_.click(int(std::lround(ok->x)), int(std::lround(ok->y))).wait(5);
        if (!clickItem(saveAs, "Cancel")) return false;
        probeConsoleLine("stop", false, 20);
        typing_.quit();
        return true;
    }
    // "start.dat": an aquifer, a reference point and square polygons with the given keys and
    // lower left corners, written by a view of its own without its "window" line, so that the
    // view that reads it keeps its canvas. The engine keeps what that view gave it.
    void writeStartModel(
        std::initializer_list<std::pair<const char*, std::complex<double>>> squares, double side) {
        start();
        frames(2);
        // The test starts from a fresh engine; the current boundary is the top of layer 1.
        gui().view->Values()->PutILayer(1);
        gui().view->Values()->PutBoundary(1);
        frames(2);
        TempDir::write("typed.dat",
                       "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\nreference\n"
                       "3000 1500 30\nreturn\nswitch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("typed.dat");
        for (const auto& [key, lowerLeft] : squares) {
            const std::complex<double> nodes[] = {lowerLeft,
                                                  lowerLeft + std::complex<double>(side, 0.0),
                                                  lowerLeft + std::complex<double>(side, side),
                                                  lowerLeft + std::complex<double>(0.0, side)};
            gui().arrays->Polygons().NewPolygon(nodes, 4, key)->SetChanged();
        }
        frames(2);
        ASSERT_TRUE(gui().arrays->WriteModelFile("written.dat").ok);
        std::istringstream written(TempDir::read("written.dat"));
        std::string model;
        for (std::string line; std::getline(written, line);) {
            if (line.rfind("window ", 0) != 0) model += line + "\n";
        }
        TempDir::write("start.dat", model);
        delete gui().view;
        gui().view = nullptr;
    }
    // Ends the probe: the recording, so far, played in a fresh view with the session's settings.
    int playProbedSession() {
        delete gui().view;
        gui().view = nullptr;
        SDL_SetEventFilter(nullptr, nullptr);
        // The probe's own events left in SDL's queue would reach the played view as a user's
        // mouse, which ends playback.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return play(typing_, sessionSettings());
    }

    Typing typing_;
};

}  // namespace aem::test
