#pragma once

#include <SDL.h>

// The kit's SDL2 platform back end for Dear ImGui 1.86. Unlike the SDL back end shipped with
// 1.86, which polls the live mouse and modifier state, it takes everything from the events it
// is given (mouse position, buttons, wheel, keys, modifiers and text), so that events replayed
// from a recording drive the UI exactly like live ones, also in a hidden window.
namespace sre::imguiplatform {

bool init(SDL_Window* window);
void shutdown();

// Feeds one event to the UI library; returns true when the event was one it uses.
bool processEvent(const SDL_Event& event);

// Prepares the UI library's input for the next frame. The display size is the drawable size in
// pixels (events reach the back end already scaled to pixels).
void newFrame();

// While positive, every frame advances the UI clock by this many seconds instead of the wall
// clock (used during playback, so that double clicks and hover timing replay exactly).
void setFixedDeltaTime(float seconds);

}  // namespace sre::imguiplatform
