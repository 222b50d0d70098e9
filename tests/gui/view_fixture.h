// The application's view in a real window of this test process, in a fresh working directory,
// with Mesa's software rasterizer and no sound device. Frames are drawn one by one with
// frame(), or the frame loop runs a generated event recording with play().
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "engine/bridge/callbacks.h"
#include "gui/GraphicsWindow.h"
#include "gui/Settings.h"
#include "gui/Tool.h"
#include "gui/ZyfonConsole.h"
#include "gui/ZyfonView.h"
#include "window/RecordingFile.h"

namespace aem::test {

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
    Typing& key(int scancode, SDL_Keycode code, int modifiers = 0) {
        events_ += recording::key(frame_++, true, scancode, code, modifiers);
        events_ += recording::key(frame_++, false, scancode, code, modifiers);
        return wait(3);
    }
    Typing& quit() {
        events_ += std::to_string(frame_++) + " 256 0 #quit\n";
        return wait(3);
    }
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

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = std::make_unique<TempDir>();
    }
    void TearDown() override {
        delete g_view;
        g_view = nullptr;
        dir_.reset();
    }

    void start(const Settings& settings = testSettings()) {
        g_view = new ZyfonView();
        g_view->Init(settings);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) g_view->Renderer().drawFrame();
    }
    // Frames that first take the events waiting in SDL's queue, as the frame loop does.
    static void eventFrames(int n) {
        for (int i = 0; i < n; ++i) {
            g_view->Renderer().getAndProcessEvents();
            g_view->Renderer().drawFrame();
        }
    }
    // A left click at a window point, taken by the UI as the user's.
    static void click(ImVec2 at) {
        pushMouse(SDL_MOUSEMOTION, at);
        eventFrames(2);
        pushMouse(SDL_MOUSEBUTTONDOWN, at);
        eventFrames(1);
        pushMouse(SDL_MOUSEBUTTONUP, at);
        eventFrames(2);
    }
    // Plays the typed session in the frame loop until the program ends; the exit code.
    int play(const Typing& typing, Settings settings = testSettings()) {
        TempDir::write("events.txt", typing.file());
        settings.playEvents = true;
        settings.eventsFile = "events.txt";
        start(settings);
        g_view->Run();
        return g_view->ExitCode();
    }
    // A left-button or motion event at a window point, pushed to SDL's queue: the renderer takes
    // it with its next events, as it takes the user's, so that the UI sees it too.
    static void pushMouse(Uint32 type, ImVec2 at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Sint32>(at.x);
            event.motion.y = static_cast<Sint32>(at.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
        }
        SDL_PushEvent(&event);
    }
    std::vector<std::string> consoleLines() const { return g_view->Console()->OutputLines(); }
    bool consoleHas(const std::string& part) const {
        for (const std::string& line : consoleLines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::unique_ptr<TempDir> dir_;
};

// A started view in Input mode whose canvas shows the world window (-3500, -2000)-(3500, 2000);
// mouse events at window pixels go to the view's handlers as the user's would.
class ToolCanvasTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        // A solve leaves the view in Input mode, with its tools.
        Settings settings = testSettings();
        settings.autoToggleResultsMode = false;
        start(settings);
        frames(2);
        float x1 = -3500, y1 = -2000, x2 = 3500, y2 = 2000;
        ESETGUIWINDOW(&x1, &y1, &x2, &y2);
        frames(2);
        g_graphicsWindow->Coordinates().GetWindow(wx1_, wy1_, wx2_, wy2_);
        upp_ = (double(wy2_) - wy1_) / g_view->WindowSize().y;
    }
    // The window pixel of a world point, from the canvas window's corners.
    std::pair<int, int> pixelOf(std::complex<double> z) const {
        return {int(std::lround((z.real() - wx1_) / upp_)),
                int(std::lround((wy2_ - z.imag()) / upp_))};
    }
    std::complex<double> worldAt(int px, int py) const {
        return {wx1_ + px * upp_, wy2_ - py * upp_};
    }
    static void mouse(Uint32 type, std::pair<int, int> at, bool leftHeld = false,
                      Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = at.first;
            event.motion.y = at.second;
            event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
        } else {
            event.button.button = button;
            event.button.x = at.first;
            event.button.y = at.second;
        }
        g_view->MouseEvent(event);
    }
    static void clickAt(std::pair<int, int> at, Uint8 button = SDL_BUTTON_LEFT) {
        mouse(SDL_MOUSEMOTION, at);
        mouse(SDL_MOUSEBUTTONDOWN, at, false, button);
        mouse(SDL_MOUSEBUTTONUP, at, false, button);
    }
    static void select(const char* label) {
        ASSERT_TRUE(g_view->InputToolkit()->SelectToolByLabel(label));
    }

    float wx1_ = 0, wy1_ = 0, wx2_ = 0, wy2_ = 0;
    double upp_ = 1.0;
};

}  // namespace aem::test
