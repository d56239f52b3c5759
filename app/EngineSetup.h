#pragma once
// Adds the engine systems every run needs, in the order they step: devices
// and UI first, then physics, audio (with the game's sounds) and the camera
// registry; the window and renderer come first
// of all in a windowed run (see WindowedRunner).
namespace eng {
class Engine;
}

namespace app {

void addCoreSystems(eng::Engine& engine);

}  // namespace app
