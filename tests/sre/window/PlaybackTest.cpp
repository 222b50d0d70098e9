/*
 * Replays generated event recordings through a real window and checks what the user interface, the
 * handlers and the captured images make of them. The first test writes a recorded session to a
 * file, plays it while drawing two lines and a panel, and then examines the handler state and the
 * two captures taken on F8. The others push mouse motions into SDL's queue during playback,
 * standing in for a user at the mouse, to see when that ends it. In both cases the handlers must
 * be set before startEventLoop(), and a frame limit in updateHandler stops a playback that does
 * not end by itself.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "KitWindow.h"
#include "RecordingFile.h"
#include "TempDir.h"
#include "sre/Mesh.h"
#include "sre/RenderPass.h"

namespace {

constexpr glm::ivec4 kWhite(255, 255, 255, 255);
constexpr glm::ivec4 kRed(255, 0, 0, 255);
constexpr glm::ivec4 kGreen(0, 255, 0, 255);

// A session typed and clicked by a user, as a generated recording: text and keys into a text
// field, F8 to capture, Ctrl, then a drag of the panel's title bar by (100, 100).
std::string session() {
    using namespace recording;
    // The later checks depend on these numbers: the panel first covers x 20 to 280 and y 20 to
    // 160, counted from the top left.
    const std::string ini = "[Window][Panel]\nPos=20,20\nSize=260,140\nCollapsed=0\n\n";
    std::string events = header(ini);
    // These idle frames let the panel appear and its text field take the focus before text arrives
    // on frame 4.
    events += noEvent(1) + noEvent(2) + noEvent(3);
    // Two levels of escaping apply: the file holds "hi \"there\"" with its outer quotes, and the
    // field receives hi "there".
    events += text(4, "\"hi \\\"there\\\"\"");
    // A key press alone types nothing, since the field takes its characters from text events; the
    // text entered therefore has no a in it.
    events += key(5, true, SDL_SCANCODE_A, SDLK_a) + key(6, false, SDL_SCANCODE_A, SDLK_a);
    events += key(7, true, SDL_SCANCODE_F8, SDLK_F8) + key(8, false, SDL_SCANCODE_F8, SDLK_F8);
    events += key(9, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    events += key(10, false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    events += key(11, true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL);
    events += key(12, false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0);
    // The header leaves the pointer at (100, 100), so moving to (120, 28) is a relative step of
    // (20, -72). That point is in the title bar, 8 pixels below the panel's top edge. Two steps of
    // (50, 50) with the button held then move the panel from (20, 20) to (120, 120).
    events += motion(13, 120, 28, 20, -72, false);
    events += leftButton(14, true, 120, 28);
    events += motion(15, 170, 78, 50, 50, true);
    events += motion(16, 220, 128, 50, 50, true);
    events += leftButton(17, false, 220, 128);
    events += noEvent(18) + noEvent(19) + noEvent(20);
    // The second F8 comes after the drag has been released and has settled, so the second capture
    // shows the panel in its new place.
    events += key(21, true, SDL_SCANCODE_F8, SDLK_F8) + key(22, false, SDL_SCANCODE_F8, SDLK_F8);
    events += noEvent(23) + noEvent(24);
    return events;
}

TEST(PlaybackTest, AReplayedSessionDrivesTheUiAndTheCapturesShowTheLines) {
    TempDir dir;
    TempDir::write("session.txt", session());
    KitWindow window({{640, 480}, /*hidden=*/false, /*minimalRendering=*/true});
    // The display's own pointer is kept out, so that windows of other tests on it end no playback.
    struct Filter {
        Filter() { SDL_SetEventFilter(recording::recordingOnly, nullptr); }
        ~Filter() { SDL_SetEventFilter(nullptr, nullptr); }
    } filter;

    bool record = false;
    bool play = true;
    std::string error;
    ASSERT_TRUE(window->setupEventRecorder(record, play, "session.txt", error)) << error;
    window->startPlayingEvents();

    sre::LineContainer lines;
    // The half puts each line through pixel centres: y = 50.5 falls in row 50 alone and x = 600.5
    // in column 600 alone. Both lines stay clear of the panel in its two positions at the points
    // sampled later.
    lines.add({{300, 50.5f, 0}, {640, 50.5f, 0}}, sre::Color(1, 0, 0, 1), 1,
              sre::MeshTopology::Lines);
    lines.add({{600.5f, 0, 0}, {600.5f, 480, 0}}, sre::Color(0, 1, 0, 1), 1,
              sre::MeshTopology::Lines);
    sre::Camera pixels;
    pixels.setWindowCoordinates();

    bool focusRequested = false;
    bool captureRequested = false;
    bool sawCtrl = false;
    char field[64] = "";
    std::string entered;
    ImVec2 panelPosition;
    std::vector<SDL_Keycode> keysToHandler;
    int frames = 0;
    window->keyHandler = [&](SDL_Event& event) {
        if (event.type != SDL_KEYDOWN) return;
        keysToHandler.push_back(event.key.keysym.sym);
        if (event.key.keysym.sym == SDLK_F8) captureRequested = true;
    };
    window->updateHandler = [&](float) {
        // The counter rises only while playback runs. A playback that never ends stops with frames
        // at 301, which the check after the loop then reports.
        if (!window->playingEvents() || ++frames > 300) window->stopEventLoop();
    };
    window->renderHandler = [&]() {
        sre::RenderPass pass = sre::RenderPass::create()
                                   .withCamera(pixels)
                                   .withClearColor(true, sre::Color(1, 1, 1, 1))
                                   .build();
        lines.draw(pass);
        ImGui::Begin("Panel");
        // The focus is requested once only; asking again on each frame would keep taking it back
        // to the field.
        if (!focusRequested) {
            ImGui::SetKeyboardFocusHere();
            focusRequested = true;
        }
        // The call returns true only on Enter, so entered keeps the text as it was when Return was
        // played.
        if (ImGui::InputText("##command", field, sizeof(field),
                             ImGuiInputTextFlags_EnterReturnsTrue)) {
            entered = field;
        }
        // Ctrl is down only from frame 11 to frame 12, so the sighting is latched; the position
        // below is overwritten each frame and ends as the final one.
        sawCtrl = sawCtrl || ImGui::GetIO().KeyCtrl;
        panelPosition = ImGui::GetWindowPos();
        ImGui::End();
        pass.finish();
        // The key handler only sets a flag, and the capture is taken here, after the pass is
        // finished, so that the image holds both the lines and the panel.
        if (captureRequested) {
            captureRequested = false;
            window->captureFrame(&pass, true);
        }
    };
    window->startEventLoop();

    EXPECT_FALSE(window->playingEvents());
    // playingEvents() is false after an abort as well, so this check is what tells a completed
    // playback from an interrupted one.
    EXPECT_FALSE(window->playingEventsAborted());
    EXPECT_LT(frames, 300);
    EXPECT_EQ(entered, "hi \"there\"");
    EXPECT_TRUE(sawCtrl);
    EXPECT_EQ(panelPosition.x, 120);
    EXPECT_EQ(panelPosition.y, 120);
    // F8 passes the focused text field as a hot key; a plain letter does not.
    EXPECT_EQ(std::count(keysToHandler.begin(), keysToHandler.end(), SDLK_F8), 2);
    EXPECT_EQ(std::count(keysToHandler.begin(), keysToHandler.end(), SDLK_a), 0);

    ASSERT_EQ(window->numCapturedImages(), 2);
    window->writeCapturedImages("capture");
    const glm::ivec2 size = window->getDrawableSize();
    // The pixel positions below hold only when one window unit is one pixel, so a scaled display
    // stops the test here.
    ASSERT_EQ(size, glm::ivec2(640, 480));
    for (const char* name : {"capture1.png", "capture2.png"}) {
        const Image image = Image::load(name);
        ASSERT_EQ(image.width, size.x) << name;
        ASSERT_EQ(image.height, size.y) << name;
        // The red line lies on pixel row 50 counted from the bottom, the green one on column 600.
        EXPECT_EQ(image.at(450, 479 - 50), kRed) << name << describe(image.at(450, 429));
        // White on both sides shows that the line is exactly one pixel thick and not smeared over
        // two rows.
        EXPECT_EQ(image.at(450, 479 - 49), kWhite) << name;
        EXPECT_EQ(image.at(450, 479 - 51), kWhite) << name;
        EXPECT_EQ(image.at(600, 300), kGreen) << name << describe(image.at(600, 300));
        EXPECT_EQ(image.at(599, 300), kWhite) << name;
        EXPECT_EQ(image.at(601, 300), kWhite) << name;
    }
    const Image before = Image::load("capture1.png");
    const Image after = Image::load("capture2.png");
    // (150, 100) is inside the panel's first place. (300, 200) is outside that but inside the
    // second, x 120 to 380 and y 120 to 260, and (50, 60) is covered only before the drag.
    EXPECT_NE(before.at(150, 100), kWhite) << "the panel at its recorded place";
    EXPECT_EQ(before.at(300, 200), kWhite);
    EXPECT_NE(after.at(300, 200), kWhite) << "the panel where it was dragged";
    EXPECT_EQ(after.at(50, 60), kWhite);
}

}  // namespace

namespace {

// The defaults are the opposite of what the aborting test expects, so a field that is never set
// makes that test fail.
struct AbortRun {
    bool aborted = false;
    bool playing = true;
    bool keyStillHeld = true;
    bool keyUpHandled = false;
};

// Plays a recording that holds the B key for 40 frames while "real" mouse motions arrive at the
// given frames, 50 pixels apart.
AbortRun playWithUserMotions(const std::vector<int>& motionFrames) {
    TempDir dir;
    std::string events = recording::header("");
    events += recording::key(1, true, SDL_SCANCODE_B, SDLK_b);
    for (int frame = 2; frame < 40; ++frame) events += recording::noEvent(frame);
    events += recording::key(40, false, SDL_SCANCODE_B, SDLK_b);
    events += recording::noEvent(41);
    TempDir::write("events.txt", events);

    KitWindow window({{320, 240}, /*hidden=*/true, /*minimalRendering=*/true});
    bool record = false;
    bool play = true;
    std::string error;
    EXPECT_TRUE(window->startEventRecorder(record, play, "events.txt", error)) << error;
    AbortRun run;
    window->keyHandler = [&run](SDL_Event& event) {
        if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_b) run.keyUpHandled = true;
    };
    int frame = 0;
    int x = 0;
    window->updateHandler = [&](float) {
        ++frame;
        // Pushed events pass through SDL's queue, which the recording's own events do not, and so
        // count as the user's. x grows only when a motion is sent, so the first one sets a
        // position and each later one is a jump of 50: four motions make three jumps.
        if (std::find(motionFrames.begin(), motionFrames.end(), frame) != motionFrames.end()) {
            SDL_Event motion;
            std::memset(&motion, 0, sizeof(motion));
            motion.type = SDL_MOUSEMOTION;
            motion.motion.x = x;
            motion.motion.y = 10;
            x += 50;
            SDL_PushEvent(&motion);
        }
        if (frame == 5) run.keyStillHeld = window->isKeyPressed(SDLK_b);
        if (!window->playingEvents() || frame > 100) window->stopEventLoop();
    };
    window->startEventLoop();
    run.aborted = window->playingEventsAborted();
    run.playing = window->playingEvents();
    // The result is true only if B was down on frame 5 and is still down after the loop.
    run.keyStillHeld = run.keyStillHeld && window->isKeyPressed(SDLK_b);
    return run;
}

TEST(PlaybackAbortTest, ThreeUserMouseJumpsWithinTenFramesEndPlayback) {
    // The jumps fall on frames 4, 5 and 6, so playback ends long before the key-up recorded for
    // frame 40. The handler must see that key-up all the same, or B would stay pressed.
    const AbortRun run = playWithUserMotions({3, 4, 5, 6});
    EXPECT_TRUE(run.aborted);
    EXPECT_FALSE(run.playing);
    EXPECT_FALSE(run.keyStillHeld) << "the held key was released by its recorded key-up";
    EXPECT_TRUE(run.keyUpHandled);
}

TEST(PlaybackAbortTest, FewerOrSparserJumpsDoNotEndPlayback) {
    for (const std::vector<int>& frames :
         {std::vector<int>{3, 4, 5}, std::vector<int>{3, 4, 16, 28}}) {
        const AbortRun run = playWithUserMotions(frames);
        EXPECT_FALSE(run.aborted);
        EXPECT_FALSE(run.playing);
        EXPECT_TRUE(run.keyUpHandled);
    }
}

}  // namespace
