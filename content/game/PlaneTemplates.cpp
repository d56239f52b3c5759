/*
 * Builds the object templates for the player's plane, its victory plane and wreck, and the AI
 * planes. The plane makers read meshes, settings and animator controllers up front and capture
 * them by value, so the builder each returns can run later without the library. Model and physics
 * go on through helpers that the makers share, and one LookAssets serves every object built from a
 * template. Inside a builder components are wired by address, so an object has to be created
 * before the component that points to it. The plane builders set the layer last, once all the
 * child objects exist.
 */
#include "content/game/PlaneTemplates.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "content/ContentLibrary.h"
#include "content/game/ContentMath.h"
#include "content/game/PlaneMeshes.h"
#include "flight/EngineSound.h"
#include "engine/anim/Animator.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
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
#include "flight/ChangeCamera.h"
#include "flight/DestroyImpulse.h"
#include "flight/Rotate.h"
#include "flight/warp.h"
#include "play/AirPlaneDamage.h"
#include "flight/PlaneExhaustControl.h"
#include "play/CheckPointHandle.h"
#include "play/EnterPlane.h"

namespace content::game {

namespace {

using eng::Vec3;

// Shared by every instance of one look, and by the player's plane with its
// victory plane and wreck: the look's meshes and its two materials.
struct LookAssets {
    explicit LookAssets(const PlaneLook& look) : meshes(look) {
        paint = eng::Material::make();
        // Alpha starts at zero, so the disc stays invisible until addModel gives it the data's
        // blur alpha.
        discMaterial = eng::Material::make({0.85f, 0.85f, 0.88f, 0.0f}, eng::Shading::Unlit);
        discMaterial->setBlend(eng::BlendMode::Transparent);
        discMaterial->setDoubleSided(true);
    }

    PlaneMeshes meshes;
    std::shared_ptr<eng::Material> paint;
    std::shared_ptr<eng::Material> discMaterial;
};

// Puts the body and the propellers on the root, then a blur disc on each propeller that
// addPropellers returns. The disc material belongs to the look, so setting its alpha here changes
// it for every instance of that look, not just this one.
void addModel(eng::SceneObject& root, LookAssets& a, const PlanePartsData& parts) {
    addMeshChild(root, "Model", a.meshes.body(), a.paint);
    // The fast blades read as a faint spinning disc rather than a strobe.
    a.discMaterial->setColor(eng::Color{0.85f, 0.85f, 0.88f, parts.propellerBlurAlpha});
    for (eng::SceneObject* prop :
         addPropellers(root, a.meshes.propellerMounts(), a.meshes.propeller(), a.paint, parts.propellerSpeed)) {
        // The disc is a child of its propeller, so it takes on the mount's scale and a wing
        // engine's smaller propeller gets a smaller disc.
        eng::SceneObject& disc = addMeshChild(*prop, "Blur Disc", a.meshes.disc(), a.discMaterial, {0.0f, 0.0f, 0.03f});
        disc.placement().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
}

// The boxes are fixed and ignore the look's shape: a plane with longer wings or fuselage still
// collides as a wing 6 wide and a body 4 long. Only mass and the two drags come from the plane's
// data.
void addPhysics(eng::SceneObject& root, const PlaneData& plane) {
    auto& body = root.addComponent<eng::RigidBody>();
    body.setMass(plane.mass);
    body.setDrag(plane.drag);
    body.setAngularDrag(plane.angularDrag);
    root.addComponent<eng::BoxCollider>(Vec3(0.6f, 0.6f, 4.0f));
    root.addComponent<eng::BoxCollider>(Vec3(6.0f, 0.1f, 1.0f));
    root.addComponent<eng::BoxCollider>(Vec3(2.0f, 0.1f, 0.6f)).setCenter({0.0f, 0.0f, -1.8f});
    root.addComponent<eng::BoxCollider>(Vec3(0.1f, 0.8f, 0.6f)).setCenter({0.0f, 0.5f, -1.8f});
    eng::SceneObject& wheels = root.createChild(kWheelsName);
    // A mount is the top of the suspension travel. With the wheel centre 0.73 below the origin,
    // 0.18 of the 0.2 travel is in use (0.55 + 0.18), and the 0.25 radius brings the ground to
    // 0.98, the value of kGroundClearance.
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

// The settings come by value, so changing playOnAwake here leaves the caller's copy alone. The
// victory plane smokes from the start, while the player's exhaust waits and is handed to
// PlaneExhaustControl.
eng::ParticleSystem& addExhaust(eng::SceneObject& root, bool playing, eng::ParticleSettings smoke) {
    eng::SceneObject& exhaust = root.createChild(kExhaustName);
    exhaust.placement().setLocalPosition({0.0f, -0.28f, 1.35f});
    exhaust.placement().setLocalEulerAngles({8.0f, 180.0f, 0.0f});  // backwards, a little down
    smoke.playOnAwake = playing;
    return exhaust.addComponent<eng::ParticleSystem>(smoke);
}

// The flight model's tuning fields a plane's data sets.
void applyTuning(flight::AeroplaneController& c, const std::map<std::string, float>& tuning) {
    // Pairs each name used in the data with a pointer to the controller's member. A new tuning
    // field has to be added here before the data can set it.
    const std::pair<const char*, float flight::AeroplaneController::*> fields[] = {
        {"m_MaxEnginePower", &flight::AeroplaneController::m_MaxEnginePower},
        {"m_Lift", &flight::AeroplaneController::m_Lift},
        {"m_ZeroLiftSpeed", &flight::AeroplaneController::m_ZeroLiftSpeed},
        {"m_RollEffect", &flight::AeroplaneController::m_RollEffect},
        {"m_PitchEffect", &flight::AeroplaneController::m_PitchEffect},
        {"m_YawEffect", &flight::AeroplaneController::m_YawEffect},
        {"m_BankedTurnEffect", &flight::AeroplaneController::m_BankedTurnEffect},
        {"m_AerodynamicEffect", &flight::AeroplaneController::m_AerodynamicEffect},
        {"m_AutoTurnPitch", &flight::AeroplaneController::m_AutoTurnPitch},
        {"m_AutoRollLevel", &flight::AeroplaneController::m_AutoRollLevel},
        {"m_AutoPitchLevel", &flight::AeroplaneController::m_AutoPitchLevel},
        {"m_AirBrakesEffect", &flight::AeroplaneController::m_AirBrakesEffect},
        {"m_ThrottleChangeSpeed", &flight::AeroplaneController::m_ThrottleChangeSpeed},
        {"m_DragIncreaseFactor", &flight::AeroplaneController::m_DragIncreaseFactor},
    };
    // A name that is not in the table is skipped without an error, and a field the data leaves out
    // keeps the controller's default.
    for (const auto& [name, value] : tuning)
        for (const auto& [field, member] : fields)
            if (name == field) c.*member = value;
}

// The ladder hangs down from its own origin: the rails run from about 0 to -1.445. Scaling its y
// therefore folds it up towards the point where it is attached.
eng::Mesh ladderMesh() {
    eng::Mesh m;
    const eng::Color rail{0.78f, 0.8f, 0.84f, 1.0f};
    for (float side : {-1.0f, 1.0f}) m.append(eng::MeshFactory::box({0.05f, 1.45f, 0.05f}), pose({0, -0.72f, side * 0.2f}), rail);
    // Five rungs, 0.27 apart, from y -0.2 down to -1.28, which keeps the last one above the ends
    // of the rails.
    for (int i = 0; i < 5; ++i)
        m.append(eng::MeshFactory::box({0.05f, 0.04f, 0.42f}), pose({0, -0.2f - 0.27f * static_cast<float>(i), 0}),
                 eng::Color{0.95f, 0.75f, 0.15f, 1.0f});
    return m;
}

// The explosion left burning where the plane crashed.
eng::TemplateRef makeExplosion(const eng::ParticleSettings& fire) {
    // The fire settings are captured by value and copied again for each explosion, because the
    // captured copy is const inside the builder.
    return eng::makeTemplate("Explosion", [fire](eng::SceneObject& root) {
        eng::ParticleSettings s = fire;
        s.playOnAwake = true;
        root.addComponent<eng::ParticleSystem>(s);
    });
}

// Distance from a point to a box given by its centre and size (0 inside).
float distanceToBox(Vec3 p, Vec3 centre, Vec3 size) {
    // Works on each axis alone: for a box 2 wide, a point 3 from the centre gives 3 - 1 = 2, and a
    // point 0.5 from it gives -0.5, raised to 0. Without the clamp, points inside would get a
    // distance too.
    const Vec3 d = glm::max(glm::abs(p - centre) - size * 0.5f, Vec3(0.0f));
    return eng::magnitude(d);
}

// One loose part of the wreck. The mesh is stored around its own centre, and centre says where
// that point lies in the plane's frame.
struct WreckPiece {
    std::string name;
    float mass = 0.2f;
    Vec3 centre{0.0f};
    Vec3 size{0.0f};
    std::shared_ptr<eng::Mesh> mesh;
};

// The plane's model cut into the data's regions. A cut leaves a piece open,
// so its inside is drawn too.
std::vector<WreckPiece> cutWreck(const eng::Mesh& body, const PlanePartsData& parts) {
    // One mesh per region, at the same index as its entry in parts.wreckPieces. The later loops
    // depend on that match for the name and mass.
    std::vector<eng::Mesh> cut(parts.wreckPieces.size());
    eng::Mesh model = body;
    // Done on a copy, as the body is shared, and before the loop, which reads a normal, a colour
    // and a uv for every vertex.
    model.fillDefaults();
    // Without pieces in the data the wreck is just the blast.
    for (std::size_t t = 0; !cut.empty() && t + 2 < model.indices.size(); t += 3) {
        const std::uint32_t idx[3] = {model.indices[t], model.indices[t + 1], model.indices[t + 2]};
        // A triangle goes whole to one region, chosen by its centroid. Triangles are never split,
        // so a cut follows the model's edges and not the region's faces.
        const Vec3 centroid = (model.positions[idx[0]] + model.positions[idx[1]] + model.positions[idx[2]]) / 3.0f;
        std::size_t best = 0;
        float bestDistance = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < parts.wreckPieces.size(); ++i) {
            const float d = distanceToBox(centroid, parts.wreckPieces[i].at, parts.wreckPieces[i].size);
            // Strictly less, so on a tie the earlier region wins. A centroid inside two
            // overlapping regions has distance 0 to both and goes to the one listed first, which
            // makes the order in the data matter. A centroid outside them all still goes to the
            // nearest, so no part of the model is lost.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        eng::Mesh& m = cut[best];
        std::uint32_t out[3];
        // Each triangle gets three vertices of its own, since the model's indices mean nothing in
        // the piece's mesh.
        for (int k = 0; k < 3; ++k)
            out[k] = m.addVertex(model.positions[idx[k]], model.normals[idx[k]], model.colors[idx[k]], model.uvs[idx[k]]);
        m.addTriangle(out[0], out[1], out[2]);
    }
    std::vector<WreckPiece> pieces;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        // A region that won no triangles gives no piece, so the wreck can have fewer bodies than
        // the data has entries.
        if (cut[i].triangleCount() == 0) continue;
        const eng::Bounds b = cut[i].bounds();
        // The size becomes the piece's box collider. A flat panel 0.01 thick is given 0.08 on that
        // axis, so no collider is left without depth.
        WreckPiece p{parts.wreckPieces[i].name, parts.wreckPieces[i].mass, b.center(), glm::max(b.size(), Vec3(0.08f)), nullptr};
        eng::Mesh local;
        // Moves the piece's centre to its origin, so that the body turns about its middle.
        // makeWreck places the object at p.centre, which puts the piece back where it sat on the
        // plane.
        local.append(cut[i], pose(-p.centre));
        p.mesh = std::make_shared<eng::Mesh>(std::move(local));
        pieces.push_back(std::move(p));
    }
    return pieces;
}

// The wreck: loose bodies, one per piece of the cut model, that the wreck's
// first frame blows apart. The model is cut at the first crash and kept.
eng::TemplateRef makeWreck(std::shared_ptr<LookAssets> assets, const PlanePartsData& parts) {
    // The cache sits behind a shared pointer so that every run of the builder sees the same one.
    // The optional tells a model not yet cut from one that was cut into no pieces.
    auto pieces = std::make_shared<std::optional<std::vector<WreckPiece>>>();
    auto paint = eng::Material::make();
    // The wreck has a paint of its own, because making the look's shared paint double-sided would
    // change the whole planes as well.
    paint->setDoubleSided(true);
    const float force = parts.wreckForce, radius = parts.wreckRadius;
    return eng::makeTemplate("Wreck " + assets->meshes.look().name, [assets, parts, pieces, paint, force, radius](eng::SceneObject& root) {
        // Only the first wreck pays for the cut. Later ones reuse the pieces and share their
        // meshes, while bodies and colliders are made anew.
        if (!*pieces) *pieces = cutWreck(*assets->meshes.body(), parts);
        auto& blast = root.addComponent<flight::DestroyImpulse>();
        blast.Force = force;
        blast.Radius = radius;
        root.addComponent<eng::ImpulseSource>();
        for (const WreckPiece& p : **pieces) {
            eng::SceneObject& o = addMeshChild(root, p.name, p.mesh, paint, p.centre);
            auto& body = o.addComponent<eng::RigidBody>();
            body.setMass(p.mass);
            body.setDrag(0.1f);
            body.setAngularDrag(0.3f);
            o.addComponent<eng::BoxCollider>(p.size);
            // Hands each body to the blast, which is why the blast component is added before the
            // pieces.
            blast.rb.emplace_back(&body);
        }
    });
}

// Makes one of the extra flight cameras: it follows the root at the given offset and looks at the
// shared aim point. It is created inactive and listed in ChangeCamera by the caller.
eng::SceneObject& addFlightCamera(eng::SceneObject& root, const std::string& name, eng::SceneObject& aim, Vec3 offset, float fov,
                                  Vec3 damping) {
    eng::SceneObject& cam = root.createChild(name);
    auto& view = cam.addComponent<eng::VirtualCamera>();
    view.priority = 20;
    view.fieldOfView = fov;
    view.body = eng::VirtualCamera::Body::Follow;
    view.followOffset = offset;
    view.followDamping = damping;
    view.lookAtDamping = 0.05f;
    view.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 0.6f};
    view.setFollow(&root);
    view.setLookAt(&aim);
    cam.setActive(false);
    return cam;
}

}  // namespace

void addAiSteering(eng::SceneObject& plane) { plane.addComponent<flight::AeroplaneAiControl>(); }

// The result is in the order of the mounts, with the nose first. A spin speed of zero or below
// adds no Rotate component at all, so such a propeller stands still for good.
std::vector<eng::SceneObject*> addPropellers(eng::SceneObject& model, const std::vector<PropellerMount>& mounts,
                                             std::shared_ptr<eng::Mesh> blades,
                                             std::shared_ptr<eng::Material> material, float spinSpeed) {
    std::vector<eng::SceneObject*> props;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        std::string name = kPropellerName;
        if (i > 0) name.append(" ").append(std::to_string(i + 1));
        eng::SceneObject& prop = addMeshChild(model, name, blades, material, mounts[i].at);
        prop.placement().setLocalScale(Vec3(mounts[i].scale));
        if (spinSpeed > 0.0f) {
            auto& spin = prop.addComponent<flight::Rotate>();
            spin.rotationAxis = flight::RotationAxis::z;
            spin.updateMethod = flight::UpdateMethod::FrameTick;
            // Each further engine turns 7 percent of the base speed faster: at 1000 the three
            // propellers run at 1000, 1070 and 1140.
            spin.speed = spinSpeed * (1.0f + 0.07f * static_cast<float>(i));
        } else {
            prop.placement().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
        }
        props.push_back(&prop);
    }
    return props;
}

// Body, colliders and wheels go on before the controller, and the data's tuning then overwrites
// the controller's defaults.
flight::AeroplaneController& addFlightPhysics(eng::SceneObject& root, const PlaneData& plane) {
    addPhysics(root, plane);
    auto& controller = root.addComponent<flight::AeroplaneController>();
    applyTuning(controller, plane.tuning);
    return controller;
}

flight::AeroplaneUserControl4Axis& addPlayerControls(eng::SceneObject& root, const PlaneData& plane) {
    auto& controls = root.addComponent<flight::AeroplaneUserControl4Axis>();
    controls.maxRollAngle = plane.maxRollAngle;
    controls.maxPitchAngle = plane.maxPitchAngle;
    return controls;
}

namespace {

// Takes the assets instead of a look, so the player's plane can pass its own and both planes use
// the same meshes and materials.
eng::TemplateRef victoryPlane(std::shared_ptr<LookAssets> assets, const ContentLibrary& library) {
    const PlanePartsData parts = library.planeParts();
    const eng::ParticleSettings smoke = library.particles("exhaust");
    const eng::AnimatorControllerRef flyOn = library.controller("victory-fly-on");
    return eng::makeTemplate("Victory " + assets->meshes.look().name, [assets, smoke, flyOn, parts](eng::SceneObject& root) {
        addModel(root, *assets, parts);
        addExhaust(root, true, smoke);
        auto& animator = root.addComponent<eng::Animator>();
        animator.applyRootMotion = true;
        animator.setController(flyOn);
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

}  // namespace

eng::TemplateRef makeVictoryPlane(const PlaneLook& look, const ContentLibrary& library) {
    return victoryPlane(std::make_shared<LookAssets>(look), library);
}

// The victory plane, explosion and wreck are made here as templates and only handed to components
// of the plane. None of their objects are built along with it.
eng::TemplateRef makePlayerPlane(const PlaneData& plane, const PlaneSounds& sounds, const ContentLibrary& library) {
    auto assets = std::make_shared<LookAssets>(plane.look);
    auto ladder = std::make_shared<eng::Mesh>(ladderMesh());
    eng::TemplateRef victory = victoryPlane(assets, library);
    eng::AnimatorControllerRef stairs = library.controller("stairs");
    eng::AnimatorControllerRef boarding = library.controller("boarding");
    const eng::ParticleSettings smoke = library.particles("exhaust");
    const PlanePartsData parts = library.planeParts();
    const eng::ParticleSettings wind = library.particles(parts.nitroWind);
    const eng::TemplateRef explosion = makeExplosion(library.particles(parts.explosion));
    const eng::TemplateRef wreck = makeWreck(assets, parts);
    // Capturing with = copies the plane data and sounds behind the reference parameters, so the
    // template does not depend on the caller keeping them.
    return eng::makeTemplate(plane.look.name, [=](eng::SceneObject& root) {
        root.setTag("Plane");
        addModel(root, *assets, parts);
        addFlightPhysics(root, plane);
        // The volume the pilot walks into to board: a little wider than the wings.
        auto& boardingZone = root.addComponent<eng::BoxCollider>(Vec3(9.6f, 3.6f, 7.6f));
        // The zone spans x -4.8 to 4.8, y -1.5 to 2.1 and z -4 to 3.6. With the ground at -0.98 it
        // reaches below the pilot's feet, and the spot at the foot of the ladder lies inside it.
        boardingZone.setCenter({0.0f, 0.3f, -0.2f});
        boardingZone.setTrigger(true);

        addPlayerControls(root, plane);
        root.addComponent<play::CheckPointHandle>().VictoryPlanePrefab = victory;

        auto& exhaust = addExhaust(root, false, smoke);
        root.addComponent<flight::PlaneExhaustControl>().ExhuastParticle = &exhaust;

        auto& hum = root.addComponent<eng::AudioSource>();
        hum.clip = sounds.engine;
        hum.playOnAwake = false;
        hum.setLoop(true);
        root.addComponent<flight::EngineSound>();

        // Boarding: the folding ladder on the left behind the wing, the
        // spot at its foot, the camera watching it, and the follow camera.
        eng::SceneObject& stairsObject = addMeshChild(root, kStairsName, ladder, assets->paint, {-0.42f, 0.15f, -0.95f});
        stairsObject.placement().setLocalEulerAngles({0.0f, 0.0f, -4.0f});
        // Folded to 8 percent of its height, about 0.12 instead of 1.45, as the plane stands
        // before boarding.
        stairsObject.placement().setLocalScale({1.0f, 0.08f, 1.0f});
        auto& stairsAnimator = stairsObject.addComponent<eng::Animator>();
        stairsAnimator.setController(stairs);

        eng::SceneObject& stairPos = root.createChild(kStairPosName);
        // Level with the ground under a plane on loaded wheels, at the same z as the ladder. The
        // turn of 90 degrees faces it along +x, towards the fuselage.
        stairPos.placement().setLocalPosition({-1.28f, -PlaneModels::kGroundClearance, -0.95f});
        stairPos.placement().setLocalEulerAngles({0.0f, 90.0f, 0.0f});

        eng::SceneObject& boardingLook = root.createChild("Boarding Look");
        boardingLook.placement().setLocalPosition({-0.9f, 0.1f, -0.6f});
        eng::SceneObject& boardingCam = root.createChild(kBoardingCameraName);
        boardingCam.placement().setLocalPosition({-6.2f, 1.4f, -4.6f});
        auto& boardingView = boardingCam.addComponent<eng::VirtualCamera>();
        // Twice the 20 of the follow camera and the extra flight cameras.
        boardingView.priority = 40;
        boardingView.fieldOfView = 50.0f;
        boardingView.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 0.35f};
        boardingView.setLookAt(&boardingLook);
        boardingCam.setActive(false);

        eng::SceneObject& aim = root.createChild("Camera Aim");
        // A point ahead of the nose and a little above it. The follow camera and all the extra
        // flight cameras look at it, so moving it shifts the view of each.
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

        // The camera button cycles the follow camera and the other flight cameras.
        auto& cameras = root.addComponent<flight::ChangeCamera>();
        // The follow camera is the first entry, and the data's cameras come after it in their own
        // order.
        cameras.Cameras.emplace_back(&followCam);
        for (const FlightCameraData& c : parts.cameras) {
            // An offset z of 0.2 counts as inside and gets no damping; -9 is a chase view and
            // trails the plane smoothly. Damping a seat view would let the camera drift through
            // the cockpit.
            const bool inside = c.offset.z > -1.0f;  // a seat in the plane moves with it, undamped
            cameras.Cameras.emplace_back(
                &addFlightCamera(root, c.name, aim, c.offset, c.fieldOfView, inside ? Vec3(0.0f) : Vec3(0.3f, 0.4f, 0.25f)));
        }

        // The nitro's wind: speed lines streaming past the nose.
        eng::SceneObject& windObject = root.createChild("Wind Particles");
        windObject.setTag(flight::warp::kTag);
        windObject.placement().setLocalPosition({0.0f, 0.5f, 14.0f});
        windObject.placement().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        eng::ParticleSettings windSettings = wind;
        windSettings.playOnAwake = false;
        windObject.addComponent<flight::warp>().WindParticles.emplace_back(&windObject.addComponent<eng::ParticleSystem>(windSettings));

        auto& damage = root.addComponent<play::AirPlaneDamage>();
        damage.DestroyParticle = explosion;
        damage.DestroyedPlane = wreck;

        // Receives the objects made above, so this has to stay below the ladder, the stair spot
        // and both cameras. The ladder's animator already has the stairs controller; the boarding
        // controller is passed separately.
        auto& enter = root.addComponent<play::EnterPlane>();
        enter.HaveAnimation = true;
        enter.StairAnimator = &stairsAnimator;
        enter.PlayerStairPos = &stairPos;
        enter.StairAnimatorController = boarding;
        enter.CameraTrackParent = &boardingCam;
        enter.FollowCamera = &followCam;

        // Has to stay last: a child added after this call would keep its default layer, and ray
        // casts could stop on it.
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

// Carries just the model, the flight physics and the steering, without the player's cameras,
// boarding parts or wreck. The steering is added once the controller is on the root.
eng::TemplateRef makeAiPlane(const PlaneData& plane, const ContentLibrary& library) {
    auto assets = std::make_shared<LookAssets>(plane.look);
    const PlanePartsData parts = library.planeParts();
    return eng::makeTemplate(plane.look.name, [assets, plane, parts](eng::SceneObject& root) {
        root.setTag("AIPlane");
        addModel(root, *assets, parts);
        addFlightPhysics(root, plane);
        addAiSteering(root);
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

}  // namespace content::game
