#include "content/game/PlaneTemplates.h"

#include <memory>

#include "content/game/Animations.h"
#include "content/game/ContentMath.h"
#include "content/game/EngineSound.h"
#include "content/game/PropellerSpin.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/PlaneExhaustControl.h"
#include "play/CheckPointHandle.h"
#include "play/EnterPlane.h"

namespace content::game {

namespace {

using eng::Vec3;

// Shared by every instance of one look.
struct LookAssets {
    std::shared_ptr<eng::Mesh> body;
    std::shared_ptr<eng::Mesh> propeller;
    std::shared_ptr<eng::Mesh> disc;
    std::shared_ptr<eng::Material> paint;
    std::shared_ptr<eng::Material> discMaterial;
};

LookAssets makeAssets(const PlaneLook& look) {
    LookAssets a;
    a.body = std::make_shared<eng::Mesh>(PlaneModels::body(look));
    a.propeller = std::make_shared<eng::Mesh>(PlaneModels::propeller());
    a.disc = std::make_shared<eng::Mesh>(PlaneModels::propellerDisc());
    a.paint = eng::Material::make();
    a.discMaterial = eng::Material::make({0.85f, 0.85f, 0.88f, 0.0f}, eng::Shading::Unlit);
    a.discMaterial->setBlend(eng::BlendMode::Transparent);
    a.discMaterial->setDoubleSided(true);
    return a;
}

void addModel(eng::SceneObject& root, const LookAssets& a) {
    addMeshChild(root, "Model", a.body, a.paint);
    eng::SceneObject& prop = addMeshChild(root, kPropellerName, a.propeller, a.paint, {0.0f, 0.0f, PlaneModels::kPropellerZ});
    eng::SceneObject& disc = addMeshChild(prop, "Blur Disc", a.disc, a.discMaterial, {0.0f, 0.0f, 0.03f});
    disc.placement().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& spin = prop.addComponent<PropellerSpin>();
    spin.blurDisc = disc.getComponent<eng::MeshRenderer>();
}

void addPhysics(eng::SceneObject& root, float drag) {
    auto& body = root.addComponent<eng::RigidBody>();
    body.setMass(PlanePhysics::kMass);
    body.setDrag(drag);
    body.setAngularDrag(PlanePhysics::kAngularDrag);
    root.addComponent<eng::BoxCollider>(Vec3(0.6f, 0.6f, 4.0f));
    root.addComponent<eng::BoxCollider>(Vec3(6.0f, 0.1f, 1.0f));
    root.addComponent<eng::BoxCollider>(Vec3(2.0f, 0.1f, 0.6f)).setCenter({0.0f, 0.0f, -1.8f});
    root.addComponent<eng::BoxCollider>(Vec3(0.1f, 0.8f, 0.6f)).setCenter({0.0f, 0.5f, -1.8f});
    eng::SceneObject& wheels = root.createChild(kWheelsName);
    const struct {
        const char* name;
        Vec3 mount;
    } mounts[] = {{"Nose Wheel", {0.0f, -0.55f, 1.4f}}, {"Main Wheel R", {1.0f, -0.55f, -0.4f}}, {"Main Wheel L", {-1.0f, -0.55f, -0.4f}}};
    for (const auto& m : mounts) {
        eng::SceneObject& w = wheels.createChild(m.name);
        w.placement().setLocalPosition(m.mount);
        auto& wheel = w.addComponent<eng::WheelCollider>();
        wheel.setRadius(0.25f);
        wheel.setSuspensionDistance(0.2f);
        wheel.setSpring(150.0f);
        wheel.setDamper(12.0f);
        wheel.setRollingResistance(0.3f);
    }
}

eng::ParticleSystem& addExhaust(eng::SceneObject& root, bool playing) {
    eng::SceneObject& exhaust = root.createChild(kExhaustName);
    exhaust.placement().setLocalPosition({0.0f, -0.28f, 1.35f});
    exhaust.placement().setLocalEulerAngles({8.0f, 180.0f, 0.0f});  // backwards, a little down
    eng::ParticleSettings smoke;
    smoke.emissionRate = 38.0f;
    smoke.lifetime = 1.3f;
    smoke.startSpeed = 4.0f;
    smoke.startSize = 0.35f;
    smoke.endSizeScale = 5.0f;
    smoke.startColor = {0.88f, 0.88f, 0.92f, 0.55f};
    smoke.endColor = {0.85f, 0.87f, 0.92f, 0.0f};
    smoke.coneAngle = 10.0f;
    smoke.radius = 0.12f;
    smoke.drag = 1.5f;
    smoke.playOnAwake = playing;
    return exhaust.addComponent<eng::ParticleSystem>(smoke);
}

eng::AnimatorControllerRef flyOnController() {
    // Root motion carries the victory plane on at 55 units/s, climbing gently.
    static const eng::AnimatorControllerRef controller = eng::AnimatorController::fromJson(R"({
      "name": "Victory Fly On", "parameters": [],
      "clips": [ { "name": "Fly", "length": 1, "loop": true, "curves": [
        { "path": "", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 2.4, 55] } ] } ] } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Fly", "clip": "Fly" } ], "transitions": [] } ] })");
    return controller;
}

eng::Mesh ladderMesh() {
    eng::Mesh m;
    const eng::Color rail{0.78f, 0.8f, 0.84f, 1.0f};
    for (float side : {-1.0f, 1.0f}) m.append(eng::MeshFactory::box({0.05f, 1.45f, 0.05f}), pose({0, -0.72f, side * 0.2f}), rail);
    for (int i = 0; i < 5; ++i)
        m.append(eng::MeshFactory::box({0.05f, 0.04f, 0.42f}), pose({0, -0.2f - 0.27f * static_cast<float>(i), 0}),
                 eng::Color{0.95f, 0.75f, 0.15f, 1.0f});
    return m;
}

}  // namespace

void addAiSteering(eng::SceneObject& plane) { plane.addComponent<flight::AeroplaneAiControl>(); }

eng::TemplateRef makeVictoryPlane(const PlaneLook& look) {
    auto assets = std::make_shared<LookAssets>(makeAssets(look));
    return eng::makeTemplate("Victory " + look.name, [assets](eng::SceneObject& root) {
        addModel(root, *assets);
        addExhaust(root, true);
        auto& animator = root.addComponent<eng::Animator>();
        animator.applyRootMotion = true;
        animator.setController(flyOnController());
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

eng::TemplateRef makePlayerPlane(const PlaneLook& look, const PlaneSounds& sounds) {
    auto assets = std::make_shared<LookAssets>(makeAssets(look));
    auto ladder = std::make_shared<eng::Mesh>(ladderMesh());
    eng::TemplateRef victory = makeVictoryPlane(look);
    eng::AnimatorControllerRef stairs = Animations::stairs();
    eng::AnimatorControllerRef boarding = Animations::boarding();
    return eng::makeTemplate(look.name, [=](eng::SceneObject& root) {
        root.setTag("Plane");
        addModel(root, *assets);
        addPhysics(root, PlanePhysics::kDrag);
        // The volume the pilot walks into to board: a little wider than the wings.
        auto& boardingZone = root.addComponent<eng::BoxCollider>(Vec3(9.6f, 3.6f, 7.6f));
        boardingZone.setCenter({0.0f, 0.3f, -0.2f});
        boardingZone.setTrigger(true);

        root.addComponent<flight::AeroplaneController>();
        root.addComponent<flight::AeroplaneUserControl4Axis>();
        root.addComponent<play::CheckPointHandle>().VictoryPlanePrefab = victory;

        auto& exhaust = addExhaust(root, false);
        root.addComponent<flight::PlaneExhaustControl>().ExhuastParticle = &exhaust;

        auto& hum = root.addComponent<eng::AudioSource>();
        hum.clip = sounds.engine;
        hum.playOnAwake = false;
        hum.setLoop(true);
        root.addComponent<EngineSound>();

        // Boarding: the folding ladder on the left behind the wing, the
        // spot at its foot, the camera watching it, and the follow camera.
        eng::SceneObject& stairsObject = addMeshChild(root, kStairsName, ladder, assets->paint, {-0.42f, 0.15f, -0.95f});
        stairsObject.placement().setLocalEulerAngles({0.0f, 0.0f, -4.0f});
        stairsObject.placement().setLocalScale({1.0f, 0.08f, 1.0f});
        auto& stairsAnimator = stairsObject.addComponent<eng::Animator>();
        stairsAnimator.setController(stairs);

        eng::SceneObject& stairPos = root.createChild(kStairPosName);
        stairPos.placement().setLocalPosition({-1.28f, -PlaneModels::kGroundClearance, -0.95f});
        stairPos.placement().setLocalEulerAngles({0.0f, 90.0f, 0.0f});

        eng::SceneObject& boardingLook = root.createChild("Boarding Look");
        boardingLook.placement().setLocalPosition({-0.9f, 0.1f, -0.6f});
        eng::SceneObject& boardingCam = root.createChild(kBoardingCameraName);
        boardingCam.placement().setLocalPosition({-6.2f, 1.4f, -4.6f});
        auto& boardingView = boardingCam.addComponent<eng::VirtualCamera>();
        boardingView.priority = 40;
        boardingView.fieldOfView = 50.0f;
        boardingView.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 0.35f};
        boardingView.setLookAt(&boardingLook);
        boardingCam.setActive(false);

        eng::SceneObject& aim = root.createChild("Camera Aim");
        aim.placement().setLocalPosition({0.0f, 1.2f, 8.0f});
        eng::SceneObject& followCam = root.createChild(kFollowCameraName);
        auto& follow = followCam.addComponent<eng::VirtualCamera>();
        follow.priority = 20;
        follow.fieldOfView = 64.0f;
        follow.body = eng::VirtualCamera::Body::Follow;
        follow.followOffset = {0.0f, 2.1f, -9.0f};
        follow.followDamping = {0.25f, 0.35f, 0.18f};
        follow.lookAtDamping = 0.05f;
        follow.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 1.2f};
        follow.setFollow(&root);
        follow.setLookAt(&aim);
        followCam.setActive(false);

        auto& enter = root.addComponent<play::EnterPlane>();
        enter.HaveAnimation = true;
        enter.StairAnimator = &stairsAnimator;
        enter.PlayerStairPos = &stairPos;
        enter.StairAnimatorController = boarding;
        enter.CameraTrackParent = &boardingCam;
        enter.FollowCamera = &followCam;

        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

eng::TemplateRef makeAiPlane(const PlaneLook& look) {
    auto assets = std::make_shared<LookAssets>(makeAssets(look));
    return eng::makeTemplate(look.name, [assets](eng::SceneObject& root) {
        root.setTag("AIPlane");
        addModel(root, *assets);
        addPhysics(root, PlanePhysics::kAiDrag);
        root.addComponent<flight::AeroplaneController>().m_MaxEnginePower = PlanePhysics::kAiEnginePower;
        addAiSteering(root);
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

}  // namespace content::game
