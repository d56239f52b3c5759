#pragma once
// What the scene fixtures add to their engine (on testsupport::fakeClockConfig),
// in the game's order: the window and renderer first when windowed, then the
// systems a level load needs.
#include <string>

#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace content::test {

// A 1280 x 720 window and its renderer; null, with `error` saying why, without a display.
inline eng::Renderer* openWindow(eng::Engine& engine, std::string* error) {
    eng::WindowConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.vsync = false;
    wc.resizable = false;
    auto opened = eng::Window::open(engine, wc, error);
    if (!opened) return nullptr;
    eng::Window& window = engine.addSystem<eng::Window>(std::move(*opened));
    auto created = eng::Renderer::create(engine, window, error);
    if (!created) return nullptr;
    return &engine.addSystem<eng::Renderer>(std::move(*created));
}

struct GameSystems {
    eng::InputSystem* input = nullptr;
    eng::ui::UiSystem* ui = nullptr;
    eng::PhysicsWorld* physics = nullptr;
};

// Input, UI, physics, silent audio with the game's sounds, cameras.
inline GameSystems addGameSystems(eng::Engine& engine) {
    GameSystems systems;
    systems.input = &engine.addSystem<eng::InputSystem>();
    systems.ui = &engine.addSystem<eng::ui::UiSystem>(engine, *systems.input);
    systems.physics = &engine.addSystem<eng::PhysicsWorld>();
    engine.addSystem<eng::AudioSystem>(engine, eng::AudioSystem::Backend::Null, GameSounds::library());
    engine.addSystem<eng::CameraRegistry>();
    return systems;
}

}  // namespace content::test
