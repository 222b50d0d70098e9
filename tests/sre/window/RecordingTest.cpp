/*
 * Records events injected into a running window, replays the file in a second window and requires
 * the handlers to see the same fields both times. Events are built by hand, pushed into SDL's
 * queue one per frame, and turned into text by recordedFields as they reach a handler, so the two
 * runs can be compared as lists of strings. Between the runs the file itself is checked for its
 * header, its comments and its idle-frame lines. A second test covers a recording that is stopped
 * while a key is still held.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <sstream>

#include "KitWindow.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "sre/RenderPass.h"

namespace {

// Builds a key event with all fields it does not set at zero. The window number 7 is also part of
// the lines that the last test looks for in its file, so the two must change together.
SDL_Event keyEvent(bool down, SDL_Scancode scancode, SDL_Keycode key, Uint16 modifiers,
                   Uint8 repeat) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = 7;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

// One event of every recorded kind, with the awkward values: a text with a quote and a
// backslash, negative relative motion, a held button, a horizontal wheel, finger coordinates.
std::vector<SDL_Event> injectedEvents() {
    std::vector<SDL_Event> events;
    SDL_Event event;
    events.push_back(keyEvent(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0));
    // The repeat flag is set here, and Shift is in the modifiers, so that both fields are non-zero
    // at least once.
    events.push_back(keyEvent(true, SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, 1));
    events.push_back(keyEvent(false, SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, 0));
    events.push_back(keyEvent(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, 0));
    // A key code whose low byte is a line end, which the line's comment shows as a character.
    events.push_back(keyEvent(true, SDL_SCANCODE_CALCULATOR, SDLK_CALCULATOR, 0, 0));
    events.push_back(keyEvent(false, SDL_SCANCODE_CALCULATOR, SDLK_CALCULATOR, 0, 0));
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_TEXTINPUT;
    event.text.windowID = 7;
    // The text has more characters after its inner quotes, so a reader that stopped at the first
    // quote would lose part of it. With its terminator it takes 12 bytes, well within SDL's text
    // buffer.
    std::strcpy(event.text.text, "say \"x\\y\" 5");
    events.push_back(event);
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEMOTION;
    // The values follow SDL's field order: type, timestamp, window, mouse, button state, x, y, and
    // the relative x and y.
    event.motion = {SDL_MOUSEMOTION, 0, 7, 0, SDL_BUTTON_LMASK, 12, 210, -3, 4};
    events.push_back(event);
    std::memset(&event, 0, sizeof(event));
    // In SDL's order, the 2 after the pressed state is the click count, the 0 after it is padding,
    // and the position comes last.
    event.button = {SDL_MOUSEBUTTONDOWN, 0, 7, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 2, 0, 15, 205};
    events.push_back(event);
    event.button = {SDL_MOUSEBUTTONUP, 0, 7, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 2, 0, 16, 204};
    events.push_back(event);
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = 7;
    event.wheel.x = -1;
    event.wheel.y = 2;
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events.push_back(event);
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_FINGERDOWN;
    // The touch number needs more than 32 bits and the finger number is negative, so a narrower or
    // unsigned type on the way through the file would show. The coordinates are sums of powers of
    // two, which text can carry without rounding.
    event.tfinger.touchId = 5000000000LL;
    event.tfinger.fingerId = -3;
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.125f;
    event.tfinger.dx = -0.5f;
    event.tfinger.pressure = 0.75f;
    events.push_back(event);
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = 7;
    // The two data values are the new width and height. The replay is expected to resize its
    // window to them, so they must differ from the 320 by 240 it is opened with.
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 300;
    event.window.data2 = 200;
    events.push_back(event);
    return events;
}

// Limits the comparison to the kinds listed here; anything else that SDL delivers to a handler is
// ignored in both runs.
bool recordedKind(Uint32 type) {
    switch (type) {
        case SDL_QUIT:
        case SDL_WINDOWEVENT:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
            return true;
        default:
            return false;
    }
}

// The fields the recording format keeps, as text, so that a mismatch shows both sides.
std::string recordedFields(const SDL_Event& e) {
    // The type comes first, so events of different kinds never compare equal. The one-byte fields
    // are cast to int because a stream would otherwise print them as characters, and the text is
    // bracketed so that spaces at its ends can be seen.
    std::ostringstream out;
    out << e.type << ":";
    switch (e.type) {
        case SDL_QUIT:
            out << e.quit.timestamp;
            break;
        case SDL_WINDOWEVENT:
            out << e.window.timestamp << " " << e.window.windowID << " " << int(e.window.event)
                << " " << e.window.data1 << " " << e.window.data2;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out << e.key.timestamp << " " << e.key.windowID << " " << int(e.key.state) << " "
                << int(e.key.repeat) << " " << e.key.keysym.scancode << " " << e.key.keysym.sym
                << " " << e.key.keysym.mod;
            break;
        case SDL_TEXTINPUT:
            out << e.text.timestamp << " " << e.text.windowID << " [" << e.text.text << "]";
            break;
        case SDL_MOUSEMOTION:
            out << e.motion.timestamp << " " << e.motion.windowID << " " << e.motion.which << " "
                << e.motion.state << " " << e.motion.x << " " << e.motion.y << " " << e.motion.xrel
                << " " << e.motion.yrel;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out << e.button.timestamp << " " << e.button.windowID << " " << e.button.which << " "
                << int(e.button.button) << " " << int(e.button.state) << " " << int(e.button.clicks)
                << " " << e.button.x << " " << e.button.y;
            break;
        case SDL_MOUSEWHEEL:
            out << e.wheel.timestamp << " " << e.wheel.windowID << " " << e.wheel.which << " "
                << e.wheel.x << " " << e.wheel.y << " " << e.wheel.direction;
            break;
        case SDL_FINGERDOWN:
            out << e.tfinger.timestamp << " " << e.tfinger.touchId << " " << e.tfinger.fingerId
                << " " << e.tfinger.x << " " << e.tfinger.y << " " << e.tfinger.dx << " "
                << e.tfinger.dy << " " << e.tfinger.pressure;
            break;
        default:
            break;
    }
    return out.str();
}

// Keeps every event that reaches a handler.
void collectHandledEvents(sre::SDLRenderer& window, std::vector<std::string>& handled) {
    // The lambda refers to the caller's list, which must therefore outlive the handlers. One copy
    // of it goes to each of the four handlers, so the order in the list is the order of arrival
    // across all kinds.
    const auto keep = [&handled](SDL_Event& event) {
        if (recordedKind(event.type)) handled.push_back(recordedFields(event));
    };
    window.keyHandler = keep;
    window.mouseHandler = keep;
    window.touchHandler = keep;
    window.otherEventHandler = keep;
    // A quit is noted as a plain word, without its timestamp. The handler must also stop the loop,
    // because nothing else in the first test does so, neither while recording nor while replaying.
    window.quitHandler = [&window, &handled]() {
        SDL_Event quit;
        std::memset(&quit, 0, sizeof(quit));
        quit.type = SDL_QUIT;
        handled.push_back("quit");
        window.stopEventLoop();
    };
}

TEST(RecordingTest, ARecordingMadeOfInjectedEventsReplaysWithTheSameFields) {
    TempDir dir;
    TempDir::write("imgui.ini", "[Window][Panel]\nPos=33,44\nSize=120,60\nCollapsed=0\n\n");
    // The list is declared outside the block because it is compared after the recording window has
    // been destroyed and the second one has run.
    std::vector<std::string> recorded;
    {
        // Every frame is drawn, so that each frame's update can inject the next event.
        KitWindow window({{320, 240}, /*hidden=*/true, /*minimalRendering=*/false});
        // The settings file has to be named before the recorder is set up, since its contents go
        // into the recording and are what places the panel in the replay.
        ImGui::GetIO().IniFilename = "imgui.ini";
        bool record = true;
        bool play = false;
        std::string error;
        ASSERT_TRUE(window->setupEventRecorder(record, play, "recording.txt", error)) << error;
        // Setting up creates the file but writes nothing to it yet; the contents are read only
        // after the loop has ended.
        EXPECT_EQ(TempDir::read("recording.txt"), "");
        window->startRecordingEvents();
        EXPECT_TRUE(window->recordingEvents());
        collectHandledEvents(*window, recorded);
        std::vector<SDL_Event> events = injectedEvents();
        std::size_t next = 0;
        // One event is pushed per frame, then one quit on the frame after the last. Later frames
        // push nothing, as next has moved past the size. SDL_PushEvent returns 1 when the event
        // has been queued, and 0 if a filter dropped it.
        window->updateHandler = [&](float) {
            if (next < events.size()) {
                EXPECT_EQ(SDL_PushEvent(&events[next]), 1) << next;
            } else if (next == events.size()) {
                SDL_Event quit;
                std::memset(&quit, 0, sizeof(quit));
                quit.type = SDL_QUIT;
                EXPECT_EQ(SDL_PushEvent(&quit), 1);
            }
            ++next;
        };
        window->startEventLoop();
        EXPECT_FALSE(window->recordingEvents());
    }
    // The injected list has 13 events, and the extra one is the quit.
    ASSERT_EQ(recorded.size(), injectedEvents().size() + 1);

    const std::string file = TempDir::read("recording.txt");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the file begins with this text.
    EXPECT_EQ(file.rfind("# File containing imgui.ini file and recorded SDL events for playback\n"
                         "#\n# imgui.ini size:\n",
                         0),
              0u)
        << file;
    EXPECT_NE(file.find("[Window][Panel]\nPos=33,44\n"), std::string::npos);
    EXPECT_NE(file.find("# Recorded SDL events:\n# Format: frame_number event_data #comment\n"
                        "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n"),
              std::string::npos);
    // The trailing comment shows the text as typed, without the escapes that the event data needs.
    EXPECT_NE(file.find(" #text say \"x\\y\" 5\n"), std::string::npos);
    EXPECT_NE(file.find(" #no event\n"), std::string::npos);

    std::vector<std::string> replayed;
    {
        KitWindow window({{320, 240}, /*hidden=*/true, /*minimalRendering=*/true});
        bool record = false;
        bool play = true;
        std::string error;
        ASSERT_TRUE(window->setupEventRecorder(record, play, "recording.txt", error)) << error;
        window->startPlayingEvents();
        collectHandledEvents(*window, replayed);
        // The capture starts just before the loop, so the count covers the errors logged while the
        // recorded lines are played.
        LogCapture capture;
        window->startEventLoop();
        EXPECT_EQ(capture.count(sre::LogType::Error), 0) << "every recorded line reads back";
        // The UI library took the window settings from the recording.
        sre::RenderPass pass = sre::RenderPass::create().build();
        ImGui::Begin("Panel");
        const ImVec2 panelPosition = ImGui::GetWindowPos();
        ImGui::End();
        pass.finish();
        EXPECT_EQ(panelPosition.x, 33);
        EXPECT_EQ(panelPosition.y, 44);
        EXPECT_EQ(window->getWindowSize(), glm::ivec2(300, 200)) << "the replayed resize";
    }
    // Playback starts with the file's fixed motion to (100, 100).
    ASSERT_FALSE(replayed.empty());
    // After the type, these are timestamp 0, window 2, mouse 0, no buttons, position (100, 100)
    // and no relative motion. The line belongs to the file's fixed header and not to the injected
    // events, so it is removed before the lists are compared.
    EXPECT_EQ(replayed.front(), "1024:0 2 0 0 100 100 0 0");
    replayed.erase(replayed.begin());
    // Order, number and fields must all agree, including the timestamps: SDL stamps an event when
    // it is pushed, and the replay has to bring that value back from the file.
    EXPECT_EQ(replayed, recorded);
}

TEST(RecordingTest, StoppingTheLoopWhileHeldKeysAreReleasedWritesTheRecordingOnce) {
    TempDir dir;
    KitWindow window;
    bool record = true;
    bool play = false;
    std::string error;
    ASSERT_TRUE(window->startEventRecorder(record, play, "stop.txt", error)) << error;
    // The key-up that releases the held key also asks the loop to stop.
    window->keyHandler = [&window](SDL_Event& event) {
        if (event.type == SDL_KEYUP) window->stopEventLoop();
    };
    SDL_Event down = keyEvent(true, SDL_SCANCODE_J, SDLK_j, 0, 0);
    SDL_Event up = keyEvent(false, SDL_SCANCODE_J, SDLK_j, 0, 0);
    int frame = 0;
    window->updateHandler = [&](float) {
        // The press is pushed on frame 1 and checked on frame 4, which leaves the loop time to
        // take it from the queue.
        if (++frame == 1) SDL_PushEvent(&down);
        if (frame == 4) {
            EXPECT_TRUE(window->isKeyPressed(SDLK_j));
            // The key-up is still waiting in the queue when the stop is requested, so J is held at
            // that moment. When its release reaches the key handler, the handler asks for a stop a
            // second time.
            SDL_PushEvent(&up);
            window->stopEventLoop();
        }
    };
    window->startEventLoop();
    EXPECT_FALSE(window->recordingEvents());
    const std::string file = TempDir::read("stop.txt");
    // The search begins at the window number because the frame number and timestamp before it vary
    // from run to run. The rest is state 1, repeat 0, two padding zeros, scancode 13, key code 106
    // for j and no modifiers; in the release below only the state differs.
    EXPECT_NE(file.find(" 7 1 0 0 0 13 106 0 #key pressed 'j' \n"), std::string::npos) << file;
    EXPECT_NE(file.find(" 7 0 0 0 0 13 106 0 #key released 'j' \n"), std::string::npos) << file;
}

}  // namespace
