/*
 * Each frame reads and smooths the joystick, feeds the animator, probes the ground, and then moves
 * the character once for walking and once for falling. The smoothed inputs, the turn velocity and
 * the fall velocity carry over from frame to frame. Touching a plane's trigger stores that plane
 * in GameManager, and EnterPlanePressed later takes it from there to start boarding.
 */
#include "play/DreloThirdPersonController.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Smoothing.h"
#include "engine/math/Vector.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "play/EnterPlane.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"

namespace play {

namespace {
constexpr float kWalkThreshold = 0.1f;
constexpr double kStrongInput = 0.8;
constexpr float kRunUpSeconds = 2.0f;
constexpr float kRunUpMagnitude = 1.5f;
constexpr float kGroundedFallSpeed = -2.0f;
constexpr const char* kFootStepEvent = "PlayFootStep";
}  // namespace

void DreloThirdPersonController::onCreate() {
    animator = getComponent<eng::Animator>();
    Player = getComponent<eng::CharacterMover>();
    FootStep = getComponent<eng::AudioSource>();
    if (eng::Camera* cam = eng::Camera::main(engine())) Cam = &cam->object();
    // The walking animation's events name the operation they call.
    if (eng::Animator* a = animator.get()) a->animationEvent.add(this, &DreloThirdPersonController::onAnimationEvent);
}

void DreloThirdPersonController::onAnimationEvent(const std::string& name) {
    if (name == kFootStepEvent) PlayFootStep();
}

void DreloThirdPersonController::onFirstFrame() {
    if (HUDHandle* hud = HUDHandle::instance.get())
        if (eng::SceneObject* stickObject = hud->StickObject.get()) stick = stickObject->getComponent<eng::ui::Joystick>();
}

// GetInputs comes first because the animation and the walk use what it computes, and groundCheck
// precedes fall so that a landed pilot's fall speed is reset before gravity is added.
void DreloThirdPersonController::onFrameTick() {
    const float dt = time().deltaTime();
    GetInputs();
    SetAnimations();
    groundCheck();
    if (InputMagnitude > kWalkThreshold) walk(dt);
    fall(dt);
}

void DreloThirdPersonController::GetInputs() {
    const float dt = time().deltaTime();
    const eng::ui::Joystick* joystick = stick.get();
    Direction = joystick ? joystick->direction() : eng::Vec2(0.0f);
    // Invoked on every frame, also with a zero direction; GameManager's tutorial listens here for
    // a firm push.
    tutorialMoveAction.invoke(Direction);
    // The two axes ease toward the stick by Acceleration per second, so at the default 4 a full
    // push takes a quarter of a second, while InputMagnitude stays unsmoothed.
    Horizontal = eng::moveTowards(Horizontal, Direction.x, dt * Acceleration);
    Vertical = eng::moveTowards(Vertical, Direction.y, dt * Acceleration);
    InputMagnitude = eng::magnitude(Direction);
    SmoothInputMagnitude = eng::moveTowards(SmoothInputMagnitude, InputMagnitude, dt * Acceleration);
    // Speed builds at three times Acceleration, so the default 10 is reached after 10 / 12, about
    // 0.83 seconds; letting go drops it to zero at once.
    if (InputMagnitude > 0.0f)
        CurrentSpeed = eng::moveTowards(CurrentSpeed, static_cast<float>(Speed), dt * Acceleration * 3.0f);
    else
        CurrentSpeed = 0.0f;
}

void DreloThirdPersonController::SetAnimations() {
    eng::Animator* a = animator.get();
    if (!a) return;
    const float dt = time().deltaTime();
    if (static_cast<double>(SmoothInputMagnitude) > kStrongInput) {
        timeElapsed += dt;
        // After more than two seconds of strong input the value rises by one per second up to 1.5,
        // so from 1.0 the run is reached in half a second. Until then the plain walking value
        // below applies.
        if (timeElapsed > kRunUpSeconds) {
            a->setFloat("Magnitude", std::clamp(a->getFloat("Magnitude") + dt, 0.0f, kRunUpMagnitude));
            return;
        }
    } else {
        timeElapsed = 0.0f;
    }
    if (InputMagnitude > 0.0f)
        a->setFloat("Magnitude", SmoothInputMagnitude);
    else
        a->setFloat("Magnitude", eng::moveTowards(a->getFloat("Magnitude"), 0.0f, dt * Acceleration));
}

void DreloThirdPersonController::groundCheck() {
    const eng::PhysicsWorld* world = engine().system<eng::PhysicsWorld>();
    const eng::Vec3 centre = placement().position() + GroundCheckOffset;
    isGrounded = false;
    if (world) {
        // The pilot's own capsule always overlaps its feet; only other colliders count as ground.
        std::array<eng::Collider*, 8> hits{};
        // The total is limited to the array's size before indexing, in case more than eight
        // colliders overlap.
        const std::size_t total = world->overlapSphere(centre, Radius, hits, eng::kAllLayers);
        for (std::size_t i = 0; i < std::min(total, hits.size()) && !isGrounded; ++i)
            isGrounded = hits[i] && &hits[i]->object().root() != &object().root();
    }
    // A small downward speed is kept instead of zero so that the next fall step still presses the
    // mover onto the floor; an upward speed is left alone.
    if (isGrounded && velocity.y < 0.0f) velocity.y = kGroundedFallSpeed;
}

void DreloThirdPersonController::walk(float dt) {
    const float cameraHeading = Cam ? Cam->placement().eulerAngles().y : 0.0f;
    // Sideways is passed before forward, so straight ahead is 0 degrees and a push to the right
    // (1, 0) is 90, to which the camera's heading is added.
    const float target = std::atan2(Horizontal, Vertical) * eng::kRad2Deg + cameraHeading;
    const float current = placement().eulerAngles().y;
    // Only the facing is damped. The move below uses the undamped target, so the pilot sets off in
    // the new direction before the turn is finished.
    const float heading = eng::smoothDampAngle(current, target, TurnSmoothVelocity, TurnSmoothTime,
                                               std::numeric_limits<float>::infinity(), dt);
    placement().setRotation(eng::fromEuler({0.0f, heading, 0.0f}));
    const float t = target * eng::kDeg2Rad;
    const eng::Vec3 move = eng::normalized(eng::Vec3(std::sin(t), 0.0f, std::cos(t)));
    // The raw stick magnitude scales the speed: half a push at speed 10 walks 5 units per second.
    if (eng::CharacterMover* mover = Player.get()) mover->move(move * CurrentSpeed * InputMagnitude * dt);
}

void DreloThirdPersonController::fall(float dt) {
    velocity.y += Gravity * dt;
    if (eng::CharacterMover* mover = Player.get()) mover->move(velocity * dt);
}

void DreloThirdPersonController::onTriggerEnter(eng::Collider& other) {
    if (!other.object().compareTag("Plane")) return;
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->PlaneCanGetIn(true);
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // EnterPlanePressed looks for EnterPlane on exactly this object, so the tagged collider has to
    // belong to the object carrying that component.
    gm->PlaneObject = &other.object();
    gm->TutorialThridCheck();
}

void DreloThirdPersonController::onTriggerExit(eng::Collider& other) {
    if (!other.object().compareTag("Plane")) return;
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->PlaneCanGetIn(false);
}

void DreloThirdPersonController::EnterPlanePressed() {
    object().setActive(false);
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->DisableCharacterUI();
    GameManager* gm = GameManager::instance.get();
    eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    if (EnterPlane* enter = plane ? plane->getComponent<EnterPlane>() : nullptr)
        enter->StartEnterPlane(PlayerObjectForAnimation);
}

void DreloThirdPersonController::PlayFootStep() {
    if (eng::AudioSource* step = FootStep.get()) step->play();
}

}  // namespace play
