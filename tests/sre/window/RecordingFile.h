#pragma once

#include <SDL.h>

#include <string>

// Lines of an event recording, written from the documented format (independently of the
// recorder), for generated playback files.
namespace recording {

inline std::string header(const std::string& imguiIni) {
    std::string text = "# File containing imgui.ini file and recorded SDL events for playback\n#\n";
    if (imguiIni.empty()) {
        text +=
            "# No imgui.ini file loaded, using default window placement -- imgui.ini size:\n0\n#\n";
    } else {
        text += "# imgui.ini size:\n" + std::to_string(imguiIni.size()) + "\n# imgui.ini file:\n" +
                imguiIni;
    }
    text +=
        "# Recorded SDL events:\n# Format: frame_number event_data #comment\n"
        "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n";
    return text;
}

// An SDL event filter for a window that plays a recording on a display that other tests' windows
// share: the recording's events do not pass through SDL's queue, while the display's pointer
// motions, buttons and wheel, and the entering, leaving and focus losses that windows coming and
// going cause, would; a pointer jump ends a playback, as a user's hand taking the mouse back
// would, so these are kept from the window.
inline int recordingOnly(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return 0;
        case SDL_WINDOWEVENT:
            return event->window.event == SDL_WINDOWEVENT_LEAVE ||
                           event->window.event == SDL_WINDOWEVENT_ENTER ||
                           event->window.event == SDL_WINDOWEVENT_FOCUS_LOST
                       ? 0
                       : 1;
        default:
            return 1;
    }
}

inline std::string noEvent(int frame) {
    return std::to_string(frame) + " #no event\n";
}

inline std::string key(int frame, bool down, int scancode, SDL_Keycode keyCode, int modifiers = 0) {
    return std::to_string(frame) + (down ? " 768" : " 769") + " 0 1 " + (down ? "1" : "0") +
           " 0 0 0 " + std::to_string(scancode) + " " + std::to_string(keyCode) + " " +
           std::to_string(modifiers) + " #key\n";
}

// The text as the file holds it: quoted, with quotes and backslashes escaped.
inline std::string text(int frame, const std::string& quoted) {
    return std::to_string(frame) + " 771 0 1 " + quoted + " #text\n";
}

inline std::string motion(int frame, int x, int y, int xrel, int yrel, bool leftHeld) {
    return std::to_string(frame) + " 1024 0 1 0 " + (leftHeld ? "1 " : "0 ") + std::to_string(x) +
           " " + std::to_string(y) + " " + std::to_string(xrel) + " " + std::to_string(yrel) +
           " #motion\n";
}

// A press or release of a mouse button (SDL's button number: 1 left, 2 middle, 3 right).
inline std::string button(int frame, bool down, int x, int y, int button) {
    return std::to_string(frame) + (down ? " 1025" : " 1026") + " 0 1 0 " + std::to_string(button) +
           (down ? " 1" : " 0") + " 1 0 " + std::to_string(x) + " " + std::to_string(y) +
           " #button\n";
}

// A turn of the mouse wheel by whole clicks, away from the user when positive.
inline std::string wheel(int frame, int clicks) {
    return std::to_string(frame) + " 1027 0 1 0 0 " + std::to_string(clicks) + " 0 #wheel\n";
}

inline std::string leftButton(int frame, bool down, int x, int y) {
    return button(frame, down, x, y, 1);
}

}  // namespace recording
