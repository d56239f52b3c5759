/*
 * Routes window events into the input bridge through one stored listener.
 */
#include "engine/ui/WindowInputLink.h"

#include "engine/render/Window.h"

namespace eng::ui {

WindowInputLink::WindowInputLink(Window& window, InputSystem& input, const ScreenSize& screen)
    : window_(&window), bridge_(input, screen) {
    // The callback holds this, so the destructor must remove it while the window still exists.
    listener_ = window.addEventListener([this](const SDL_Event& e) { bridge_.handle(e); });
    bridge_.openGameControllers();
}

WindowInputLink::~WindowInputLink() { window_->removeEventListener(listener_); }

}  // namespace eng::ui
