#pragma once

#include <SDL.h>

// SDL numbers the joystick events and the game-controller events in one contiguous range each.
namespace sre {

inline bool isJoystickEvent(Uint32 type) {
    return type >= SDL_JOYAXISMOTION && type <= SDL_JOYDEVICEREMOVED;
}

inline bool isControllerEvent(Uint32 type) {
    return type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERDEVICEREMAPPED;
}

}  // namespace sre
