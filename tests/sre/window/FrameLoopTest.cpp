/*
 * Drives the window's event loop and checks how many frames it draws, which handlers an event
 * reaches and what is logged on misuse. Input is synthetic: events are pushed onto SDL's queue,
 * directly, from a frame handler or from an SDL timer, and the loop hands them to the handlers.
 * Many tests measure progress in frame numbers rather than time, since `getFrameNumber` counts
 * drawn frames and the first one is rendered as number 0. Timer callbacks run on another thread
 * than the loop, so what they share with it is atomic or left alone once the timer is set.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <atomic>
#include <cstring>
#include <map>

#include "KitWindow.h"
#include "LogCapture.h"
#include "sre/ImGuiAddOn.h"
#include "sre/RenderPass.h"
#include "sre/Texture.h"
#include "sre/VR.h"

namespace {

SDL_Event eventOfType(Uint32 type) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    return event;
}

SDL_Event keyEvent(bool down, SDL_Keycode key) {
    SDL_Event event = eventOfType(down ? SDL_KEYDOWN : SDL_KEYUP);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event = eventOfType(SDL_WINDOWEVENT);
    event.window.event = what;
    return event;
}

// An SDL timer callback. `type` must still be alive when the timer fires, and returning 0 keeps
// the timer from firing again.
Uint32 pushLater(Uint32, void* type) {
    SDL_Event event = eventOfType(*static_cast<Uint32*>(type));
    SDL_PushEvent(&event);
    return 0;
}

// Pushes SDL_QUIT once the loop has drawn no frame for a while after the user event was seen:
// the loop has gone idle, so the count of frames it drew does not hang on the machine's speed.
struct IdleQuit {
    // Written by the loop's handlers and read on the timer's thread, hence atomic; the two plain
    // fields below belong to the callback alone.
    std::atomic<int> drawn{0};
    std::atomic<bool> eventSeen{false};
    int lastSeen = -1;
    int quietChecks = 0;

    static Uint32 check(Uint32 interval, void* self) {
        auto* idle = static_cast<IdleQuit*>(self);
        const int now = idle->drawn.load();
        // A changed count starts the tally over. With the event seen and counts of 8, 9, 9, 9, 9
        // read in turn, the tally goes 0, 0, 1, 2, 3 and the quit follows; at the interval of 200
        // ms used below that is about 600 ms without a new frame.
        idle->quietChecks = idle->eventSeen && now == idle->lastSeen ? idle->quietChecks + 1 : 0;
        idle->lastSeen = now;
        if (idle->quietChecks < 3) return interval;
        SDL_Event event = eventOfType(SDL_QUIT);
        SDL_PushEvent(&event);
        return 0;
    }
};

struct MinimalCase {
    const char* what;
    bool modalOpen;
    int appUpdatedAfter;  // frames after the event at which the app asks for drawing; -1 never
    int expectedFrames;   // drawn frames from the event to the next activity
};

// With the event handled at frame e, the plain case draws e to e + 6, seven frames. An open modal
// popup makes it one plus ten. In the third case the activity moves to e + 3, so three frames come
// first and seven follow, ten in all.
TEST(FrameLoopTest, MinimalRenderingDrawsTheActivityFrameAndThenSixOrTenMore) {
    const MinimalCase cases[] = {
        {"plain", false, -1, 7},
        {"modal popup open", true, -1, 11},
        // Asked for during frame e + 2, the update counts as activity of frame e + 3.
        {"app updated two frames later", false, 2, 10},
    };
    for (const MinimalCase& c : cases) {
        KitWindow window({{320, 240}, /*hidden=*/true, /*minimalRendering=*/true});
        int eventFrame = -1;
        int quitFrame = -1;
        IdleQuit idle;
        window->otherEventHandler = [&](SDL_Event& event) {
            if (event.type != SDL_USEREVENT) return;
            // This number and `quitFrame` are both read while an event is handled, between frames,
            // so their difference is the count of frames drawn from one event to the other.
            eventFrame = window->getFrameNumber();
            idle.eventSeen = true;
        };
        window->quitHandler = [&]() {
            quitFrame = window->getFrameNumber();
            window->stopEventLoop();
        };
        bool popupOpened = false;
        window->renderHandler = [&]() {
            ++idle.drawn;
            if (c.modalOpen) {
                sre::RenderPass pass = sre::RenderPass::create().build();
                if (!popupOpened) OpenNamedPopup("Modal");
                popupOpened = true;
                ShowOkPopup("Modal", "Waiting");
            }
            // The -1 of the other cases asks for the frame before the event, which has already
            // been drawn.
            if (eventFrame >= 0 && window->getFrameNumber() == eventFrame + c.appUpdatedAfter) {
                window->SetAppUpdated(true);
            }
        };
        Uint32 userEvent = SDL_USEREVENT;
        // The idle check can't quit before the user event was handled, so `userEvent` is still in
        // scope when this timer reads it.
        SDL_AddTimer(300, pushLater, &userEvent);
        const SDL_TimerID watch = SDL_AddTimer(200, IdleQuit::check, &idle);
        window->startEventLoop();
        SDL_RemoveTimer(watch);
        ASSERT_GE(eventFrame, 0) << c.what;
        EXPECT_EQ(quitFrame - eventFrame, c.expectedFrames) << c.what;
    }
}

// Unpaced, every frame the UI draws advances its clock by one frame's time, in the loop and
// outside it, however long the frame takes; paced, the UI's clock is the wall clock.
TEST(FrameLoopTest, UnpacedFramesAreTheUiClock) {
    for (const bool paced : {false, true}) {
        KitWindow window;
        window->SetFramePacing(paced);
        window->renderHandler = [] {
            sre::RenderPass pass = sre::RenderPass::create().build();
            SDL_Delay(30);
        };
        window.runFrames(1);
        const double start = ImGui::GetTime();
        window.runFrames(6);
        // The handler left by `runFrames` refers to a counter that died with that call, so it is
        // replaced before frames are drawn by hand.
        window->updateHandler = [](float) {};
        for (int i = 0; i < 3; ++i) window->drawFrame();
        window->uiFrame();
        // Six frames in the loop, three by `drawFrame` and one `uiFrame` make ten steps: 10 / 60,
        // about 0.167 s, when unpaced, and at least ten delays of 30 ms, 0.3 s, when paced.
        const double elapsed = ImGui::GetTime() - start;
        if (paced) {
            EXPECT_GE(elapsed, 10 * 0.030 - 0.001);
        } else {
            EXPECT_NEAR(elapsed, 10 * double(1.0f / 60.0f), 1e-5);
        }
    }
}

TEST(FrameLoopTest, AHeldKeyKeepsFramesDrawing) {
    // Minimal rendering draws six frames after an event and then waits; a held key keeps it
    // drawing. The key is released from the frame 20 frames after it went down, which a loop
    // that stopped drawing never reaches: then a timer releases it after five seconds.
    KitWindow window({{320, 240}, /*hidden=*/true, /*minimalRendering=*/true});
    int downFrame = -1;
    int upFrame = -1;
    bool released = false;
    window->keyHandler = [&](SDL_Event& event) {
        if (event.type == SDL_KEYDOWN) downFrame = window->getFrameNumber();
        if (event.type == SDL_KEYUP) {
            upFrame = window->getFrameNumber();
            window->stopEventLoop();
        }
    };
    window->renderHandler = [&]() {
        if (downFrame >= 0 && !released && window->getFrameNumber() >= downFrame + 20) {
            released = true;
            SDL_Event up = keyEvent(false, SDLK_k);
            SDL_PushEvent(&up);
        }
    };
    // Static, because the timers hold pointers to these events and the slower one may be pending
    // until it is removed.
    static SDL_Event down = keyEvent(true, SDLK_k);
    static SDL_Event lateUp = keyEvent(false, SDLK_k);
    SDL_AddTimer(
        200,
        [](Uint32, void* event) {
            SDL_PushEvent(static_cast<SDL_Event*>(event));
            return Uint32(0);
        },
        &down);
    const SDL_TimerID fallback = SDL_AddTimer(
        5000,
        [](Uint32, void* event) {
            SDL_PushEvent(static_cast<SDL_Event*>(event));
            return Uint32(0);
        },
        &lateUp);
    window->startEventLoop();
    SDL_RemoveTimer(fallback);
    ASSERT_GE(downFrame, 0);
    EXPECT_GE(upFrame - downFrame, 20) << "frames kept coming while the key was held";
}

TEST(FrameLoopTest, ASubLoopReturnsOnlyWhenStoppedAndRefusesASecondOne) {
    KitWindow window;
    LogCapture capture;
    window->startEventSubLoop();
    EXPECT_EQ(window->getFrameNumber(), 0) << "no sub-loop without the main loop";
    int returnedAt = -1;
    int nestedReturnedAt = -1;
    // The sub-loop calls this same handler, so it nests: frame 2 enters the sub-loop, frame 4
    // inside it is refused and returns at once, and frame 8 asks for the stop. That frame is still
    // drawn, so the call made in frame 2 returns at 9, and the main loop carries on to 12.
    window->updateHandler = [&](float) {
        const int frame = window->getFrameNumber();
        if (frame == 2) {
            window->startEventSubLoop();
            returnedAt = window->getFrameNumber();
        } else if (frame == 4) {
            window->startEventSubLoop();
            nestedReturnedAt = window->getFrameNumber();
        } else if (frame == 8) {
            window->stopEventSubLoop();
        } else if (frame == 12) {
            window->stopEventLoop();
        }
    };
    window->startEventLoop();
    EXPECT_EQ(nestedReturnedAt, 4);
    EXPECT_EQ(returnedAt, 9);
    EXPECT_TRUE(
        capture.contains(sre::LogType::Info, "Multiple simultaneous render sub-loops attempted"));
}

TEST(FrameLoopTest, HotKeysPassAFocusedTextFieldAndCtrlArrowSuspendsKeyboardNavigation) {
    KitWindow window;
    // Keyed by the frame whose update pushes the event. The focused field keeps the plain letter,
    // while F5, Shift+Backspace, Ctrl+= and Ctrl+Left reach the key handler; the modifiers
    // themselves are not passed on.
    const std::map<int, SDL_Event> script = {
        {4, keyEvent(true, SDLK_x)},           {5, keyEvent(false, SDLK_x)},
        {6, keyEvent(true, SDLK_F5)},          {7, keyEvent(false, SDLK_F5)},
        {8, keyEvent(true, SDLK_LSHIFT)},      {9, keyEvent(true, SDLK_BACKSPACE)},
        {10, keyEvent(false, SDLK_BACKSPACE)}, {11, keyEvent(false, SDLK_LSHIFT)},
        {12, keyEvent(true, SDLK_LCTRL)},      {13, keyEvent(true, SDLK_EQUALS)},
        {14, keyEvent(false, SDLK_EQUALS)},    {15, keyEvent(true, SDLK_LEFT)},
        {18, keyEvent(false, SDLK_LEFT)},      {19, keyEvent(false, SDLK_LCTRL)},
    };
    std::vector<SDL_Keycode> keysDown;
    window->keyHandler = [&](SDL_Event& event) {
        if (event.type == SDL_KEYDOWN) keysDown.push_back(event.key.keysym.sym);
    };
    std::map<int, bool> navigation;
    bool fieldActive = true;
    char field[32] = "";
    window->renderHandler = [&]() {
        sre::RenderPass pass = sre::RenderPass::create().build();
        ImGui::Begin("Console");
        if (window->getFrameNumber() == 0) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##line", field, sizeof(field));
        // The focus asked for in frame 0 is given a few frames to take hold. After that a single
        // frame without it leaves the flag false for good.
        if (window->getFrameNumber() > 2) fieldActive = fieldActive && ImGui::IsItemActive();
        ImGui::End();
    };
    window.runFrames(24, [&](int frame) {
        auto scripted = script.find(frame);
        if (scripted != script.end()) {
            SDL_Event event = scripted->second;
            SDL_PushEvent(&event);
        }
        // Read after the push but before the loop has handled the event, so entry 15, when Left
        // goes down, still shows navigation on.
        navigation[frame] = (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard) != 0;
    });
    EXPECT_TRUE(fieldActive);
    EXPECT_EQ(keysDown,
              (std::vector<SDL_Keycode>{SDLK_F5, SDLK_BACKSPACE, SDLK_EQUALS, SDLK_LEFT}));
    EXPECT_TRUE(navigation[15]);
    EXPECT_FALSE(navigation[17]) << "Ctrl+Left held";
    EXPECT_TRUE(navigation[20]) << "Left released";
}

TEST(FrameLoopTest, HeldInputIsReleasedOrReportedAfterThirtyOnePasses) {
    KitWindow window;
    SDL_Event down = keyEvent(true, SDLK_q);
    SDL_PushEvent(&down);
    window.runFrames(2);
    ASSERT_TRUE(window->isKeyPressed(SDLK_q));
    std::string message;
    const int before = window->getFrameNumber();
    // No release is queued, so the call gives up after its 31 passes, each of them a drawn frame.
    EXPECT_FALSE(window->processKeyPressedAndMouseDownEvents(&message));
    EXPECT_EQ(
        message,
        "Events are still in 'pressed' or 'down' state. This can cause severe issues in ImGui.");
    EXPECT_EQ(window->getFrameNumber() - before, 31);

    SDL_Event up = keyEvent(false, SDLK_q);
    SDL_PushEvent(&up);
    message.clear();
    EXPECT_TRUE(window->processKeyPressedAndMouseDownEvents(&message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(window->isAnyKeyPressed());
}

TEST(FrameLoopTest, WindowEventsReachTheirHandlerThenTheKeyHandler) {
    KitWindow window;
    std::vector<std::string> calls;
    window->windowSizeChangedHandler = [&] { calls.push_back("size"); };
    window->windowMaximizedHandler = [&] { calls.push_back("maximized"); };
    window->windowRestoredHandler = [&] { calls.push_back("restored"); };
    window->keyHandler = [&](SDL_Event& event) {
        calls.push_back("key " + std::to_string(event.window.event));
    };
    for (Uint8 what :
         {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event event = windowEvent(what);
        SDL_PushEvent(&event);
    }
    window->getAndProcessEvents();
    const std::vector<std::string> expected = {"size",  "key 6",    "maximized",
                                               "key 8", "restored", "key 9"};
    // The key handler may also see window events that SDL queues on its own. Just the three pushed
    // here, 6, 8 and 9 in SDL's numbering, are kept for the comparison.
    std::vector<std::string> windowCalls;
    for (const std::string& call : calls) {
        if (call.rfind("key ", 0) != 0 || call == "key 6" || call == "key 8" || call == "key 9") {
            windowCalls.push_back(call);
        }
    }
    EXPECT_EQ(windowCalls, expected);
}

TEST(FrameLoopTest, AMinimizedWindowDrawsNothing) {
    KitWindow window;
    int renders = 0;
    window->renderHandler = [&] { ++renders; };
    // The window itself is not minimized: the renderer goes by the event, draws nothing and leaves
    // its frame count alone until the restoring event.
    SDL_Event minimized = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&minimized);
    window->getAndProcessEvents();
    window->drawFrame();
    EXPECT_EQ(window->getFrameNumber(), 0);
    EXPECT_EQ(renders, 0);
    SDL_Event restored = windowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_PushEvent(&restored);
    window->getAndProcessEvents();
    window->drawFrame();
    EXPECT_EQ(window->getFrameNumber(), 1);
    EXPECT_EQ(renders, 1);
}

TEST(FrameLoopTest, TheWindowIsTitledAfterTheKitUntilRetitled) {
    KitWindow window;
    EXPECT_STREQ(SDL_GetWindowTitle(window->getSDLWindow()), "SimpleRenderEngine 1.1.4");
    window->setWindowTitle("ZYFON");
    EXPECT_STREQ(SDL_GetWindowTitle(window->getSDLWindow()), "ZYFON");
    window->setWindowIcon(sre::Texture::getSphereTexture());
    EXPECT_EQ(window->getWindowSize(), glm::ivec2(320, 240));
}

// A mismatched `End` still frees the cursor, as the next `Begin` logs nothing, and a second
// `Begin` replaces the cursor held, as ending SizeAll logs nothing. That leaves three errors: the
// wrong end, the double begin and the value 7.
TEST(FrameLoopTest, CursorOverridesReportMisuse) {
    KitWindow window;
    LogCapture capture;
    window->Begin(sre::Cursor::Wait);
    window->End(sre::Cursor::Hand);
    EXPECT_TRUE(capture.contains(sre::LogType::Error,
                                 "Ending cursor not same as starting cursor in SDLRenderer"));
    window->Begin(sre::Cursor::Hand);
    window->Begin(sre::Cursor::SizeAll);
    EXPECT_TRUE(
        capture.contains(sre::LogType::Error, "Last mouse cursor not freed in SDLRenderer::Begin"));
    window->End(sre::Cursor::SizeAll);
    window->Begin(static_cast<sre::Cursor>(7));
    EXPECT_TRUE(
        capture.contains(sre::LogType::Error, "Invalid mouse cursor passed to SDLRenderer::Begin"));
    EXPECT_EQ(capture.count(sre::LogType::Error), 3);
}

TEST(FrameLoopTest, NoLoopRunsWithoutAWindow) {
    LogCapture capture;
    sre::SDLRenderer renderer;
    renderer.startEventLoop();
    // `VR::create(1)` logs no message of its own here, so the two counted below come from the two
    // loops.
    renderer.startEventLoop(sre::VR::create(1));
    EXPECT_EQ(capture.count(sre::LogType::Info), 2);
    EXPECT_TRUE(capture.contains(sre::LogType::Info, "SDLRenderer::init() not called"));
    EXPECT_EQ(renderer.getFrameNumber(), 0);
}

TEST(FrameLoopTest, TheVrStubHasNoHeadset) {
    LogCapture capture;
    EXPECT_EQ(sre::VR::create(0), nullptr);
    EXPECT_TRUE(capture.contains(sre::LogType::Info, "SRE not compiled with OpenVR support"));
    std::shared_ptr<sre::VR> vr = sre::VR::create(1);
    ASSERT_NE(vr, nullptr);
    EXPECT_EQ(&vr->setNearFarPlanes(1, 2), vr.get());
    vr->renderVR(nullptr, sre::Camera(), true);
    EXPECT_TRUE(capture.contains(sre::LogType::Info, "VR::renderVR not implemented"));

    KitWindow window;
    int frames = 0;
    window->updateHandler = [&](float) {
        // The frame in which the stop is asked for still counts, so three calls give a frame
        // number of 3.
        if (++frames == 3) window->stopEventLoop();
    };
    window->startEventLoop(vr);
    EXPECT_EQ(window->getFrameNumber(), 3);
}

}  // namespace
