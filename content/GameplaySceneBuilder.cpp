/*
 * Builds a whole gameplay scene from content that is already loaded. build() picks the level, then
 * makes the sky, terrain, parked planes, cameras and walls; the terrain generator is made early
 * because the boundary posts ask it for ground heights. Spawn markers for each listed level and
 * templates for planes, rivals and pilot follow, and GameManager receives them as lists whose
 * order matters. The HUD comes near the end, and its panels and buttons then get their analytics
 * components. Visible parts are skipped when nothing is drawn, while colliders and markers are
 * still made.
 */
#include "content/GameplaySceneBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/common/SceneEnvironment.h"
#include "content/game/ContentMath.h"
#include "content/game/LandscapeParts.h"
#include "content/game/TerrainGenerator.h"
#include "content/game/CourseTemplate.h"
#include "content/game/PilotTemplates.h"
#include "content/game/GhostPlanes.h"
#include "content/game/PlaneTemplates.h"
#include "content/game/TestCourseHud.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "content/sounds/GameSounds.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/Sky.h"
#include "flight/PlaneAiManager.h"
#include "flight/SkyBoxRotate.h"
#include "play/BoundaryFade.h"
#include "play/GameManager.h"
#include "play/GhostRun.h"
#include "play/InGamePlanes.h"
#include "play/HUDHandle.h"
#include "play/PlanePositionCheacker.h"
#include "services/analytics/ButtonClickEvent.h"
#include "services/analytics/ProgressionAnalytics.h"

namespace content {

namespace {

using eng::Vec3;

eng::ClipRef clip(eng::Scene& scene, std::string_view name) { return eng::AudioSystem::of(scene.engine()).clips().get(name); }

// The real camera and the establishing virtual camera get the same position and rotation, so the
// picture does not depend on which of the two sets the first view.
void buildCamera(eng::Scene& scene, const LevelData& level) {
    // The view while the scene waits for the tap.
    const Vec3 eye = level.establishingEye;
    // The look-at point must differ from the eye, because a zero difference has no direction to
    // normalize.
    const eng::Quat look = eng::lookRotation(eng::normalized(level.establishingLookAt - eye));
    eng::SceneObject& cameraObject = scene.createObject(kMainCameraName);
    cameraObject.setTag(std::string(eng::Camera::kMainCameraTag));
    cameraObject.placement().setPositionAndRotation(eye, look);
    auto& camera = cameraObject.addComponent<eng::Camera>();
    camera.setClipPlanes(0.3f, 6000.0f);
    // Clearing to the sky's horizon colour keeps any uncovered background in tone with the level.
    camera.setBackground(level.landscape.sky.horizon);
    cameraObject.addComponent<eng::CameraBrain>();
    cameraObject.addComponent<eng::ImpulseListener>();

    // The lowest-priority view: shown whenever nothing else is (before the tap).
    eng::SceneObject& establishing = scene.createObject("Establishing Camera");
    establishing.placement().setPositionAndRotation(eye, look);
    auto& vcam = establishing.addComponent<eng::VirtualCamera>();
    vcam.priority = 1;
    vcam.fieldOfView = 55.0f;
}

// Makes an object that carries only a name and a pose. The heading turns it about the vertical
// axis, and markers that need no direction leave it at 0.
eng::SceneObject& marker(eng::Scene& scene, const std::string& name, Vec3 at, float heading = 0.0f) {
    eng::SceneObject& o = scene.createObject(name);
    o.placement().setPositionAndRotation(at, eng::fromEuler({0.0f, heading, 0.0f}));
    return o;
}

// Planes parked for the look of a working airfield (scenery only: no physics, no controls).
void buildParkedPlanes(eng::Scene& scene, const ContentLibrary& library, const LevelData& level) {
    auto material = eng::Material::make();
    for (const ParkedPlane& p : level.parkedPlanes) {
        // The pointer is used without a test, relying on the library's promise that a name one
        // file gives for another exists.
        const game::PlaneLook& look = library.garagePlane(p.plane)->look;
        eng::SceneObject& o = scene.createObject("Apron " + look.name);
        o.placement().setPositionAndRotation(p.at, eng::fromEuler({0.0f, p.heading, 0.0f}));
        if (!game::LandscapeParts::drawn(scene)) continue;  // scenery only: nothing to build headless
        o.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(game::PlaneModels::body(look)), material);
        game::addPropellers(o, game::PlaneModels::propellerMounts(look),
                            std::make_shared<eng::Mesh>(game::PlaneModels::propeller()), material, 0.0f);
    }
}

// Diagonal stripes, strong and faint, for the boundary walls.
std::shared_ptr<eng::Image> stripes() {
    // One 32 by 32 RGBA tile, white throughout, so the material's colour does the tinting and only
    // the alpha carries the pattern.
    auto image = std::make_shared<eng::Image>();
    image->width = image->height = 32;
    image->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* px = &image->rgba[static_cast<std::size_t>(y * 32 + x) * 4];
            px[0] = px[1] = px[2] = 255;
            // Pixels whose x + y is 0 to 7 are opaque, 8 to 15 faint, and so on. The pattern
            // repeats every 16 pixels, which divides 32, so neighbouring tiles join without a
            // seam.
            px[3] = ((x + y) / 8) % 2 == 0 ? 255 : 90;
        }
    return image;
}

// Red and white posts along the foot of a wall from `a` to `b`, standing on the ground.
eng::Mesh postsMesh(Vec3 a, Vec3 b, const BoundaryLook& look, const game::TerrainGenerator& ground) {
    eng::Mesh m;
    const float length = glm::length(b - a);
    // The spacing is stretched to fit whole intervals: a 1000 long wall with spacing 300 gives 3
    // intervals, so 4 posts about 333 apart. At least one interval is kept, so a short wall still
    // gets a post at both ends and the division below never meets zero.
    const int count = std::max(1, static_cast<int>(length / look.postSpacing));
    const float band = look.postHeight / 6.0f;
    for (int i = 0; i <= count; ++i) {
        const Vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(count));
        // Ground below height 0 counts as 0, and the foot then sinks 2 units so that no gap shows
        // on a slope. Ground at 12 gives a foot at 10, ground at -30 a foot at -2.
        const float foot = std::max(ground.groundHeight(p.x, p.z), 0.0f) - 2.0f;
        // Six stacked bands alternate from red at the foot to white at the top. The half step
        // places each band by its middle: a post 60 high has bands of 10 centred 5, 15 and so on
        // up to 55 above the foot.
        for (int k = 0; k < 6; ++k)
            m.append(eng::MeshFactory::cylinder(2.2f, band, 8),
                     game::pose({p.x, foot + band * (static_cast<float>(k) + 0.5f), p.z}),
                     k % 2 == 0 ? eng::Color{0.95f, 0.18f, 0.12f, 1.0f} : eng::Color{0.97f, 0.97f, 0.97f, 1.0f});
        m.append(eng::MeshFactory::sphere(3.0f, 8, 5), game::pose({p.x, foot + look.postHeight + 1.5f, p.z}),
                 eng::Color{1.0f, 0.85f, 0.2f, 1.0f});
    }
    return m;
}

// The colliders are built in every case; sheets, fade and posts need both a boundary look in the
// level and a scene that is drawn. The box has no floor, since the terrain closes it from below.
void buildBoundary(eng::Scene& scene, const BoundaryData& b, const game::TerrainGenerator& ground) {
    // Solid walls and a ceiling round the course; touching one is the
    // boundary contact of the crash handling.
    const float x0 = b.min.x, x1 = b.max.x, z0 = b.min.z, z1 = b.max.z, top = b.max.y, bottom = b.min.y, thick = b.thickness;
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f, cy = (top + bottom) * 0.5f;
    const float w = x1 - x0, d = z1 - z0, h = top - bottom;
    eng::SceneObject& boundary = scene.createObject(kBoundaryName);
    // The walls lie outside the bounds, so their inner faces sit exactly on them: with x0 = -1000
    // and thickness 20 the west wall is centred at -1010. West, east and ceiling are longer by two
    // thicknesses, which closes the corners and the top edges.
    const struct {
        const char* name;
        Vec3 at;
        Vec3 size;
        Vec3 inward;
        Vec3 face;  // the middle of the face toward the course
    } walls[] = {{"West Wall", {x0 - thick * 0.5f, cy, cz}, {thick, h, d + 2 * thick}, {1, 0, 0}, {x0, cy, cz}},
                 {"East Wall", {x1 + thick * 0.5f, cy, cz}, {thick, h, d + 2 * thick}, {-1, 0, 0}, {x1, cy, cz}},
                 {"South Wall", {cx, cy, z0 - thick * 0.5f}, {w, h, thick}, {0, 0, 1}, {cx, cy, z0}},
                 {"North Wall", {cx, cy, z1 + thick * 0.5f}, {w, h, thick}, {0, 0, -1}, {cx, cy, z1}},
                 {"Ceiling", {cx, top + thick * 0.5f, cz}, {w + 2 * thick, thick, d + 2 * thick}, {0, -1, 0}, {cx, top, cz}}};
    const bool shown = b.look && game::LandscapeParts::drawn(scene);
    // Stays null when nothing is shown; the loop below moves on to the next wall before it would
    // use it.
    play::BoundaryFade* fade = nullptr;
    std::shared_ptr<eng::Image> pattern;
    if (shown) {
        fade = &boundary.addComponent<play::BoundaryFade>();
        fade->color = b.look->color;
        fade->fadeDistance = b.look->fadeDistance;
        pattern = stripes();
    }
    for (const auto& wall : walls) {
        eng::SceneObject& o = boundary.createChild(wall.name);
        o.setTag("Boundary");
        o.placement().setPosition(wall.at);
        o.addComponent<eng::BoxCollider>(wall.size);
        if (!shown) continue;
        // The visible sheet on the course side of the wall, so the pilot sees it before touching the collider.
        eng::SceneObject& sheet = boundary.createChild(std::string(wall.name) + " Sheet");
        // Flattens the wall along its inward axis to 0.2 and keeps its other two sizes. A west
        // wall of (20, 500, 2040) becomes a sheet of (0.2, 500, 2040).
        const Vec3 flatSize = glm::abs(wall.inward) * 0.2f + (Vec3(1.0f) - glm::abs(wall.inward)) * wall.size;
        // The middle of the sheet stands half a unit inside the course, so the sheet does not
        // share a plane with the wall's face.
        sheet.placement().setPosition(wall.face + wall.inward * 0.5f);
        // Each sheet has its own material, because the fade is handed one per wall, while the
        // stripe image is shared by all five.
        auto material = eng::Material::make(b.look->color, eng::Shading::Unlit);
        material->setBlend(eng::BlendMode::Transparent);
        material->setDoubleSided(true);
        material->setFogged(false);
        material->setMainTexture(pattern);
        // One pattern repeat covers 160 units, which keeps the stripes equally wide on walls of
        // different size. A side wall 1600 long and 500 high gets 10 by 3.125 repeats. Taking the
        // larger of x and z skips the 0.2 thickness; the ceiling is measured along x and z
        // instead.
        const float across = wall.inward.y != 0.0f ? flatSize.x : std::max(flatSize.x, flatSize.z);
        material->setMainTextureScale({across / 160.0f, (wall.inward.y != 0.0f ? flatSize.z : flatSize.y) / 160.0f});
        auto& renderer = sheet.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::MeshFactory::box(flatSize)), material);
        // Sheets start hidden, and BoundaryFade gets the renderer, the material and the wall's
        // face and direction to work with.
        renderer.setEnabled(false);
        fade->walls.push_back({&renderer, material, wall.inward, wall.face});
    }
    if (!shown) return;
    // The corners run round the course in order, and the modulo below joins the last to the first.
    // Their height of 0 does not matter, as postsMesh takes each foot from the ground.
    const Vec3 corners[] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    for (int i = 0; i < 4; ++i) {
        eng::Mesh side = postsMesh(corners[i], corners[(i + 1) % 4], *b.look, ground);
        boundary.createChild("Boundary Posts").addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(side)),
                                                                               eng::Material::make());
    }
}

// The level's analytics: its start as the scene starts, its completion or
// failure when a result panel first shows, and a design event for every
// press on a HUD button (named after the button's object).
void addAnalytics(eng::Scene& scene, const play::HUDHandle& hud) {
    using services::LevelProgress;
    scene.createObject("Level Start Analytics").addComponent<services::ProgressionAnalytics>().levelProgress =
        LevelProgress::LevelStart;
    // The table points at the HUD's own handles; one that holds no object is skipped below, so a
    // HUD may lack a panel.
    const std::pair<const eng::Handle<eng::SceneObject>*, LevelProgress> moments[] = {
        {&hud.VictoryPanel, LevelProgress::LevelWon},
        {&hud.WonPanel, LevelProgress::LevelWon},  // only one of the two win panels opens
        {&hud.FailedPanel, LevelProgress::LevelFailed}};
    for (const auto& [panel, progress] : moments)
        if (eng::SceneObject* p = panel->get())
            p->createChild("Progression Analytics").addComponent<services::ProgressionAnalytics>().levelProgress = progress;
    for (eng::ui::Button* button : hud.object().getComponentsInChildren<eng::ui::Button>(true))
        button->object().addComponent<services::ButtonClickEvent>().CallState = services::ButtonClickEvent::State::Button;
}

}  // namespace

const LevelData& GameplaySceneBuilder::levelToPlay() const {
    const int index = play::GameManager::Level;
    // With three levels the valid indexes are 0 to 2; -1 or 3 is logged and plays the first. The
    // fallback needs a scene that lists at least one level.
    if (index < 0 || index >= static_cast<int>(scene_.levels.size())) {
        eng::Log::error("scene '" + scene_.name + "' has no level " + std::to_string(index) + "; playing its first level");
        return library_->level(scene_.levels.front());
    }
    return library_->level(scene_.levels[static_cast<std::size_t>(index)]);
}

// GameManager::Level is read here, once, so it has to be set before the scene is built. Changing
// it later does not alter the landscape, rivals or HUD already made.
void GameplaySceneBuilder::build(eng::Scene& scene) const {
    const ContentLibrary& library = *library_;
    const LevelData& level = levelToPlay();

    eng::Sky& sky = SceneEnvironment::build(scene, level.landscape.sky, level.landscape.fog);
    sky.object().addComponent<flight::SkyBoxRotate>().SkyBoxSpeed = level.landscape.sky.turnSpeed;
    // The generator lives only for this call; the boundary borrows it for ground heights.
    const std::unique_ptr<game::TerrainGenerator> ground = game::TerrainGenerator::make(level.landscape, level.runway);
    ground->build(scene);
    buildParkedPlanes(scene, library, level);
    buildCamera(scene, level);
    buildBoundary(scene, level.boundary, *ground);

    // Every level's course and spawn points, in the scene file's order.
    std::vector<play::GameLevels> levels;
    // The entries must keep the scene file's order, because GameManager::Level indexes the same
    // list.
    for (std::size_t i = 0; i < scene_.levels.size(); ++i) {
        const LevelData& l = library.level(scene_.levels[i]);
        // Both references come from the library's one map, so equal addresses mean the same level
        // file. With the second of three levels played, the markers end in " 1", nothing and " 3".
        const std::string suffix = &l == &level ? std::string() : std::string(" ").append(std::to_string(i + 1));
        eng::SceneObject& pilotSpawn = marker(scene, "Pilot Spawn" + suffix, l.pilotSpawn);
        eng::SceneObject& planeSpawn = marker(scene, "Plane Spawn" + suffix, l.planeSpawn, l.planeHeading);
        levels.push_back(play::GameLevels{game::makeCourse(l.name, l.course, library), &pilotSpawn, &planeSpawn});
    }

    std::vector<eng::Handle<eng::SceneObject>> aiSpawns;
    std::vector<eng::TemplateRef> rivals;
    for (int i = 0; i < level.ai.count; ++i) {
        // The level's spawn and template lists are read by the same index, so each needs at least
        // ai.count entries.
        aiSpawns.emplace_back(&marker(scene, "AI Spawn " + std::to_string(i + 1), level.ai.spawns[static_cast<std::size_t>(i)]));
        // Works on a copy, because the library is shared and constant and the level's changes must
        // not reach other scenes.
        PlaneData rival = library.aiPlane(level.ai.templates[static_cast<std::size_t>(i)]);
        // Only the fields the level names are replaced; the rest keep the template's values. Drag
        // likewise changes only when the level gives one.
        for (const auto& [field, value] : level.ai.tuning) rival.tuning[field] = value;
        if (level.ai.drag) rival.drag = *level.ai.drag;
        rivals.push_back(game::makeAiPlane(rival, library));
    }

    const game::PlaneSounds sounds{clip(scene, GameSounds::kEngineHum)};
    std::vector<eng::TemplateRef> planes;
    // Player planes and the ghost looks below are both filled in garage order, so one index means
    // the same plane in both lists.
    for (const PlaneData& p : library.garage()) planes.push_back(game::makePlayerPlane(p, sounds, library));
    const eng::AnimatorControllerRef pilotController = library.controller("pilot");
    const eng::TemplateRef pilot =
        game::makePilot(game::makeBoardingPilot(pilotController), clip(scene, GameSounds::kFootstep), pilotController);
    const eng::TemplateRef bound = game::makePilotBound(level.pilotBoundMin, level.pilotBoundMax);

    eng::SceneObject& planesObject = scene.createObject("In Game Planes");
    planesObject.addComponent<play::InGamePlanes>().Planes = planes;

    // The kept best run of this level, flown by a translucent plane of its look.
    auto& ghostRun = scene.createObject("Ghost Run").addComponent<play::GhostRun>();
    for (const PlaneData& p : library.garage())
        ghostRun.Looks.push_back(game::makeGhostPlane(p.look, library.ghostLook(), library.planeParts()));

    eng::SceneObject& managerObject = scene.createObject(kGameManagerName);
    // The manager gets templates for the rivals, pilot and bound, not finished objects; only the
    // spawn markers are already in the scene.
    auto& gm = managerObject.addComponent<play::GameManager>();
    gm.AIPlanes = rivals;
    gm.Player = pilot;
    gm.PlayerBound = bound;
    gm.gameLevels = levels;
    gm.AISpownPosition = aiSpawns;
    managerObject.addComponent<play::PlanePositionCheacker>();
    auto& chime = managerObject.addComponent<eng::AudioSource>();
    chime.clip = clip(scene, GameSounds::kCheckPoint);
    // The chime must stay silent when the scene starts, unlike the music track below.
    chime.playOnAwake = false;
    managerObject.addComponent<flight::PlaneAiManager>();

    // Without a UI system the HUD is built with the default theme.
    eng::ui::UiTheme theme;
    if (eng::ui::UiSystem* ui = scene.engine().system<eng::ui::UiSystem>()) theme = ui->theme();
    addAnalytics(scene, game::buildTestCourseHud(scene, theme, library, level));

    eng::SceneObject& music = scene.createObject("Music");
    auto& track = music.addComponent<eng::AudioSource>();
    track.clip = clip(scene, scene_.music);
    track.outputGroup = eng::AudioGroup::Music;
    track.setLoop(true);
    track.setVolume(0.6f);
    track.playOnAwake = true;
}

}  // namespace content
