#pragma once
// A left mouse click made of SDL events, handed to the window as SDL would:
// `at` is in drawable pixels from the bottom left, as the UI lays out; the
// events carry window coordinates from the top left.
#include <SDL2/SDL.h>

#include "engine/math/Types.h"
#include "engine/render/Window.h"

namespace testsupport {

inline void clickInWindow(eng::Window& window, eng::Vec2 at) {
    const float toWindow = static_cast<float>(window.windowWidth()) / static_cast<float>(window.drawableWidth());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window.sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x * toWindow);
    e.button.y = static_cast<int>((static_cast<float>(window.drawableHeight()) - at.y) * toWindow);
    window.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    window.handleEvent(e);
}

}  // namespace testsupport
