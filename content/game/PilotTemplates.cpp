/*
 * Builds the scene templates for the walking pilot, the boarding figure and the walled area around
 * the spawn point. Meshes are merged from simple shapes once, when a make function is called, and
 * the builder it returns holds them by shared pointer, so the objects it fills share them. Both
 * pilot figures go through the same mesh and hierarchy helpers and so have the same proportions
 * and part names. The boarding figure has to exist first, because the walking pilot's controller
 * is handed its template.
 */
#include "content/game/PilotTemplates.h"

#include <algorithm>
#include <memory>

#include "content/game/ContentMath.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "flight/CMDreloMobileFreeLookInput.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "play/DreloThirdPersonController.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec3;

const Color kSuit{0.96f, 0.42f, 0.10f, 1.0f};
const Color kSuitDark{0.78f, 0.30f, 0.06f, 1.0f};
const Color kSkin{0.96f, 0.78f, 0.62f, 1.0f};
const Color kHelmet{0.97f, 0.97f, 0.98f, 1.0f};
const Color kStripe{0.16f, 0.45f, 0.95f, 1.0f};
const Color kDark{0.15f, 0.15f, 0.18f, 1.0f};

// One arm and one leg mesh serve both sides, which works because they are modelled symmetrically
// about x = 0. Colours go into the meshes as parts are appended, so a single material is enough.
struct FigureMeshes {
    std::shared_ptr<eng::Mesh> torso, head, arm, leg;
    std::shared_ptr<eng::Material> material;
};

// Each mesh has its origin at its joint: the torso at the hips, the head at the neck, and limbs
// hanging down from y = 0. Moving a shape here without keeping that origin would make the part
// swing about the wrong point.
std::shared_ptr<FigureMeshes> makeFigureMeshes() {
    auto f = std::make_shared<FigureMeshes>();
    eng::Mesh torso;
    torso.append(MeshFactory::capsule(0.17f, 0.52f, 12, 6), pose({0, 0.22f, 0}, {0, 0, 0}, {1.05f, 1.0f, 0.72f}), kSuit);
    torso.append(MeshFactory::box({0.36f, 0.06f, 0.26f}), pose({0, 0.04f, 0}), kDark);                 // belt
    torso.append(MeshFactory::cylinder(0.095f, 0.07f, 10), pose({0, 0.43f, 0}), Color{1, 1, 1, 1});     // scarf
    // The torso is flattened to 0.72 in z, so its front lies near 0.17 * 0.72 = 0.122. The badge
    // reaches z = 0.135 and therefore stands out from the suit.
    torso.append(MeshFactory::box({0.1f, 0.07f, 0.02f}), pose({0.07f, 0.3f, 0.125f}), kStripe);         // badge
    torso.append(MeshFactory::box({0.3f, 0.06f, 0.2f}), pose({0, -0.02f, 0}), kSuitDark);                // seat
    f->torso = std::make_shared<eng::Mesh>(std::move(torso));

    eng::Mesh head;
    head.append(MeshFactory::sphere(0.125f, 12, 8), pose({0, 0.1f, 0.005f}), kSkin);
    // The helmet is larger than the head but raised, set back and flattened, which leaves the face
    // showing below its front edge.
    head.append(MeshFactory::sphere(0.138f, 12, 8), pose({0, 0.135f, -0.01f}, {0, 0, 0}, {1.0f, 0.82f, 1.06f}), kHelmet);
    head.append(MeshFactory::box({0.035f, 0.05f, 0.29f}), pose({0, 0.22f, -0.01f}), kStripe);
    head.append(MeshFactory::box({0.23f, 0.055f, 0.05f}), pose({0, 0.135f, 0.115f}), kDark);             // goggle strap
    for (float side : {-1.0f, 1.0f})
        head.append(MeshFactory::sphere(0.04f, 8, 5), pose({side * 0.05f, 0.135f, 0.135f}, {0, 0, 0}, {1, 1, 0.5f}),
                    Color{0.4f, 0.8f, 1.0f, 1.0f});
    f->head = std::make_shared<eng::Mesh>(std::move(head));

    eng::Mesh arm;
    arm.append(MeshFactory::capsule(0.058f, 0.44f, 8, 4), pose({0, -0.19f, 0}), kSuit);
    arm.append(MeshFactory::sphere(0.058f, 8, 5), pose({0, -0.42f, 0.01f}), kDark);  // glove
    f->arm = std::make_shared<eng::Mesh>(std::move(arm));

    eng::Mesh leg;
    leg.append(MeshFactory::capsule(0.075f, 0.58f, 8, 4), pose({0, -0.27f, 0}), kSuitDark);
    leg.append(MeshFactory::box({0.115f, 0.09f, 0.21f}), pose({0, -0.572f, 0.035f}), kDark);  // boot
    f->leg = std::make_shared<eng::Mesh>(std::move(leg));

    f->material = eng::Material::make();
    return f;
}

// The figure's parts under `root` (which stands at the feet), named as the
// pilot animations expect.
void buildFigure(eng::SceneObject& root, const FigureMeshes& f) {
    // The hip height follows from the leg: the boot's sole is at -0.572 - 0.045 = -0.617, so a
    // body at 0.62 puts the feet almost exactly at the root. Changing the leg's length means
    // changing this height too. Head and limbs hang from Body, so moving it carries the whole
    // figure while the root stays put.
    eng::SceneObject& body = addMeshChild(root, "Body", f.torso, f.material, {0.0f, 0.62f, 0.0f});
    addMeshChild(body, "Head", f.head, f.material, {0.0f, 0.46f, 0.0f});
    addMeshChild(body, "ArmL", f.arm, f.material, {-0.215f, 0.38f, 0.0f});
    addMeshChild(body, "ArmR", f.arm, f.material, {0.215f, 0.38f, 0.0f});
    addMeshChild(body, "LegL", f.leg, f.material, {-0.085f, 0.0f, 0.0f});
    addMeshChild(body, "LegR", f.leg, f.material, {0.085f, 0.0f, 0.0f});
}

}  // namespace

void addFreeLookInput(eng::SceneObject& pilotCamera) {
    // Drags on the look area turn the pilot's orbit camera.
    pilotCamera.addComponent<flight::CMDreloMobileFreeLookInput>();
}

eng::TemplateRef makeBoardingPilot(eng::AnimatorControllerRef idle) {
    auto meshes = makeFigureMeshes();
    return eng::makeTemplate("Boarding Pilot", [meshes, idle](eng::SceneObject& root) {
        buildFigure(root, *meshes);
        root.addComponent<eng::Animator>().setController(idle);
    });
}

// The builder captures by copy because it can run after this call has returned, when the reference
// to the boarding figure may no longer be valid.
eng::TemplateRef makePilot(const eng::TemplateRef& boardingFigure, eng::ClipRef footstep, eng::AnimatorControllerRef controller) {
    auto meshes = makeFigureMeshes();
    return eng::makeTemplate("Pilot", [=](eng::SceneObject& root) {
        root.setTag("Player");
        buildFigure(root, *meshes);
        auto& mover = root.addComponent<eng::CharacterMover>(PilotSettings::kMoverRadius, PilotSettings::kMoverHeight);
        // The root is at the feet, so the capsule's centre is raised by half its height, to 0.65,
        // and it spans 0 to 1.3. Centred on the root it would reach below the ground.
        mover.setCenter({0.0f, PilotSettings::kMoverHeight * 0.5f, 0.0f});
        mover.setStepOffset(0.3f);
        root.addComponent<eng::Animator>().setController(controller);
        auto& steps = root.addComponent<eng::AudioSource>();
        steps.clip = footstep;
        steps.playOnAwake = false;
        steps.setVolume(0.55f);
        auto& pilot = root.addComponent<play::DreloThirdPersonController>();
        pilot.Speed = PilotSettings::kWalkSpeed;
        pilot.GroundCheckOffset = {0.0f, PilotSettings::kGroundCheckHeight, 0.0f};
        pilot.PlayerObjectForAnimation = boardingFigure;

        // The camera follows the root but looks at this point, 1.0 above the feet and just under
        // the neck at 0.62 + 0.46 = 1.08. Aimed at the root, it would look at the ground.
        eng::SceneObject& target = root.createChild("Camera Target");
        target.placement().setLocalPosition({0.0f, 1.0f, 0.0f});
        eng::SceneObject& cameraObject = root.createChild(kPilotCameraName);
        auto& cam = cameraObject.addComponent<eng::FreeLookCamera>();
        cam.priority = 10;
        cam.fieldOfView = 58.0f;
        cam.topOrbit = {5.2f, 2.6f};
        cam.middleOrbit = {2.5f, 5.4f};
        cam.bottomOrbit = {0.6f, 4.0f};
        cam.setVerticalAxis(0.5f);
        cam.lookAtDamping = 0.0f;
        cam.blendIn = eng::CameraBlend{eng::BlendStyle::EaseInOut, 1.6f};
        // These are plain pointers to the camera's own parent and sibling, so they belong to the
        // same hierarchy as the camera itself.
        cam.setFollow(&root);
        cam.setLookAt(&target);
        addFreeLookInput(cameraObject);
    });
}

eng::TemplateRef makePilotBound(eng::Vec2 min, eng::Vec2 max, float height) {
    auto bollard = std::make_shared<eng::Mesh>();
    bollard->append(MeshFactory::cylinder(0.12f, 0.8f, 8), pose({0, 0.4f, 0}), Color{0.98f, 0.98f, 0.98f, 1.0f});
    bollard->append(MeshFactory::cylinder(0.125f, 0.16f, 8), pose({0, 0.55f, 0}), Color{1.0f, 0.45f, 0.08f, 1.0f});
    bollard->append(MeshFactory::cylinder(0.125f, 0.16f, 8), pose({0, 0.25f, 0}), Color{1.0f, 0.45f, 0.08f, 1.0f});
    auto material = eng::Material::make();
    return eng::makeTemplate("Pilot Bound", [=](eng::SceneObject& root) {
        const float thick = 1.0f;
        const Vec3 centre{(min.x + max.x) * 0.5f, height * 0.5f, (min.y + max.y) * 0.5f};
        const float w = max.x - min.x, d = max.y - min.y;
        // Walls are shifted out by half their thickness so their inner faces lie on the rectangle.
        // The two x walls are longer by a thickness at both ends to close the corners. For min
        // (-10, -5) and max (10, 15), the first wall covers x -11 to -10 and z -6 to 16, and the
        // third covers x -10 to 10. The sizes need min below max on both axes.
        const struct {
            Vec3 at;
            Vec3 size;
        } walls[] = {{{min.x - thick * 0.5f, centre.y, centre.z}, {thick, height, d + 2 * thick}},
                     {{max.x + thick * 0.5f, centre.y, centre.z}, {thick, height, d + 2 * thick}},
                     {{centre.x, centre.y, min.y - thick * 0.5f}, {w, height, thick}},
                     {{centre.x, centre.y, max.y + thick * 0.5f}, {w, height, thick}}};
        for (const auto& wall : walls) {
            eng::SceneObject& o = root.createChild("Wall");
            o.placement().setLocalPosition(wall.at);
            o.addComponent<eng::BoxCollider>(wall.size);
        }
        // Bollards every 6 units along the edges.
        const auto edge = [&](Vec3 a, Vec3 b) {
            // The count is rounded down and the spacing stretched to fit: a 20-unit edge gives 3
            // bollards, at 0, 6.67 and 13.33. The end point is left out because the next edge
            // starts there, so the four calls below, which run round in a loop, put one bollard on
            // each corner. An edge under 6 units still gets one, at its start.
            const float len = glm::length(b - a);
            const int n = std::max(1, static_cast<int>(len / 6.0f));
            for (int i = 0; i < n; ++i) addMeshChild(root, "Bollard", bollard, material, a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
        };
        edge({min.x, 0, min.y}, {max.x, 0, min.y});
        edge({max.x, 0, min.y}, {max.x, 0, max.y});
        edge({max.x, 0, max.y}, {min.x, 0, max.y});
        edge({min.x, 0, max.y}, {min.x, 0, min.y});
    });
}

}  // namespace content::game
