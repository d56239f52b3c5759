/*
 * Reads the game's data folder into one ContentLibrary and checks it on the way. The helper
 * functions each turn one document into a plain data struct, naming the node at fault when a value
 * is wrong, and load calls them in turn and stores the results in the library. Later steps look
 * names up in what earlier steps stored, so a plane, particle preset, controller or scene
 * mentioned in one file is checked against the file that defines it. Problems end the load as a
 * DataError, so a caller gets either a whole library or none.
 */
#include "content/ContentLibrary.h"

#include <algorithm>
#include <set>

#include "content/GhostLookReader.h"
#include "content/LandscapeReader.h"
#include "content/PlaneDataReader.h"
#include "content/common/SceneEnvironment.h"
#include "content/demo/DemoScene.h"
#include "content/menu/MenuDataReader.h"
#include "content/sounds/GameSounds.h"
#include "engine/data/DataFolder.h"
#include "engine/data/DataDocument.h"
#include "engine/input/InputActions.h"
#include "flight/PlaneInputs.h"

namespace content {

namespace {

using eng::DataDocument;
using eng::DataError;
using eng::DataErrorKind;
using eng::DataNode;

constexpr double kWorld = 100000.0;  // no position or size in a level lies further out

// Takes the path twice: joined to the folder to open the file, and as written in the data so that
// messages can show the short form.
DataDocument loadFile(const std::filesystem::path& folder, const std::string& relative) {
    return DataDocument::load(folder / relative, relative);
}

// Both forms hand over to SceneEnvironment, so planes, course lines and screen backgrounds accept
// the same notation for a colour as the scene environment does.
eng::Color color(const DataNode& n) { return SceneEnvironment::readColor(n); }
eng::Color color(const DataNode& o, std::string_view key) { return color(o.at(key)); }

// Asks for exactly two numbers, which is why v[0] and v[1] can be read without a size check.
eng::Vec2 vec2(const DataNode& n) {
    const std::vector<float> v = n.asNumbers(2, 2, -kWorld, kWorld);
    return {v[0], v[1]};
}

eng::Vec3 position(const DataNode& o, std::string_view key) {
    const DataNode n = o.at(key);
    const std::vector<float> v = n.asNumbers(3, 3, -kWorld, kWorld);
    return {v[0], v[1], v[2]};
}

// minPoints sets how short the list may be: 2 for a route that needs a start and an end, 1 for
// check points, 0 where the caller makes its own test of the length.
std::vector<eng::Vec3> path(const DataNode& o, std::string_view key, std::size_t minPoints) {
    std::vector<eng::Vec3> out;
    for (const DataNode& p : o.list(key, minPoints)) {
        const std::vector<float> v = p.asNumbers(3, 3, -kWorld, kWorld);
        out.emplace_back(v[0], v[1], v[2]);
    }
    return out;
}

// Maps a word in the data to the value paired with it in options. The comparison is exact,
// including upper and lower case. The closing fail must not return, as no value follows it.
template <class E>
E choice(const DataNode& o, std::string_view key, std::initializer_list<std::pair<const char*, E>> options) {
    const DataNode n = o.at(key);
    const std::string value = n.asText();
    // Collects the words already ruled out, so by the time the loop runs out it holds the full
    // list for the message. For wings set to "top" that gives: 'top' is not one of low, mid, high,
    // biplane.
    std::string known;
    for (const auto& [word, e] : options) {
        if (value == word) return e;
        known += (known.empty() ? "" : ", ") + std::string(word);
    }
    n.fail(DataErrorKind::Invalid, "'" + value + "' is not one of " + known);
}

// ---- planes ----

const std::vector<std::string>& tuningFields() {
    // Serves as the list of permitted tuning keys for planes and for a level's AI block. It is
    // built once, on the first call, and shared afterwards.
    static const std::vector<std::string> fields = {
        "m_MaxEnginePower", "m_Lift",           "m_ZeroLiftSpeed",    "m_RollEffect",     "m_PitchEffect",
        "m_YawEffect",      "m_BankedTurnEffect", "m_AerodynamicEffect", "m_AutoTurnPitch", "m_AutoRollLevel",
        "m_AutoPitchLevel", "m_AirBrakesEffect", "m_ThrottleChangeSpeed", "m_DragIncreaseFactor"};
    return fields;
}

// Returns just the fields that the data sets. A field that is left out gets no entry in the map,
// so whoever applies the tuning can tell "not given" from a given 0.
std::map<std::string, float> readTuning(const DataNode& tuning) {
    if (!tuning.json().is_object()) tuning.fail(DataErrorKind::WrongType, "expected an object of flight model fields");
    std::map<std::string, float> out;
    for (const auto& [key, value] : tuning.json().items()) {
        const auto& fields = tuningFields();
        // Fetched through the node rather than from the loop's value, so that a failure reports
        // the place of this key in the file.
        const DataNode field = tuning.at(key);
        if (std::find(fields.begin(), fields.end(), key) == fields.end())
            field.fail(DataErrorKind::UnknownKey, "unknown key '" + key + "' (expected a flight model field such as m_MaxEnginePower)");
        out[key] = static_cast<float>(field.asNumber(0.0, 10000.0));
    }
    return out;
}

// Reads one plane for the garage file and the AI file alike, so both have the same format.
PlaneData readPlane(const DataNode& p) {
    // The PlaneDataReader keys are read further down by that class, but they have to be listed
    // here too or they would be refused as unknown.
    p.expectObject({"name", "body", "trim", "accent", "wings", "wheelSpats", "bubbleCanopy", "physics", "tuning",
                    PlaneDataReader::kShape, PlaneDataReader::kPrice, PlaneDataReader::kAdsToUnlock, PlaneDataReader::kBars,
                    PlaneDataReader::kControls});
    PlaneData out;
    out.look.name = p.text("name");
    // An empty text gets past the read above, so it is refused here. The name is the key by which
    // parked planes and AI templates find a plane.
    if (out.look.name.empty()) p.at("name").fail(DataErrorKind::Invalid, "a plane needs a name");
    out.look.body = color(p, "body");
    out.look.trim = color(p, "trim");
    out.look.accent = color(p, "accent");
    out.look.wings = choice<game::WingLayout>(
        p, "wings", {{"low", game::WingLayout::Low}, {"mid", game::WingLayout::Mid}, {"high", game::WingLayout::High},
                   {"biplane", game::WingLayout::Biplane}});
    out.look.wheelSpats = p.flag("wheelSpats", false);
    out.look.bubbleCanopy = p.flag("bubbleCanopy", true);
    const DataNode physics = p.at("physics");
    physics.expectObject({"mass", "drag", "angularDrag"});
    // The lower limit keeps the mass above zero, while both drag values may be exactly 0.
    out.mass = physics.number("mass", 0.01, 1000.0);
    out.drag = physics.number("drag", 0.0, 10.0);
    out.angularDrag = physics.number("angularDrag", 0.0, 10.0);
    if (auto tuning = p.find("tuning")) out.tuning = readTuning(*tuning);
    // Fills the remaining fields of the same struct, so the basic look and physics are already set
    // when it runs.
    PlaneDataReader::read(p, out);
    return out;
}

// Demands at least one plane and a different name for each. The name lookups in garagePlane and in
// the AI plane map rely on that.
std::vector<PlaneData> readPlanes(const DataDocument& doc) {
    const DataNode root = doc.root();
    root.expectObject({"planes"});
    std::vector<PlaneData> out;
    std::set<std::string> names;
    for (const DataNode& p : root.list("planes", 1)) {
        out.push_back(readPlane(p));
        // insert reports false in second when the name is already in the set. The plane was pushed
        // just before, but the failure discards the whole vector.
        if (!names.insert(out.back().look.name).second)
            p.at("name").fail(DataErrorKind::Invalid, "the name '" + out.back().look.name + "' is used twice");
    }
    return out;
}

// ---- levels ----

LevelData readLevel(const std::filesystem::path& folder, const DataDocument& doc, const std::map<std::string, PlaneData>& aiPlanes,
                    const std::vector<PlaneData>& garage) {
    // The AI planes and the garage passed in must already be complete, because the level's
    // references to them are checked while it is read. The landing dust is the exception: no
    // particle presets are passed in, so load checks it afterwards.
    const DataNode root = doc.root();
    root.expectObject({"name", "landscape", "runway", "establishingView", "parkedPlanes", "spawns", "pilotBound", "course",
                       "boundary", "ai", "hud"});
    LevelData l;
    l.file = doc.file();
    l.name = root.text("name");

    l.landscape = LandscapeReader(folder).read(root.at("landscape"));

    const DataNode runway = root.at("runway");
    runway.expectObject({"halfWidth", "startZ", "endZ"});
    l.runway.halfWidth = runway.number("halfWidth", 1.0, 1000.0);
    l.runway.startZ = runway.number("startZ", -kWorld, kWorld);
    l.runway.endZ = runway.number("endZ", -kWorld, kWorld);

    const DataNode view = root.at("establishingView");
    view.expectObject({"eye", "lookAt"});
    l.establishingEye = position(view, "eye");
    l.establishingLookAt = position(view, "lookAt");

    // A level may leave this list out and then has no parked planes.
    for (const DataNode& p : root.optionalList("parkedPlanes")) {
        p.expectObject({"plane", "at", "heading"});
        ParkedPlane parked{p.text("plane"), position(p, "at"), p.number("heading", -360.0, 360.0)};
        // Parked planes are looked up in the garage and not among the AI planes, by exact name.
        const bool known = std::any_of(garage.begin(), garage.end(), [&](const PlaneData& g) { return g.look.name == parked.plane; });
        if (!known) p.at("plane").fail(DataErrorKind::Invalid, "no garage plane '" + parked.plane + "' (planes/garage.json)");
        l.parkedPlanes.push_back(parked);
    }

    const DataNode spawns = root.at("spawns");
    spawns.expectObject({"plane", "planeHeading", "pilot"});
    l.planeSpawn = position(spawns, "plane");
    l.planeHeading = spawns.number("planeHeading", -360.0, 360.0, 0.0f);
    // Has to be read before pilotBound, whose corners are stored as offsets from this point.
    l.pilotSpawn = position(spawns, "pilot");
    const DataNode bound = root.at("pilotBound");
    bound.expectObject({"min", "max"});
    // Written in world x/z; kept relative to the pilot's spawn, as the bound template wants it.
    l.pilotBoundMin = vec2(bound.at("min")) - eng::Vec2(l.pilotSpawn.x, l.pilotSpawn.z);
    // The second component of the Vec2 carries world z, not y. With the pilot spawned at x 100 and
    // z -50, a written max of [130, -20] is stored as (30, 30).
    l.pilotBoundMax = vec2(bound.at("max")) - eng::Vec2(l.pilotSpawn.x, l.pilotSpawn.z);

    const DataNode course = root.at("course");
    course.expectObject({"TotalCheckPoints", "start", "checkPoints", "finish", "ringRadius", "ringTube", "courseLine", "flyThrough",
                         "landing"});
    CourseData& c = l.course;
    // The number of check points is given twice in the data, here and by the length of the list.
    // The two must agree: a total of 5 with four points listed fails with "is 5 but the course has
    // 4 check points".
    c.totalCheckPoints = course.integer("TotalCheckPoints", 1, 1000);
    c.start = position(course, "start");
    c.checkPoints = path(course, "checkPoints", 1);
    if (static_cast<int>(c.checkPoints.size()) != c.totalCheckPoints)
        course.at("TotalCheckPoints")
            .fail(DataErrorKind::Invalid, "is " + std::to_string(c.totalCheckPoints) + " but the course has " +
                                              std::to_string(c.checkPoints.size()) + " check points");
    c.finish = position(course, "finish");
    c.ringRadius = course.number("ringRadius", 1.0, 1000.0);
    c.ringTube = course.number("ringTube", 0.05, 100.0);
    const DataNode line = course.at("courseLine");
    line.expectObject({"width", "color", "scrollPerFrame"});
    c.lineWidth = line.number("width", 0.01, 100.0);
    // The scroll may have either sign, which sets the direction, and falls back to -0.02 when left
    // out.
    c.lineScroll = line.number("scrollPerFrame", -10.0, 10.0, -0.02f);
    c.lineColor = color(line, "color");
    const DataNode fly = course.at("flyThrough");
    fly.expectObject({"path", "speed"});
    c.flyThrough = path(fly, "path", 2);
    c.flyThroughSpeed = fly.number("speed", 0.1, 10000.0);
    // The landing is optional, and c.landing stays unset without it, so users of the course must
    // test it first. When the block is present, its values are collected in ld and moved over once
    // all of them have been read.
    if (auto landing = course.find("landing")) {
        landing->expectObject({"path", "speed", "approachCamera", "rolloutCamera", "dust"});
        LandingData ld;
        ld.path = path(*landing, "path", 2);
        ld.speed = landing->number("speed", 0.1, 10000.0);
        ld.approachCameraOffset = position(*landing, "approachCamera");
        ld.rolloutCamera = position(*landing, "rolloutCamera");
        ld.dust = landing->text("dust");
        c.landing = std::move(ld);
    }

    const DataNode boundary = root.at("boundary");
    boundary.expectObject({"min", "max", "thickness", "look"});
    l.boundary.min = position(boundary, "min");
    l.boundary.max = position(boundary, "max");
    l.boundary.thickness = boundary.number("thickness", 0.1, 10000.0);
    // The comparison is strict on all three axes, so a flat box fails as well as an inverted one:
    // min y 0 with max y 0 is refused.
    if (!(l.boundary.min.x < l.boundary.max.x && l.boundary.min.y < l.boundary.max.y && l.boundary.min.z < l.boundary.max.z))
        boundary.at("max").fail(DataErrorKind::OutOfRange, "every coordinate of max must lie above min");
    if (auto look = boundary.find("look")) l.boundary.look = LandscapeReader::readBoundaryLook(*look);

    const DataNode ai = root.at("ai");
    ai.expectObject({"count", "templates", "spawns", "tuning", "drag"});
    l.ai.count = ai.integer("count", 0, 64);
    // The count is both the least and the greatest length here, so a count of 2 needs exactly two
    // names, and a count of 0 an empty list. The same template may appear more than once. The
    // range on count rules out negatives, so the cast cannot wrap.
    const auto templates = ai.list("templates", static_cast<std::size_t>(l.ai.count), static_cast<std::size_t>(l.ai.count));
    for (const DataNode& name : templates) {
        l.ai.templates.push_back(name.asText());
        if (!aiPlanes.count(l.ai.templates.back()))
            name.fail(DataErrorKind::Invalid, "no AI plane template '" + l.ai.templates.back() + "' (planes/ai.json)");
    }
    // Accepts any length at first, since the test below gives a message that mentions the AI
    // count.
    l.ai.spawns = path(ai, "spawns", 0);
    if (auto tuning = ai.find("tuning")) l.ai.tuning = readTuning(*tuning);
    // Without this key the drag keeps the value that the struct starts with.
    if (ai.has("drag")) l.ai.drag = ai.number("drag", 0.0, 10.0);
    // Spare spawn points are fine, too few are not: with a count of 3, two points fail and five
    // pass.
    if (l.ai.spawns.size() < static_cast<std::size_t>(l.ai.count))
        ai.at("spawns").fail(DataErrorKind::OutOfRange, "needs a spawn point for each of the " + std::to_string(l.ai.count) + " AI planes");

    const DataNode hud = root.at("hud");
    hud.expectObject({"title", "subtitle"});
    l.hud.title = hud.text("title");
    l.hud.subtitle = hud.text("subtitle");
    return l;
}

// Needs the particle presets loaded beforehand, as nitroWind and the crash explosion refer to them
// by name.
PlanePartsData readPlaneParts(const DataDocument& doc, const std::map<std::string, eng::ParticleSettings>& particles) {
    const DataNode root = doc.root();
    root.expectObject({"propeller", "nitroWind", "cameras", "crash"});
    PlanePartsData out;
    // Reads a preset name and hands it back only if such a preset exists, so the names stored in
    // the result can be looked up later without a further check.
    const auto preset = [&](const DataNode& o, std::string_view key) {
        std::string name = o.text(key);
        if (!particles.count(name)) o.at(key).fail(DataErrorKind::Invalid, "no particle preset '" + name + "' (effects/particles.json)");
        return name;
    };
    const DataNode prop = root.at("propeller");
    prop.expectObject({"speed", "blurAlpha"});
    out.propellerSpeed = prop.number("speed", 0.0, 100000.0);
    out.propellerBlurAlpha = prop.number("blurAlpha", 0.0, 1.0);
    out.nitroWind = preset(root, "nitroWind");
    for (const DataNode& c : root.list("cameras", 0, 8)) {
        c.expectObject({"name", "offset", "fieldOfView"});
        out.cameras.push_back({c.text("name"), position(c, "offset"), c.number("fieldOfView", 10.0, 150.0)});
    }
    const DataNode crash = root.at("crash");
    crash.expectObject({"explosion", "force", "radius", "pieces"});
    out.explosion = preset(crash, "explosion");
    out.wreckForce = crash.number("force", 0.0, 100000.0);
    out.wreckRadius = crash.number("radius", 0.0, 100000.0);
    for (const DataNode& p : crash.list("pieces", 0, 64)) {
        p.expectObject({"name", "size", "at", "mass"});
        WreckPiece piece{p.text("name"), position(p, "size"), position(p, "at"), p.number("mass", 0.001, 1000.0)};
        // position is made for coordinates and lets zero and negative numbers through, so a size
        // needs this extra test. A piece of [1, 0, 2] fails because of its middle edge.
        if (piece.size.x <= 0.0f || piece.size.y <= 0.0f || piece.size.z <= 0.0f)
            p.at("size").fail(DataErrorKind::OutOfRange, "every edge of a piece must be above 0");
        out.wreckPieces.push_back(std::move(piece));
    }
    return out;
}

// Keeps the levels as file names only; load reads the files themselves. Their order matters, since
// level selection records refer to a level by its index in this list.
GameplaySceneData readScene(const DataDocument& doc) {
    const DataNode root = doc.root();
    root.expectObject({"name", "gameLevels", "music"});
    GameplaySceneData s;
    s.file = doc.file();
    s.name = root.text("name");
    for (const DataNode& l : root.list("gameLevels", 1)) s.levels.push_back(l.asText());
    s.music = root.text("music");
    return s;
}

// ---- the screens around the run ----

StartSceneData readStartScene(const DataDocument& doc) {
    const DataNode root = doc.root();
    root.expectObject({"background", "consent", "loading", "noNetwork"});
    StartSceneData s;
    s.file = doc.file();
    s.background = color(root, "background");
    const DataNode consent = root.at("consent");
    consent.expectObject({"title", "text", "accept", "decline"});
    s.consentTitle = consent.text("title");
    s.consentText = consent.text("text");
    s.accept = consent.text("accept");
    s.decline = consent.text("decline");
    const DataNode loading = root.at("loading");
    loading.expectObject({"title", "hint"});
    s.loadingTitle = loading.text("title");
    // The hint may be left out, unlike the title.
    s.loadingHint = loading.text("hint", "");
    const DataNode offline = root.at("noNetwork");
    offline.expectObject({"title", "text"});
    s.noNetworkTitle = offline.text("title");
    s.noNetworkText = offline.text("text");
    return s;
}

AdsTestSceneData readAdsTestScene(const DataDocument& doc) {
    const DataNode root = doc.root();
    root.expectObject({"background", "title", "buttons"});
    AdsTestSceneData s;
    s.file = doc.file();
    s.background = color(root, "background");
    s.title = root.text("title");
    const DataNode buttons = root.at("buttons");
    // The object test is made by hand because the permitted keys come from adsTestOperations and
    // are compared below.
    if (!buttons.json().is_object()) buttons.fail(DataErrorKind::WrongType, "expected an object of button labels by operation");
    const auto& known = ContentLibrary::adsTestOperations();
    // Walks the known operations and not the file, so the buttons come out in the fixed order of
    // that list: a file with HideBanner before ShowBanner still yields ShowBanner first. An
    // operation without a label gets no button.
    for (const std::string& op : known)
        if (buttons.has(op)) s.buttons.emplace_back(op, buttons.text(op));
    // A second pass from the other side, since the loop above would silently pass over a misspelt
    // operation.
    for (const auto& [key, value] : buttons.json().items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            buttons.at(key).fail(DataErrorKind::UnknownKey, "unknown key '" + key + "' (not an AdsTest operation)");
    return s;
}

services::AdsSettings readAdsSettings(const DataDocument& doc) {
    std::string error;
    auto settings = services::AdsSettings::fromJson(doc.root().json(), error);
    // The message names the field and the form it needs, never the value.
    if (!settings) doc.root().fail(DataErrorKind::Invalid, error);
    return *settings;
}

}  // namespace

// Gives both the accepted button keys and the order in which the ads test screen's buttons are
// stored, so moving an entry moves its button.
const std::vector<std::string>& ContentLibrary::adsTestOperations() {
    static const std::vector<std::string> list = {"ShowInterstitial", "ShowRewarded", "ShowBanner", "HideBanner",
                                                  "DestroyAdmobAdaptive", "DestroyAplovinBanner", "ShowMREC", "HideMREC"};
    return list;
}

// Each name is a file in the animation folder without its ending, so "pilot" stands for
// pilot.json. Further controllers are allowed. The tutorial check in load relies on "tutorial"
// being in this list.
const std::vector<std::string>& ContentLibrary::requiredControllers() {
    static const std::vector<std::string> list = {"pilot", "boarding", "stairs", "check-point-banner", "tutorial", "victory-fly-on"};
    return list;
}

// These presets must exist under exactly these names. The particles file may define more, for
// example for a level's landing dust.
const std::vector<std::string>& ContentLibrary::requiredParticles() {
    static const std::vector<std::string> list = {"exhaust", "touchdown-dust", "explosion", "nitro-wind"};
    return list;
}

// Works in both directions: load refuses a HUD text file that lacks one of these keys and also one
// that has a key not listed here. A new text therefore has to be added here and in the data
// together.
const std::vector<std::string>& ContentLibrary::requiredHudTexts() {
    static const std::vector<std::string> list = {
        "tapToContinue", "checkPoint",   "boundaryWarning", "paused",     "resume",      "enterPlane", "victoryTitle",
        "wonTitle",      "tryPlane",     "doubleCoins",     "adTag",      "failedTitle", "failedMessage", "nitroTitle",
        "nitroMessage",  "watchAd",      "noThanks",        "throttle",   "brake",       "brakeKey",   "next",
        "speed",         "altitude",     "bank",            "pause",      "restart",     "menu",       "retry",
        "nitro",         "nitroAd",      "camera",
        // the race read-outs, the key hints and the win panel's next level
        "ring", "ringFinish", "place", "placeOf", "time", "finish", "resultPlace", "resultTime", "altitudeUnit",
        "yourPlane", "tapKey", "enterKey", "pauseKey", "nitroKey", "cameraKey", "nextLevel", "tryPlaneTitle",
        "tryPlaneTap", "tryPlaneWatch", "tryPlaneClose"};
    return list;
}

// Returns null for an unknown name. The pointer leads into the library's own vector, so it must
// not be used after the library is gone. Names are unique in the garage, so the first match is the
// only one.
const PlaneData* ContentLibrary::garagePlane(const std::string& name) const {
    for (const PlaneData& p : garage_)
        if (p.look.name == name) return &p;
    return nullptr;
}

// The order of the steps is binding. Controllers come before the tutorial and the menus, particles
// before the plane parts, both plane files before the build list that pulls in the levels, and the
// build list before the level selection. Moving a step ahead of what it looks up would make valid
// data fail.
std::shared_ptr<const ContentLibrary> ContentLibrary::load(const std::filesystem::path& folder) {
    auto lib = std::make_shared<ContentLibrary>();
    lib->folder_ = folder;

    // Animator controllers: every file of the folder, by its name without ".json".
    std::error_code ec;
    std::vector<std::filesystem::path> animFiles;
    // With ec given, a folder that cannot be opened yields an empty range instead of an exception,
    // so the loop does nothing and the test after it reports the reason.
    for (const auto& entry : std::filesystem::directory_iterator(folder / kAnimationFolder, ec))
        if (entry.path().extension() == ".json") animFiles.push_back(entry.path());
    if (ec) throw DataError(DataErrorKind::Unreadable, kAnimationFolder, "/", "cannot list the folder (" + ec.message() + ")");
    // The order of a directory listing is unspecified. Sorting means that with several broken
    // files the same one is reported first on each machine.
    std::sort(animFiles.begin(), animFiles.end());
    for (const auto& path : animFiles) {
        const std::string shown = std::string(kAnimationFolder) + "/" + path.filename().string();
        try {
            lib->controllers_[path.stem().string()] = eng::AnimatorController::fromFile(path, shown);
        } catch (const eng::AnimatorControllerError& e) {
            // The reader's message names the file and the place already; keep what follows them.
            std::string problem = e.what();
            const std::string lead = e.place() + ": ";
            // Cuts the message after the last "place: ", as the DataError carries the file and
            // place separately. With the place /layers/0, a message ending in "/layers/0: no
            // states" becomes "no states". An empty place is excluded because the lead would then
            // be a bare ": " and could cut the text at the wrong colon.
            if (const auto at = problem.rfind(lead); !e.place().empty() && at != std::string::npos) problem = problem.substr(at + lead.size());
            throw DataError(DataErrorKind::Invalid, shown, e.place(), problem);
        }
    }
    for (const std::string& name : requiredControllers())
        if (!lib->controllers_.count(name))
            throw DataError(DataErrorKind::MissingField, std::string(kAnimationFolder) + "/" + name + ".json", "/",
                            "the game needs this animator controller");

    // The input action map and what the flight controls bind from it.
    try {
        // A trial read: neither the asset nor the actions found in it are kept. It makes a broken
        // input map stop the load here, with the error turned into a DataError like the others.
        const eng::InputActionAsset asset =
            eng::InputActionAsset::fromFile(folder / flight::PlaneInputs::kFile, flight::PlaneInputs::kFile, nullptr);
        asset.findAction("Plane/Direction");
        asset.findAction("Plane/Touch");
    } catch (const eng::InputActionError& e) {
        // The reader's message names the file (and, for broken text, the line); keep what follows.
        std::string problem = e.what(), place = "/";
        const std::string lead = std::string(flight::PlaneInputs::kFile) + ": ";
        if (const auto at = problem.rfind(lead); at != std::string::npos) problem = problem.substr(at + lead.size());
        if (const auto colon = problem.find(": "); problem.rfind("line ", 0) == 0 && colon != std::string::npos) {
            place = problem.substr(0, colon);
            problem = problem.substr(colon + 2);
        }
        throw DataError(DataErrorKind::Invalid, flight::PlaneInputs::kFile, place, problem);
    }

    {
        const DataDocument doc = loadFile(folder, kParticlesFile);
        const DataNode root = doc.root();
        root.expectObject({"presets"});
        const DataNode presets = root.at("presets");
        if (!presets.json().is_object()) presets.fail(DataErrorKind::WrongType, "expected an object of presets by name");
        // The name comes from the loop but the node from presets.at, so that errors inside a
        // preset carry its place in the file.
        for (const auto& [name, value] : presets.json().items()) lib->particles_[name] = SceneEnvironment::readParticles(presets.at(name));
        for (const std::string& name : requiredParticles())
            if (!lib->particles_.count(name)) presets.fail(DataErrorKind::MissingField, "missing the preset '" + name + "'");
    }

    lib->garage_ = readPlanes(loadFile(folder, kGarageFile));
    lib->planeParts_ = readPlaneParts(loadFile(folder, kPlanePartsFile), lib->particles_);
    lib->ghostLook_ = GhostLookReader::read(loadFile(folder, kGhostLookFile));
    for (PlaneData& p : readPlanes(loadFile(folder, kAiPlanesFile))) {
        // Copied before the move below. Taking the key from p in the same call could read a name
        // that has already been moved away.
        const std::string name = p.look.name;
        lib->aiPlanes_.emplace(name, std::move(p));
    }

    {
        const DataDocument doc = loadFile(folder, kHudTextsFile);
        const DataNode root = doc.root();
        // The views point into the function's static strings, which outlive this block.
        std::vector<std::string_view> allowed(requiredHudTexts().begin(), requiredHudTexts().end());
        if (!root.json().is_object()) root.fail(DataErrorKind::WrongType, "expected an object of texts by key");
        for (const auto& [key, value] : root.json().items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                root.at(key).fail(DataErrorKind::UnknownKey, "unknown key '" + key + "' (not a text the HUD shows)");
            lib->hudTexts_[key] = root.at(key).asText();
        }
        for (const std::string& key : requiredHudTexts())
            if (!lib->hudTexts_.count(key)) root.fail(DataErrorKind::MissingField, "missing field '" + key + "'");
    }
    lib->raceHud_ = readRaceHud(loadFile(folder, kRaceHudFile).root());
    {
        const DataDocument doc = loadFile(folder, kTutorialTextsFile);
        const DataNode root = doc.root();
        root.expectObject({"pages"});
        const auto pages = root.list("pages", 1, 64);
        for (const DataNode& p : pages) {
            p.expectObject({"text", "nextButton", "pointAt"});
            TutorialPageText page;
            page.text = p.text("text");
            page.nextButton = p.flag("nextButton", false);
            // Stored as a plain number, so the code that shows the page must use the same
            // numbering: throttle, for instance, becomes 3.
            page.pointAt = choice<int>(p, "pointAt", {{"none", 0}, {"walkJoystick", 1}, {"enterButton", 2}, {"throttle", 3}});
            lib->tutorialPages_.push_back(std::move(page));
        }
        // The tutorial controller needs a state per page.
        const auto& tutorial = *lib->controllers_.at("tutorial");
        // Three pages need the states "Page 0", "Page 1" and "Page 2" in the first layer, as a
        // negative index means that there is no such state. Testing for empty layers first keeps
        // layers[0] from being read when there are none. Surplus states are not reported.
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (tutorial.layers.empty() || tutorial.layers[0].stateIndex("Page " + std::to_string(i)) < 0)
                pages[i].fail(DataErrorKind::Invalid, "anim/tutorial.json has no state 'Page " + std::to_string(i) + "' for this page");
    }

    {
        const DataDocument doc = loadFile(folder, kBuildListFile);
        const DataNode root = doc.root();
        root.expectObject({"scenes"});
        // Scene names must be unique because splash screens and level selection records find their
        // scene by name.
        std::set<std::string> seen;
        for (const DataNode& e : root.list("scenes", 1)) {
            e.expectObject({"name", "kind", "scene"});
            BuildEntry entry{e.text("name"),
                             choice<std::string>(e, "kind",
                                                 {{"start", "start"}, {"splash", "splash"}, {"menu", "menu"},
                                                  {"gameplay", "gameplay"}, {"demo", "demo"}, {"adstest", "adstest"}}),
                             ""};
            if (!seen.insert(entry.name).second) e.at("name").fail(DataErrorKind::Invalid, "the scene name '" + entry.name + "' is used twice");
            if (entry.kind == "gameplay") {
                entry.scene = e.text("scene");
                // Scenes are kept by file, so two entries may share one scene file and it is read
                // only once. The levels below are shared between scenes in the same way.
                if (!lib->scenes_.count(entry.scene)) {
                    GameplaySceneData scene = readScene(loadFile(folder, entry.scene));
                    for (const std::string& levelFile : scene.levels)
                        if (!lib->levels_.count(levelFile))
                            lib->levels_.emplace(levelFile, readLevel(folder, loadFile(folder, levelFile), lib->aiPlanes_, lib->garage_));
                    lib->scenes_.emplace(entry.scene, std::move(scene));
                }
            } else if (entry.kind == "demo") {
                // The demo is the one kind without a scene file, so a "scene" key is refused here
                // instead of being ignored.
                if (e.has("scene")) e.at("scene").fail(DataErrorKind::UnknownKey, "the demo scene has no scene file");
                // Called for its checks alone; nothing from the demo is stored in the library.
                checkDemoScene(eng::DataFolder(folder));
            } else {
                // The remaining kinds each have their own map, again filled only on the first
                // mention of a file.
                entry.scene = e.text("scene");
                if (entry.kind == "start" && !lib->startScenes_.count(entry.scene))
                    lib->startScenes_.emplace(entry.scene, readStartScene(loadFile(folder, entry.scene)));
                if (entry.kind == "splash" && !lib->splashScenes_.count(entry.scene))
                    lib->splashScenes_.emplace(entry.scene, MenuDataReader::readSplash(loadFile(folder, entry.scene)));
                if (entry.kind == "menu" && !lib->menuScenes_.count(entry.scene)) {
                    const eng::ClipLibrary sounds = GameSounds::library();
                    // The menu reader gets functions instead of the library: one to load further
                    // files, two to ask whether a controller or a sound clip exists. They hold
                    // sounds by reference and so must not be kept beyond this block.
                    lib->menuScenes_.emplace(
                        entry.scene, MenuDataReader::readMenu(
                                         loadFile(folder, entry.scene), [&](const std::string& f) { return loadFile(folder, f); },
                                         [&](const std::string& c) { return lib->controllers_.count(c) > 0; },
                                         [&](const std::string& c) { return sounds.has(c); }));
                }
                if (entry.kind == "adstest" && !lib->adsTestScenes_.count(entry.scene))
                    lib->adsTestScenes_.emplace(entry.scene, readAdsTestScene(loadFile(folder, entry.scene)));
            }
            lib->buildList_.push_back(std::move(entry));
        }
    }
    // front() has an element to return, since the scenes list was required to hold at least one
    // entry.
    if (lib->buildList_.front().kind != "start")
        throw DataError(DataErrorKind::Invalid, kBuildListFile, "/scenes/0", "build index 0 must be the start scene (kind \"start\")");
    // Done after the whole build list has been read, because a splash screen may lead to a scene
    // listed further down.
    for (const auto& [file, splash] : lib->splashScenes_) {
        const std::string& next = splash.next;  // clang 14 cannot capture a structured binding
        if (std::none_of(lib->buildList_.begin(), lib->buildList_.end(), [&](const BuildEntry& b) { return b.name == next; }))
            throw DataError(DataErrorKind::Invalid, file, "/next", "no scene '" + next + "' in " + kBuildListFile);
    }
    lib->adsSettings_ = readAdsSettings(loadFile(folder, kAdsSettingsFile));
    // Here both the levels and the presets are at hand. Levels without a landing are passed over,
    // and the test for the landing has to come first as it guards the access to dust.
    for (const auto& [file, level] : lib->levels_)
        if (level.course.landing && !lib->particles_.count(level.course.landing->dust))
            throw DataError(DataErrorKind::Invalid, file, "/course/landing/dust",
                            "no particle preset '" + level.course.landing->dust + "' (" + kParticlesFile + ")");

    {
        const DataDocument doc = loadFile(folder, kLevelSelectionFile);
        const DataNode root = doc.root();
        root.expectObject({"levels"});
        for (const DataNode& r : root.list("levels")) {
            r.expectObject({"scene", "level"});
            LevelSelectionRecord record{r.text("scene"), r.integer("level", 0, 1000)};
            // Name and kind must both match, so a record naming a menu is reported as having no
            // gameplay scene.
            const auto entry = std::find_if(lib->buildList_.begin(), lib->buildList_.end(),
                                            [&](const BuildEntry& b) { return b.name == record.scene && b.kind == "gameplay"; });
            if (entry == lib->buildList_.end())
                r.at("scene").fail(DataErrorKind::Invalid, "no gameplay scene '" + record.scene + "' in " + kBuildListFile);
            // The level is an index from 0: a scene with 3 levels accepts 0 to 2 and refuses 3.
            // The at call finds its scene because each gameplay entry had its file stored while
            // the build list was read.
            if (record.level >= static_cast<int>(lib->scenes_.at(entry->scene).levels.size()))
                r.at("level").fail(DataErrorKind::OutOfRange, "the scene '" + record.scene + "' has " +
                                                                   std::to_string(lib->scenes_.at(entry->scene).levels.size()) + " levels");
            lib->levelSelection_.push_back(record);
        }
    }
    // Handed out as a pointer to const, so those who share the library can read it but not change
    // it.
    return lib;
}

}  // namespace content
