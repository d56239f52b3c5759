#pragma once
// Plays a level the way a player would, only through the player's inputs:
// taps to continue, drags to look and pushes the joystick while the tutorial
// asks for it, walks the pilot to the plane with the walking joystick,
// presses the enter-plane button, then flies the check points in order with
// the flight joystick and the throttle. It never moves anything itself.
//
// Started in the start scene, it first goes the way a player comes in:
// accepts the consent panel, presses the menu's PLAY button and waits while
// the loading panel is up; the level phases begin once the level's HUD is
// there.
//
// Strategy "race" flies as soon as it has boarded; "wait-for-ai" boards, then
// waits on the runway until an AI plane has reached the finish.
#include <string>

#include <nlohmann/json.hpp>

#include "app/PointerDriver.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng {
class Engine;
class Scene;
class SceneObject;
}  // namespace eng

namespace play {
class GameManager;
class HUDHandle;
}

namespace flight {
class AeroplaneController;
class AeroplaneUserControl4Axis;
class HandleTiltMovement;
class ThrottleControl;
}  // namespace flight

namespace app {

class AutoplayBot {
public:
    enum class Strategy { Race, WaitForAi };
    enum class Phase { Consent, Menu, Loading, WaitForTap, Look, Walk, Board, Tutorial, Fly, Finished };

    AutoplayBot(eng::Engine& engine, Strategy strategy);

    // Inject this frame's inputs; call before every engine step.
    void beforeFrame();
    bool finished() const { return phase_ == Phase::Finished; }
    Phase phase() const { return phase_; }
    // result ("win", "loss" or "none"), stars, coins, check points passed,
    // whether an AI plane finished first, simulated seconds.
    nlohmann::json summary() const;

    static const char* phaseName(Phase phase);

private:
    // The way into the level; false once the level's HUD is there.
    bool startPath();
    bool tapButtonNamed(const char* name);
    void waitForTap();
    void look();
    void walk();
    void board();
    void tutorialPages();
    void fly();
    void trace(const eng::SceneObject& plane, const eng::SceneObject* target) const;
    void traceAi(const play::GameManager& gm) const;
    void steerTowards(const eng::SceneObject& plane, eng::Vec3 target);
    void setThrottle(float value);
    bool resultShown() const;
    static bool hudShown(const play::HUDHandle& hud);
    eng::SceneObject* nextTarget() const;
    void enter(Phase phase);

    // What the bot looks up every frame, kept as weak handles: searched again
    // only once the target is gone or the active scene has changed.
    template <class T>
    struct Found {
        eng::Handle<T> handle;
        const void* where = nullptr;  // the scene or object it was found in
    };
    template <class T>
    T* findInScene(Found<T>& cache) const;
    template <class T>
    static T* findOn(Found<T>& cache, const eng::SceneObject& object);

    eng::Engine& engine_;
    Strategy strategy_;
    Phase phase_ = Phase::Consent;
    PointerDriver tapFinger_;
    PointerDriver leftThumb_;
    PointerDriver rightThumb_;
    PointerDriver throttleFinger_;
    int lookDrags_ = 0;
    int framesInPhase_ = 0;
    bool extending_ = false;  // flying away from a target too close to turn onto
    mutable Found<flight::HandleTiltMovement> tilt_;
    Found<flight::ThrottleControl> lever_;
    mutable Found<flight::AeroplaneController> model_;
    Found<flight::AeroplaneUserControl4Axis> control_;
};

}  // namespace app
