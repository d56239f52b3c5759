#pragma once
// The records the content files hold, once read and checked (ContentLibrary
// reads them; the builders turn them into scenes and templates). Positions
// are world units, angles degrees, colours RGBA 0..1.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/LandscapeShapes.h"
#include "content/common/EnvironmentData.h"
#include "content/game/PlaneModels.h"
#include "content/menu/MenuSceneData.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace content {

// A plane: its look from primitives, its rigid body and the flight model's
// tuning fields (AeroplaneController's m_ fields by name; absent ones keep
// the controller's defaults).
struct PlaneData {
    game::PlaneLook look;
    float mass = 1.0f;
    float drag = 0.15f;
    float angularDrag = 0.2f;
    std::map<std::string, float> tuning;
    // The garage's offer: a price in coins (0: owned from the start), the
    // rewarded ads that earn it instead, and its three bars (0..1).
    int price = 0;
    int adsToUnlock = 0;
    float barTopSpeed = 0.0f;
    float barAcceleration = 0.0f;
    float barHandling = 0.0f;
    // The player's stick range (AeroplaneUserControl4Axis): the bank and the
    // pitch, in degrees, that a full stick asks for.
    float maxRollAngle = 80.0f;
    float maxPitchAngle = 80.0f;
};

// A landscape's terrain: the generator by name, the height field's grid, and
// its shape. "airfield": flat round the airfield and its corridors, low
// hills, a lake, mountains beyond the given area; "coast", "valley" and
// "canyon" carry their own shapes (LandscapeShapes.h).
struct TerrainData {
    std::string generator;
    float cellSize = 25.0f;
    int width = 0, depth = 0;
    eng::Vec3 origin;
    float hillHeight = 44.0f;
    float hillScale = 380.0f;
    eng::Vec2 mountainMin, mountainMax;  // x/z rectangle beyond which mountains rise
    eng::Vec3 lakeCentre;
    float lakeRadius = 190.0f;
    float lakeBed = -7.0f;
    int trees = 0;
    // The other generators' shapes (each set only for its generator) and the colours.
    std::optional<TerrainColors> colors;
    std::optional<CoastShape> coast;
    std::optional<ValleyShape> valley;
    std::optional<CanyonShape> canyon;
};

struct WaterData {
    eng::Color color;
    float level = 0.0f;
};

struct LandscapeData {
    TerrainData terrain;
    SkyData sky;
    FogData fog;
    WaterData water;
};

struct RunwayData {
    float halfWidth = 15.0f;
    float startZ = -420.0f;
    float endZ = 420.0f;
};

struct ParkedPlane {
    std::string plane;  // a garage plane's name
    eng::Vec3 at;
    float heading = 0.0f;
};

struct LandingData {
    std::vector<eng::Vec3> path;  // from the finish to the roll-out
    float speed = 60.0f;
    eng::Vec3 approachCameraOffset;
    eng::Vec3 rolloutCamera;
    std::string dust;  // particle preset at the touchdown
};

struct CourseData {
    int totalCheckPoints = 0;
    eng::Vec3 start;
    std::vector<eng::Vec3> checkPoints;  // ring centres in flying order
    eng::Vec3 finish;
    float ringRadius = 12.0f;
    float ringTube = 1.1f;
    float lineWidth = 2.6f;
    eng::Color lineColor;
    float lineScroll = -0.02f;  // texture offset per frame along the line
    std::vector<eng::Vec3> flyThrough;  // the camera run over the course
    float flyThroughSpeed = 240.0f;
    std::optional<LandingData> landing;
};

struct BoundaryData {
    eng::Vec3 min, max;
    float thickness = 40.0f;
    std::optional<BoundaryLook> look;  // absent: the walls are invisible
};

struct AiData {
    int count = 0;
    std::vector<std::string> templates;  // AI plane templates, one per plane
    std::vector<eng::Vec3> spawns;
    std::map<std::string, float> tuning;  // flight model fields set on every AI plane of the level, over its template's
    std::optional<float> drag;  // the AI airframes' drag, over their templates'
};

struct HudLevelTexts {
    std::string title;
    std::string subtitle;
};

struct LevelData {
    std::string file;  // relative to the content folder
    std::string name;
    LandscapeData landscape;
    RunwayData runway;
    eng::Vec3 establishingEye, establishingLookAt;
    std::vector<ParkedPlane> parkedPlanes;
    eng::Vec3 planeSpawn;
    float planeHeading = 0.0f;
    eng::Vec3 pilotSpawn;
    eng::Vec2 pilotBoundMin, pilotBoundMax;  // x/z, relative to the pilot spawn
    CourseData course;
    BoundaryData boundary;
    AiData ai;
    HudLevelTexts hud;
};

// A gameplay scene: its levels (GameManager's gameLevels, in order) and its music.
struct GameplaySceneData {
    std::string file;
    std::string name;
    std::vector<std::string> levels;  // level files
    std::string music;
};

struct BuildEntry {
    std::string name;
    std::string kind;   // "start", "splash", "menu", "gameplay", "adstest" (each with a scene file) or "demo"
    std::string scene;  // the scene file
};

// The start scene (scenes/start.json): the consent panel, the loading panel
// and the no-network panel, with their texts.
struct StartSceneData {
    std::string file;
    eng::Color background;
    std::string consentTitle, consentText, accept, decline;
    std::string loadingTitle, loadingHint;
    std::string noNetworkTitle, noNetworkText;
};

// The developer screen of ad requests: one button per AdsTest operation, by
// the operation's name.
struct AdsTestSceneData {
    std::string file;
    eng::Color background;
    std::string title;
    std::vector<std::pair<std::string, std::string>> buttons;  // operation, label
};

// Where a level button leads: the scene (by build-list name) and the level index in it.
struct LevelSelectionRecord {
    std::string scene;
    int level = 0;
};

// What every player's plane carries besides its look (planes/parts.json):
// the propeller's spin, the nitro wind, the flight cameras the camera button
// cycles through, and the crash: the explosion preset and the wreck's pieces.
// A wreck piece is a region of the plane: every triangle of the plane's model
// whose centre lies in its box (or, outside every box, is nearest its centre)
// flies off with it, in the model's own shapes and colours.
struct WreckPiece {
    std::string name;
    eng::Vec3 size;
    eng::Vec3 at;          // the region's centre on the plane
    float mass = 0.2f;
};

struct FlightCameraData {
    std::string name;
    eng::Vec3 offset;      // behind and above the plane, in its own frame
    float fieldOfView = 60.0f;
};

struct PlanePartsData {
    float propellerSpeed = 1500.0f;  // degrees per second
    float propellerBlurAlpha = 0.3f;
    std::string nitroWind;           // particle preset of the nitro's wind
    std::vector<FlightCameraData> cameras;  // after the follow camera, in cycling order
    std::string explosion;           // particle preset left burning at a crash
    float wreckForce = 10.0f;
    float wreckRadius = 10.0f;
    std::vector<WreckPiece> wreckPieces;
};

struct TutorialPageText {
    std::string text;
    bool nextButton = false;  // the page waits for NEXT
    int pointAt = 0;  // 0 none, 1 the walk joystick, 2 the enter button, 3 the throttle
};

// How a ghost plane is drawn (planes/ghost.json): the look's model under one
// translucent tint, its alpha the ghost's opacity.
struct GhostLookData {
    eng::Color tint{0.75f, 0.9f, 1.0f, 0.38f};
    bool unlit = false;
};

}  // namespace content
