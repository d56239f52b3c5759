/*
 * Turns a level's landscape entry into checked data. read() accepts the landscape written in place
 * or the name of a file holding it, and both ways end in readObject(), which reads terrain, sky,
 * fog and water. The terrain's generator name decides which fields are allowed and which shape
 * reader runs. Each reader names its allowed fields first and then reads numbers within fixed
 * ranges, so later code can rely on them.
 */
#include "content/LandscapeReader.h"

#include "content/common/SceneEnvironment.h"
#include "engine/data/DataDocument.h"

namespace content {

namespace {

using eng::DataErrorKind;
using eng::DataNode;

// The limit in both directions for coordinates and for blob radii and heights.
constexpr double kWorld = 100000.0;

eng::Vec2 vec2(const DataNode& n) {
    // The first two arguments fix the least and greatest count, so the indexing below stays inside
    // the list.
    const std::vector<float> v = n.asNumbers(2, 2, -kWorld, kWorld);
    return {v[0], v[1]};
}

eng::Vec3 vec3(const DataNode& o, std::string_view key) {
    const std::vector<float> v = o.at(key).asNumbers(3, 3, -kWorld, kWorld);
    return {v[0], v[1], v[2]};
}

eng::Color color(const DataNode& o, std::string_view key) { return SceneEnvironment::readColor(o.at(key)); }

// [x, z, radius, height] rows.
std::vector<TerrainBlob> blobs(const DataNode& o, std::string_view key) {
    std::vector<TerrainBlob> out;
    // An empty list is allowed, giving a terrain without such shapes. Heights may be negative;
    // only the radius has to be positive, which the shared number range cannot express.
    for (const DataNode& b : o.list(key, 0, 256)) {
        const std::vector<float> v = b.asNumbers(4, 4, -kWorld, kWorld);
        if (v[2] <= 0.0f) b.fail(DataErrorKind::OutOfRange, "the radius (third number) must be above 0");
        out.push_back({{v[0], v[1]}, v[2], v[3]});
    }
    return out;
}

TerrainColors readColors(const DataNode& c) {
    c.expectObject({"sandHeight", "snowHeight", "rockSlope", "sand", "grassLow", "grassHigh", "rock", "snow", "variation"});
    TerrainColors out;
    out.sandHeight = c.number("sandHeight", -kWorld, kWorld);
    out.snowHeight = c.number("snowHeight", -kWorld, kWorld);
    out.rockSlope = c.number("rockSlope", 0.0, 1.0);
    out.sand = color(c, "sand");
    out.grassLow = color(c, "grassLow");
    out.grassHigh = color(c, "grassHigh");
    out.rock = color(c, "rock");
    out.snow = color(c, "snow");
    // The one field here with a fallback: a file that leaves it out gets 0.08.
    out.variation = c.number("variation", 0.0, 1.0, 0.08f);
    return out;
}

CoastShape readCoast(const DataNode& c) {
    c.expectObject({"seaDepth", "shore", "mainIsland", "islands"});
    CoastShape out;
    // Written as a negative height, so a deeper sea is a smaller number.
    out.seaDepth = c.number("seaDepth", -1000.0, -1.0);
    out.shore = c.number("shore", 1.0, 10000.0);
    out.mainIsland = c.number("mainIsland", 0.0, 10000.0);
    out.islands = blobs(c, "islands");
    return out;
}

ValleyShape readValley(const DataNode& v) {
    v.expectObject({"path", "floorHalfWidth", "wallWidth", "wallHeight", "river"});
    ValleyShape out;
    // At least two points are needed, as a single point gives the valley no direction.
    for (const DataNode& p : v.list("path", 2, 256)) out.path.push_back(vec2(p));
    out.floorHalfWidth = v.number("floorHalfWidth", 10.0, 10000.0);
    out.wallWidth = v.number("wallWidth", 10.0, 10000.0);
    out.wallHeight = v.number("wallHeight", 0.0, 5000.0);
    const DataNode river = v.at("river");
    river.expectObject({"offset", "width", "depth"});
    out.riverOffset = river.number("offset", -10000.0, 10000.0);
    out.riverWidth = river.number("width", 1.0, 1000.0);
    out.riverDepth = river.number("depth", 0.1, 100.0);
    // The absolute offset treats both sides of the path alike. An offset of -30 with width 20
    // reaches 50, which fits a floor half width of 50 but is refused for 45.
    if (std::abs(out.riverOffset) + out.riverWidth > out.floorHalfWidth)
        river.at("offset").fail(DataErrorKind::OutOfRange, "the river must run on the valley floor (offset and width within floorHalfWidth)");
    return out;
}

CanyonShape readCanyon(const DataNode& c) {
    c.expectObject({"mesas", "cliff", "duneHeight", "rimBeyond", "rimHeight"});
    CanyonShape out;
    out.mesas = blobs(c, "mesas");
    out.cliff = c.number("cliff", 1.0, 10000.0);
    out.duneHeight = c.number("duneHeight", 0.0, 100.0);
    const DataNode rim = c.at("rimBeyond");
    rim.expectObject({"min", "max"});
    out.rimMin = vec2(rim.at("min"));
    out.rimMax = vec2(rim.at("max"));
    out.rimHeight = c.number("rimHeight", 0.0, 5000.0);
    return out;
}

TerrainData readTerrain(const DataNode& t) {
    TerrainData terrain;
    const std::string generator = t.text("generator");
    // The airfield keeps its mountains and lake directly in the terrain object. The other
    // generators each have one block named like the generator, so the name itself serves as the
    // allowed key, and a coast terrain cannot carry a valley block.
    if (generator == "airfield")
        t.expectObject({"generator", "cellSize", "width", "depth", "origin", "hillHeight", "hillScale", "mountainsBeyond", "lake",
                        "trees", "colors"});
    else if (generator == "coast" || generator == "valley" || generator == "canyon")
        t.expectObject({"generator", "cellSize", "width", "depth", "origin", "hillHeight", "hillScale", "trees", "colors", generator});
    else
        t.at("generator").fail(DataErrorKind::Invalid, "'" + generator + "' is not one of airfield, coast, valley, canyon");
    terrain.generator = generator;
    terrain.cellSize = t.number("cellSize", 1.0, 1000.0);
    terrain.width = t.integer("width", 2, 2049);
    terrain.depth = t.integer("depth", 2, 2049);
    terrain.origin = vec3(t, "origin");
    terrain.hillHeight = t.number("hillHeight", 0.0, 2000.0);
    terrain.hillScale = t.number("hillScale", 1.0, 100000.0);
    terrain.trees = t.integer("trees", 0, 100000);
    // Without colours in the file, the terrain keeps the defaults of its data type.
    if (auto colors = t.find("colors")) terrain.colors = readColors(*colors);
    if (generator == "airfield") {
        const DataNode beyond = t.at("mountainsBeyond");
        beyond.expectObject({"min", "max"});
        terrain.mountainMin = vec2(beyond.at("min"));
        terrain.mountainMax = vec2(beyond.at("max"));
        const DataNode lake = t.at("lake");
        lake.expectObject({"centre", "radius", "bed"});
        terrain.lakeCentre = vec3(lake, "centre");
        terrain.lakeRadius = lake.number("radius", 1.0, 100000.0);
        terrain.lakeBed = lake.number("bed", -1000.0, 0.0);
    } else if (generator == "coast") {
        terrain.coast = readCoast(t.at("coast"));
    } else if (generator == "valley") {
        // The last branch needs no test of its own, because names outside the four were refused
        // above and only canyon is left.
        terrain.valley = readValley(t.at("valley"));
    } else {
        terrain.canyon = readCanyon(t.at("canyon"));
    }
    return terrain;
}

}  // namespace

LandscapeData LandscapeReader::read(const DataNode& landscape) const {
    // Anything that is not a string is taken as the landscape itself.
    if (!landscape.json().is_string()) return readObject(landscape);
    const std::string file = landscape.asText();
    // The test looks for two dots anywhere in the text, so a name such as "a..b.json" is refused
    // too.
    if (file.find("..") != std::string::npos || std::filesystem::path(file).is_absolute())
        landscape.fail(DataErrorKind::Invalid, "'" + file + "' must name a file inside the content folder");
    const eng::DataDocument doc = eng::DataDocument::load(folder_ / file, file);
    // The loaded file has to hold the landscape object itself; a file that only names another file
    // is not followed. The result is a value, so the document may go out of scope here.
    return readObject(doc.root());
}

BoundaryLook LandscapeReader::readBoundaryLook(const DataNode& look) {
    look.expectObject({"color", "fadeDistance", "postSpacing", "postHeight"});
    BoundaryLook out;
    out.color = color(look, "color");
    out.fadeDistance = look.number("fadeDistance", 1.0, 10000.0);
    // The lower limit also keeps the spacing above zero, which matters because the posts' count is
    // found by dividing by it.
    out.postSpacing = look.number("postSpacing", 10.0, 10000.0);
    out.postHeight = look.number("postHeight", 0.0, 1000.0);
    return out;
}

LandscapeData LandscapeReader::readObject(const DataNode& landscape) const {
    landscape.expectObject({"terrain", "sky", "fog", "water"});
    LandscapeData out;
    out.terrain = readTerrain(landscape.at("terrain"));
    out.sky = SceneEnvironment::readSky(landscape.at("sky"));
    out.fog = SceneEnvironment::readFog(landscape.at("fog"));
    const DataNode water = landscape.at("water");
    water.expectObject({"color", "level"});
    out.water.color = color(water, "color");
    out.water.level = water.number("level", -1000.0, 1000.0);
    return out;
}

}  // namespace content
