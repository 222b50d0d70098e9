/*
 * Turns SDL events into Dear ImGui input, one frame at a time. Mouse position, buttons and keys
 * are gathered in one shared state by processEvent() and copied to ImGuiIO by newFrame(), while
 * wheel, text, modifiers and focus go to ImGuiIO directly. An ImGui context must exist for init(),
 * shutdown() and everything between them. On each frame, feed the events first, then call
 * newFrame(), then ImGui::NewFrame(). There is one state, so one window is served at a time.
 */
#include "sre/ImGuiSdlPlatform.h"

#include <imgui.h>

#include <array>
#include <cfloat>

namespace sre::imguiplatform {

namespace {

struct PlatformState {
    SDL_Window* window = nullptr;
    // Counter value of the previous frame; 0 means that there has been none yet.
    Uint64 lastCounter = 0;
    float fixedDeltaTime = 0.0f;
    // Last text fetched from SDL, owned here and released with SDL_free.
    char* clipboardText = nullptr;
    // Buttons and keys pressed since the last frame stay down for that frame, so that a press
    // and its release arriving between two frames are still seen.
    std::array<bool, 5> mouseHeld{};
    std::array<bool, 5> mousePressed{};
    // Indexed by SDL scancode, the same numbers that init() puts in KeyMap and newFrame() uses for
    // KeysDown.
    std::array<bool, 512> keyHeld{};
    std::array<bool, 512> keyPressed{};
    // ImGui's value for no mouse position; it applies until the first mouse event and again after
    // the pointer leaves the window.
    ImVec2 mousePosition{-FLT_MAX, -FLT_MAX};
    std::array<SDL_Cursor*, ImGuiMouseCursor_COUNT> cursors{};
    // Matches no real shape, so the first newFrame() that may change the cursor always applies
    // one.
    ImGuiMouseCursor lastCursor = ImGuiMouseCursor_COUNT;
};

PlatformState state;

// ImGui receives a plain pointer and does not free it, so the text is kept here. It stays valid
// until the next call or shutdown().
const char* getClipboardText(void*) {
    if (state.clipboardText != nullptr) SDL_free(state.clipboardText);
    state.clipboardText = SDL_GetClipboardText();
    return state.clipboardText;
}

void setClipboardText(void*, const char* text) {
    SDL_SetClipboardText(text);
}

// ImGui counts left, right, middle, while SDL numbers the middle button before the right one, so
// the number cannot simply be shifted. Other buttons give -1, which processEvent() must reject
// before indexing the arrays of five.
int buttonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// Uses the modifier state carried by the key event instead of asking SDL for the live one, so a
// replayed event has the same effect as the original.
void updateModifiers(Uint16 modifiers) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (modifiers & KMOD_SHIFT) != 0;
    io.KeyCtrl = (modifiers & KMOD_CTRL) != 0;
    io.KeyAlt = (modifiers & KMOD_ALT) != 0;
    io.KeySuper = (modifiers & KMOD_GUI) != 0;
}

// SDL returns null for a shape it cannot create. Such an entry stays null: updateMouseCursor()
// shows the arrow instead and shutdown() skips it.
void createCursors() {
    state.cursors[ImGuiMouseCursor_Arrow] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    state.cursors[ImGuiMouseCursor_TextInput] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    state.cursors[ImGuiMouseCursor_ResizeAll] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
    state.cursors[ImGuiMouseCursor_ResizeNS] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
    state.cursors[ImGuiMouseCursor_ResizeEW] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
    state.cursors[ImGuiMouseCursor_ResizeNESW] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
    state.cursors[ImGuiMouseCursor_ResizeNWSE] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENWSE);
    state.cursors[ImGuiMouseCursor_Hand] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    state.cursors[ImGuiMouseCursor_NotAllowed] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_NO);
}

// Changes the system cursor only when the UI asks for another shape, so that a cursor set by
// the application (SDLRenderer::Begin) is left alone while the UI wants the arrow.
void updateMouseCursor() {
    ImGuiIO& io = ImGui::GetIO();
    if ((io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange) != 0) return;
    const ImGuiMouseCursor wanted = ImGui::GetMouseCursor();
    if (wanted == state.lastCursor) return;
    state.lastCursor = wanted;
    // This test has to come before the array access, since ImGuiMouseCursor_None is -1. The system
    // cursor is also hidden when ImGui draws its own.
    if (io.MouseDrawCursor || wanted == ImGuiMouseCursor_None) {
        SDL_ShowCursor(SDL_FALSE);
        return;
    }
    SDL_Cursor* cursor = state.cursors[wanted] != nullptr ? state.cursors[wanted]
                                                          : state.cursors[ImGuiMouseCursor_Arrow];
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_TRUE);
}

}  // namespace

// Starts from a fresh state, which also drops a fixed frame time set earlier, so call
// setFixedDeltaTime() afterwards. The old state's cursors and clipboard text are not released
// here; run shutdown() before a second init().
bool init(SDL_Window* window) {
    state = PlatformState{};
    state.window = window;
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "sre_sdl2_events";
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;

    // ImGui 1.86 looks keys up as KeysDown[KeyMap[key]]. The values must therefore be scancodes,
    // the index that processEvent() stores keys under, and not SDL keycodes.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;

    io.SetClipboardTextFn = setClipboardText;
    io.GetClipboardTextFn = getClipboardText;
    io.ClipboardUserData = nullptr;

    createCursors();
    return true;
}

// Must run while the ImGui context still exists. Resetting the state at the end clears the
// released pointers, so calling it again frees nothing twice.
void shutdown() {
    if (state.clipboardText != nullptr) SDL_free(state.clipboardText);
    for (SDL_Cursor* cursor : state.cursors) {
        if (cursor != nullptr) SDL_FreeCursor(cursor);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = nullptr;
    state = PlatformState{};
}

// May be called any number of times between two frames. For the mouse position the last event
// wins, while presses are collected until newFrame() reads them.
bool processEvent(const SDL_Event& event) {
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            state.mousePosition =
                ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Button events carry their own position, so a click lands in the right place even
            // without a motion event before it.
            state.mousePosition =
                ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const int index = buttonIndex(event.button.button);
            if (index < 0) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            state.mouseHeld[index] = down;
            if (down) state.mousePressed[index] = true;
            return true;
        }
        case SDL_MOUSEWHEEL:
            // Only the direction counts: an event with y = 3 adds 1, the same as one with y = 1.
            // Several events before a frame add up.
            if (event.wheel.x > 0) io.MouseWheelH += 1;
            if (event.wheel.x < 0) io.MouseWheelH -= 1;
            if (event.wheel.y > 0) io.MouseWheel += 1;
            if (event.wheel.y < 0) io.MouseWheel -= 1;
            return true;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int scancode = event.key.keysym.scancode;
            // A scancode outside the array is not stored, but its modifiers are still taken over
            // and the event still counts as used.
            if (scancode >= 0 && scancode < static_cast<int>(state.keyHeld.size())) {
                const bool down = event.type == SDL_KEYDOWN;
                state.keyHeld[scancode] = down;
                if (down) state.keyPressed[scancode] = true;
            }
            updateModifiers(event.key.keysym.mod);
            // A Return takes its place among the typed characters as a line end, so that a frame
            // that takes the keys of several lines at once can tell where each ends; single-line
            // fields drop it.
            const SDL_Keycode key = event.key.keysym.sym;
            if (event.type == SDL_KEYDOWN && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
                io.AddInputCharacter('\n');
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) io.AddFocusEvent(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) io.AddFocusEvent(false);
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // Without this the last widget under the pointer would stay hovered after the
                // mouse has left.
                state.mousePosition = ImVec2(-FLT_MAX, -FLT_MAX);
            }
            return true;
        default:
            return false;
    }
}

// Call it before ImGui::NewFrame(), which reads the values set here.
void newFrame() {
    ImGuiIO& io = ImGui::GetIO();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(state.window, &width, &height);
    // A minimised window is reported as 0 by 0, whatever drawable size SDL gives.
    if ((SDL_GetWindowFlags(state.window) & SDL_WINDOW_MINIMIZED) != 0) width = height = 0;
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // The display size is already in pixels, so scaling it again would enlarge the output on high
    // density screens.
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    // A fixed step wins over the clock. Otherwise the step is the counter difference over the
    // frequency: 160000 ticks at 10000000 per second give 0.016 s. The first frame, or a counter
    // that has not moved, gets 1/60 s, because ImGui requires a step above zero.
    if (state.fixedDeltaTime > 0.0f) {
        io.DeltaTime = state.fixedDeltaTime;
    } else if (state.lastCounter > 0 && now > state.lastCounter) {
        io.DeltaTime = static_cast<float>(static_cast<double>(now - state.lastCounter) /
                                          static_cast<double>(frequency));
    } else {
        io.DeltaTime = 1.0f / 60.0f;
    }
    // Updated in fixed mode too, so that a return to the wall clock measures one frame and not the
    // whole time spent in fixed mode.
    state.lastCounter = now;

    io.MousePos = state.mousePosition;
    for (std::size_t i = 0; i < state.mouseHeld.size(); ++i) {
        // A press and release before the same frame leave held false and pressed true: the button
        // is down for this frame and, with pressed cleared, up on the next.
        io.MouseDown[i] = state.mouseHeld[i] || state.mousePressed[i];
        state.mousePressed[i] = false;
    }
    for (std::size_t i = 0; i < state.keyHeld.size(); ++i) {
        io.KeysDown[i] = state.keyHeld[i] || state.keyPressed[i];
        state.keyPressed[i] = false;
    }
    // Runs before the new UI frame starts, so it applies the shape that the previous frame asked
    // for.
    updateMouseCursor();
}

// Zero or a negative value goes back to the wall clock.
void setFixedDeltaTime(float seconds) {
    state.fixedDeltaTime = seconds;
}

}  // namespace sre::imguiplatform
