/*
 * Adds the engine's core systems one by one; input is added first because the UI system is
 * constructed with a reference to it.
 */
#include "app/EngineSetup.h"

#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiSystem.h"

namespace app {

void addCoreSystems(eng::Engine& engine) {
    auto& input = engine.addSystem<eng::InputSystem>();
    engine.addSystem<eng::ui::UiSystem>(engine, input);
    engine.addSystem<eng::PhysicsWorld>();
    // A headless run asks for the null audio backend, so it needs no sound device.
    engine.addSystem<eng::AudioSystem>(engine,
                                       engine.headless() ? eng::AudioSystem::Backend::Null
                                                         : eng::AudioSystem::Backend::Automatic,
                                       content::GameSounds::library());
    engine.addSystem<eng::CameraRegistry>();
}

}  // namespace app
