/*
 * Builds a whole playable level in code, from sky, ground, camera and walls to the level
 * controller, the HUD and the music. The static surroundings come first and need nothing but the
 * scene. The spawn markers and the templates for planes, rivals, pilot, bound and course follow,
 * and must exist before the GameManager, whose fields are filled with them. The pilot, the flyable
 * planes and the rivals are only handed over as templates here, while the planes on the apron are
 * real objects from the start.
 */
#include "content/game/TestCourseScene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/game/AirfieldTerrain.h"
#include "content/game/CourseTemplate.h"
#include "content/game/PilotTemplates.h"
#include "content/game/PlaneTemplates.h"
#include "content/game/TestCourseHud.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "content/sounds/GameSounds.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/ui/UiSystem.h"
#include "flight/PlaneAiManager.h"
#include "play/GameManager.h"
#include "play/InGamePlanes.h"
#include "play/PlanePositionCheacker.h"

namespace content::game {

namespace {

using eng::Color;
using eng::Vec3;

// Shared by the fog, the sky's horizon and the camera's background, so that ground fading into the
// fog ends in the colour behind it. Change it here, not in one of the three places, or a visible
// edge appears in the distance.
const Color kHorizon{0.76f, 0.87f, 0.97f, 1.0f};

eng::ClipRef clip(eng::Scene& scene, std::string_view name) {
    return eng::AudioSystem::of(scene.engine()).clips().get(name);
}

void buildEnvironment(eng::Scene& scene) {
    eng::SceneObject& world = scene.createObject("Environment");
    eng::EnvironmentSettings env;
    env.fog.mode = eng::FogMode::Linear;
    env.fog.color = kHorizon;
    // Linear fog: clear up to 350 units, complete at 3600. The camera's far plane at 6000 lies
    // beyond that, so ground is fully fogged before it is clipped.
    env.fog.start = 350.0f;
    env.fog.end = 3600.0f;
    env.ambientSky = {0.54f, 0.62f, 0.76f, 1.0f};
    env.ambientGround = {0.34f, 0.32f, 0.26f, 1.0f};
    world.addComponent<eng::RenderEnvironment>(env);
    auto& sky = world.addComponent<eng::Sky>();
    sky.horizon = kHorizon;
    sky.zenith = {0.16f, 0.44f, 0.88f, 1.0f};
    sky.material()->setFloat(eng::Sky::kCloudCover, 0.42f);
    sky.material()->setFloat(eng::Sky::kRotation, 35.0f);

    eng::SceneObject& sun = scene.createObject("Sun");
    // The vector has a negative y, so the sun object faces down at the ground; it is normalized
    // because its raw length is only about 0.997.
    sun.placement().setRotation(eng::lookRotation(eng::normalized(Vec3(0.5f, -0.6f, 0.62f))));
    sun.addComponent<eng::DirectionalLight>(Color{1.0f, 0.96f, 0.86f, 1.0f}, 0.9f);
}

void buildCamera(eng::Scene& scene) {
    // The view while the scene waits for the tap: the apron and the runway's start.
    const Vec3 eye{-62.0f, 3.2f, -390.0f};
    // The direction is target minus eye, (-34, 1, 48) before normalizing: north-west and very
    // slightly upwards. The same rotation serves the main camera and the establishing camera, so
    // the picture does not jump when the brain takes up that view.
    const eng::Quat look = eng::lookRotation(eng::normalized(Vec3(-96.0f, 4.2f, -342.0f) - eye));
    eng::SceneObject& cameraObject = scene.createObject(kMainCameraName);
    cameraObject.setTag(std::string(eng::Camera::kMainCameraTag));
    cameraObject.placement().setPositionAndRotation(eye, look);
    auto& camera = cameraObject.addComponent<eng::Camera>();
    camera.setClipPlanes(0.3f, 6000.0f);
    camera.setBackground(kHorizon);
    cameraObject.addComponent<eng::CameraBrain>();
    cameraObject.addComponent<eng::ImpulseListener>();

    // The lowest-priority view: shown whenever nothing else is (before the tap).
    eng::SceneObject& establishing = scene.createObject("Establishing Camera");
    establishing.placement().setPositionAndRotation(eye, look);
    auto& vcam = establishing.addComponent<eng::VirtualCamera>();
    vcam.priority = 1;
    vcam.fieldOfView = 55.0f;
}

// Makes an empty object that only marks a position. The scene owns it; callers keep the returned
// reference's address for the GameManager, so a marker has to stay in the scene as long as the
// level uses it.
eng::SceneObject& marker(eng::Scene& scene, const std::string& name, Vec3 at) {
    eng::SceneObject& o = scene.createObject(name);
    o.placement().setPosition(at);
    return o;
}

// Planes parked on the apron in front of the hangars, for the look of a
// working airfield (scenery only: no physics, no controls).
void buildApronPlanes(eng::Scene& scene) {
    // One material serves both bodies and both propellers; the planes differ through the mesh that
    // PlaneModels::body builds from each look.
    auto material = eng::Material::make();
    const struct {
        int look;
        Vec3 at;
        float heading;
    } parked[] = {{2, {-80.6f, PlaneModels::kGroundClearance, -381.1f}, 140.0f},
                  {1, {-65.6f, PlaneModels::kGroundClearance, -360.7f}, 215.0f}};
    // From the establishing camera the two planes stand about 29 and 28 degrees to either side of
    // the line of view, so moving them or that camera changes the opening picture.
    for (const auto& p : parked) {
        const PlaneLook look = PlaneModels::garage(p.look);
        eng::SceneObject& o = scene.createObject("Apron " + look.name);
        o.placement().setPositionAndRotation(p.at, eng::fromEuler({0.0f, p.heading, 0.0f}));
        o.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(PlaneModels::body(look)), material);
        eng::SceneObject& prop = o.createChild("Propeller");
        prop.placement().setLocalPosition({0.0f, 0.0f, PlaneModels::kPropellerZ});
        // A fixed turn about the plane's long axis, as nothing here spins this propeller.
        prop.placement().setLocalEulerAngles({0.0f, 0.0f, 30.0f});
        prop.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(PlaneModels::propeller()), material);
    }
}

void buildBoundary(eng::Scene& scene) {
    // Solid walls and a ceiling round the course; touching one is the
    // boundary contact of the crash handling.
    const float x0 = -700.0f, x1 = 2000.0f, z0 = -1800.0f, z1 = 2200.0f, top = 700.0f, bottom = -60.0f, thick = 40.0f;
    // With the numbers above the centre is (650, 320, 200) and the inner space 2700 wide, 4000
    // deep and 760 high. There is no floor piece: the walls reach down to -60 instead.
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f, cy = (top + bottom) * 0.5f;
    const float w = x1 - x0, d = z1 - z0, h = top - bottom;
    eng::SceneObject& boundary = scene.createObject(kBoundaryName);
    const struct {
        const char* name;
        Vec3 at;
        Vec3 size;
    } walls[] = {{"West Wall", {x0 - thick * 0.5f, cy, cz}, {thick, h, d + 2 * thick}},
                 {"East Wall", {x1 + thick * 0.5f, cy, cz}, {thick, h, d + 2 * thick}},
                 {"South Wall", {cx, cy, z0 - thick * 0.5f}, {w, h, thick}},
                 {"North Wall", {cx, cy, z1 + thick * 0.5f}, {w, h, thick}},
                 {"Ceiling", {cx, top + thick * 0.5f, cz}, {w + 2 * thick, thick, d + 2 * thick}}};
    // Each box is pushed outwards by half its thickness, so its inner face lies exactly on the
    // limit: the west wall is centred at x = -720 and spans -740 to -700. The west and east walls
    // are 80 units longer than the space to close the corners, and the ceiling covers the tops of
    // all four.
    for (const auto& wall : walls) {
        eng::SceneObject& o = boundary.createChild(wall.name);
        // The tag goes on each piece, since the colliders sit on the children and not on the
        // parent.
        o.setTag("Boundary");
        o.placement().setPosition(wall.at);
        o.addComponent<eng::BoxCollider>(wall.size);
    }
}

}  // namespace

void addAiManager(eng::SceneObject& gameManager) { gameManager.addComponent<flight::PlaneAiManager>(); }

void buildTestCourseScene(eng::Scene& scene) {
    buildEnvironment(scene);
    Airfield::build(scene);
    buildApronPlanes(scene);
    buildCamera(scene);
    buildBoundary(scene);

    eng::SceneObject& pilotSpawn = marker(scene, "Pilot Spawn", TestCourseSpawns::kPilot);
    eng::SceneObject& planeSpawn = marker(scene, "Plane Spawn", TestCourseSpawns::kPlane);
    std::vector<eng::Handle<eng::SceneObject>> aiSpawns;
    // The limit of 2 is the length of TestCourseSpawns::kAi and also the number of rival templates
    // below; change all three together. The names count from 1.
    for (int i = 0; i < 2; ++i) aiSpawns.emplace_back(&marker(scene, "AI Spawn " + std::to_string(i + 1), TestCourseSpawns::kAi[i]));

    // The templates.
    const PlaneSounds sounds{clip(scene, GameSounds::kEngineHum)};
    std::vector<eng::TemplateRef> planes;
    // Kept in garage order, so position i in the list is garage look i.
    for (int i = 0; i < PlaneModels::garageCount(); ++i) planes.push_back(makePlayerPlane(PlaneModels::garage(i), sounds));
    const std::vector<eng::TemplateRef> rivals = {makeAiPlane(PlaneModels::opponent(0)), makeAiPlane(PlaneModels::opponent(1))};
    const eng::TemplateRef pilot = makePilot(makeBoardingPilot(), clip(scene, GameSounds::kFootstep));
    // The pilot may walk the apron and the runway's start, round the parked plane.
    const Vec3 p = TestCourseSpawns::kPilot;
    // The corners are world positions made relative to the pilot's spawn: x -26 to 26 and z -395
    // to -315 become (-12, -33) and (40, 47). Because the spawn is subtracted, moving it leaves
    // the walkable area where it is; the new spawn must still lie inside.
    const eng::TemplateRef bound = makePilotBound({-26.0f - p.x, -395.0f - p.z}, {26.0f - p.x, -315.0f - p.z});
    const eng::TemplateRef course = makeCourse(testCourseLayout());

    eng::SceneObject& planesObject = scene.createObject("In Game Planes");
    planesObject.addComponent<play::InGamePlanes>().Planes = planes;

    eng::SceneObject& managerObject = scene.createObject(kGameManagerName);
    auto& gm = managerObject.addComponent<play::GameManager>();
    gm.AIPlanes = rivals;
    gm.Player = pilot;
    gm.PlayerBound = bound;
    // A single level, which pairs the course template with the markers for the pilot and the
    // plane.
    gm.gameLevels = {play::GameLevels{course, &pilotSpawn, &planeSpawn}};
    gm.AISpownPosition = aiSpawns;
    managerObject.addComponent<play::PlanePositionCheacker>();
    auto& chime = managerObject.addComponent<eng::AudioSource>();
    chime.clip = clip(scene, GameSounds::kCheckPoint);
    // Stays silent at scene start; the clip is there to be played on demand.
    chime.playOnAwake = false;
    addAiManager(managerObject);

    eng::ui::UiTheme theme;
    // Without a UiSystem the default-constructed theme is used, so the scene can still be built.
    if (eng::ui::UiSystem* ui = scene.engine().system<eng::ui::UiSystem>()) theme = ui->theme();
    buildTestCourseHud(scene, theme);

    eng::SceneObject& music = scene.createObject("Music");
    auto& track = music.addComponent<eng::AudioSource>();
    track.clip = clip(scene, GameSounds::kMusicLevel);
    track.outputGroup = eng::AudioGroup::Music;
    track.setLoop(true);
    track.setVolume(0.6f);
    // Starts with the scene and not with the tap, so the looping track already plays over the
    // establishing view.
    track.playOnAwake = true;
}

}  // namespace content::game
