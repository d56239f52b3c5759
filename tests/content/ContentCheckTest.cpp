// Every data file the game reads, checked as the game reads it, and broken
// copies of them refused with a message naming the file and the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "content/ContentLibrary.h"
#include "content/game/TestCourseHud.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataError.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputActions.h"
#include "flight/PlaneInputs.h"
#include "shared/GameLevel.h"
#include "play/GameManager.h"
#include "tests/content/TestCourseFixture.h"
#include "tests/support/TempDir.h"

namespace content::test {
namespace {

namespace fs = std::filesystem;

// The folder of the shipped data files is loaded through ContentLibrary in two ways: as it stands,
// to check that the names in it lead somewhere and the counts agree, and as damaged temporary
// copies, to check that loading throws a DataError. Between the two, a parameterised fixture
// builds the levels of one scene and looks for the tags, buttons and planes in the built objects.
// The broken cases are rows of a table, each pairing an edit of one file's text with the error it
// must cause. The source folder itself is only read, so the tests leave no trace in it.
const fs::path kFolder = eng::DataFolder::sourceFolder();

// Walks the tree depth first, the given object included, and adds to what `tags` already holds. A
// multiset keeps duplicates, so five objects tagged "Boundary" give count 5 where a set would give
// 1. Untagged objects are skipped, but their children are still visited.
void countTags(const eng::SceneObject& o, std::multiset<std::string>& tags) {
    if (!o.tag().empty()) tags.insert(o.tag());
    for (const auto& child : o.children()) countTags(*child, tags);
}

// Follows the names from the build list to the scenes, from there to the levels, and on to the AI
// and garage planes, noting each file met in `listed`. The folders are then read from disk and
// compared with that set, so both a name without a file and a file without a name show up.
TEST(ContentCheck, EveryLevelAndTemplateTheFilesNameExistsAndAddsUp) {
    const auto library = ContentLibrary::load(kFolder);
    ASSERT_FALSE(library->buildList().empty());
    // The order of the first three entries is fixed: start, splash, main menu. The position in the
    // list is the build index, and a case further down expects a list without the start scene at
    // index 0 to be refused.
    EXPECT_EQ(library->buildList()[0].kind, "start");
    EXPECT_EQ(library->buildList()[1].kind, "splash");
    EXPECT_EQ(library->buildList()[2].name, "2 - Main Menu");

    // Paths are kept as the data files write them, relative to the content folder, such as
    // "levels/test-course.json". Naming a file twice is harmless in a set.
    std::set<std::string> listed;
    for (const BuildEntry& entry : library->buildList()) {
        if (!entry.scene.empty()) listed.insert(entry.scene);
        // Only gameplay entries have a scene with levels to follow; the other kinds are done once
        // their scene file is noted.
        if (entry.kind != "gameplay") continue;
        listed.insert(entry.scene);
        const GameplaySceneData& scene = library->scene(entry.scene);
        for (const std::string& file : scene.levels) {
            SCOPED_TRACE(file);
            listed.insert(file);
            const LevelData& level = library->level(file);
            // The total is stored beside the list of check points it counts, so the two can drift
            // apart when a ring is added or removed by hand.
            EXPECT_EQ(static_cast<int>(level.course.checkPoints.size()), level.course.totalCheckPoints);
            ASSERT_EQ(static_cast<int>(level.ai.templates.size()), level.ai.count);
            // `count` is 0 or 1 here and serves as a yes or no: is there an AI plane under this
            // name?
            for (const std::string& t : level.ai.templates) EXPECT_TRUE(library->aiPlanes().count(t)) << t;
            for (const ParkedPlane& p : level.parkedPlanes) EXPECT_NE(library->garagePlane(p.plane), nullptr) << p.plane;
        }
    }
    // No level or scene file lies unread (a typo in a list would leave one so).
    for (const char* dir : {"levels", "scenes"})
        for (const auto& f : fs::directory_iterator(kFolder / dir)) {
            // Joined with a plain "/" instead of through fs::path, whose separator differs on
            // Windows; the result has to equal the text in the lists character for character.
            const std::string relative = std::string(dir) + "/" + f.path().filename().string();
            // The demo scene is reached from no build list entry, so it is the one file excused
            // from being listed.
            if (relative != "scenes/demo.json") {
                EXPECT_TRUE(listed.count(relative)) << relative << " is in no list";
            }
        }
    for (const LevelSelectionRecord& r : library->levelSelection()) EXPECT_GE(r.level, 0);
    // The library states which controllers it needs, so the check follows that list instead of
    // keeping a second one here.
    for (const std::string& name : ContentLibrary::requiredControllers()) EXPECT_TRUE(library->controllers().count(name)) << name;

    // The actions the flight controls bind.
    const auto inputs = eng::InputActionAsset::fromFile(kFolder / flight::PlaneInputs::kFile, flight::PlaneInputs::kFile, nullptr);
    // findAction throws for an action that is not there, so not throwing is the whole test. The
    // path is the map's name, a slash and the action's name.
    EXPECT_NO_THROW(inputs.findAction("Plane/Direction"));
    EXPECT_NO_THROW(inputs.findAction("Plane/Touch"));
}

// Each level of the Test Course scene, built as the game builds it.
class LevelContent : public TestCourseFixture, public ::testing::WithParamInterface<int> {
protected:
    // The test parameter is the index of the level to build. GetParam is static and googletest
    // sets its value before it creates the fixture, so it can be called here, while the base
    // classes are still being constructed.
    LevelContent() : TestCourseFixture(false, GetParam()) {}
};

// Objects that code finds by tag or by name fail only when they are looked up, so this test looks
// them up once in the built scene. It counts the scene's own tags first and instantiates the
// course and planes afterwards, which keeps those out of the scene's counts.
TEST_P(LevelContent, CarriesEveryTagAndButtonTheGameReliesOn) {
    const GameplaySceneData& sceneData = library()->scene("scenes/test-course.json");
    // The same index picks the level's data here and its template in `gameLevels` below, so the
    // expected numbers come from the file the course was built from.
    const LevelData& level = library()->level(sceneData.levels[static_cast<std::size_t>(GetParam())]);

    std::multiset<std::string> tags;
    for (const auto& o : scene().roots()) countTags(*o, tags);
    EXPECT_EQ(tags.count("Boundary"), 5u);
    EXPECT_EQ(tags.count("MainCamera"), 1u);
    // The names are UI objects looked up one by one; the failing name is printed, and the loop
    // goes on to report the others.
    for (const char* name : {game::kTapButtonName, game::kEnterPlaneButtonName, game::kPauseButtonName, game::kResumeButtonName,
                             game::kThrottleName, game::kBrakeButtonName, game::kWalkJoystickName, game::kFlightJoystickName,
                             game::kLookAreaName, "Double Coin Button", "Try Plane Button", "Watch Ad Button", "No Thanks Button"})
        EXPECT_NE(scene().find(name), nullptr) << name;

    // The course and the planes, instantiated from the level controller's templates.
    play::GameManager& manager = gm();
    // An assertion that stops the test, because the parameter indexes `gameLevels` a few lines
    // down; with fewer entries than the scene has levels that access could run past the end.
    ASSERT_EQ(manager.gameLevels.size(), sceneData.levels.size());
    ASSERT_EQ(manager.AIPlanes.size(), static_cast<std::size_t>(level.ai.count));
    eng::SceneObject& course = scene().instantiate(*manager.gameLevels[static_cast<std::size_t>(GetParam())].gameLevel);
    // A second set, filled from the course alone, so that its check points and its single finish
    // point are not mixed with tags from the rest of the scene.
    std::multiset<std::string> courseTags;
    countTags(course, courseTags);
    EXPECT_EQ(course.tag(), "Level");
    EXPECT_EQ(courseTags.count("Check Point"), static_cast<std::size_t>(level.course.totalCheckPoints));
    EXPECT_EQ(courseTags.count("Finish Point"), 1u);
    // The number is checked twice, as tagged objects and as the component's own total: a level of
    // six rings needs six "Check Point" tags and a TotalCheckPoints of 6.
    EXPECT_EQ(course.getComponent<play::GameLevel>()->TotalCheckPoints, level.course.totalCheckPoints);
    EXPECT_EQ(scene().instantiate(*manager.AIPlanes[0]).tag(), "AIPlane");
    EXPECT_EQ(scene().instantiate(*manager.Player).tag(), "Player");
    // Planes is a static member, reached through the class and not through `manager`. Each plane
    // is instantiated because the tag and the camera child must be present on the copy that is
    // played.
    for (const auto& plane : play::GameManager::Planes) {
        eng::SceneObject& p = scene().instantiate(*plane);
        EXPECT_EQ(p.tag(), "Plane");
        EXPECT_NE(p.findChild("Follow Camera"), nullptr);
    }
}

// Each value is an index into the scene's level list, so one added here needs a level at that
// position.
INSTANTIATE_TEST_SUITE_P(TestCourseScene, LevelContent, ::testing::Values(0, 1));

// ---- broken files ----

struct Broken {
    // Printed by SCOPED_TRACE with a failure, which is how a failing row of the table is
    // recognised.
    const char* label;
    const char* file;  // relative to the content folder
    // Takes the file's whole text and returns the whole text to write in its place.
    std::function<std::string(std::string)> edit;
    // The file named here may differ from the edited one: when the scene is changed to list
    // "levels/lakeside.json", the error names that absent level file and not the scene.
    const char* message;  // the start of the error: file and place
    // Kept apart from `message` because text between the two, such as a line and column number,
    // may be left open by the case.
    const char* problem;  // contained in it
};

// Changes the first occurrence only. If `from` is absent, the expectation fails and the text comes
// back unchanged, so a case whose search text has gone out of date is reported as such and not
// only as a file wrongly accepted.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Captures copies, since the strings passed in are gone by the time the table's edit is run.
std::function<std::string(std::string)> replace(std::string from, std::string to) {
    return [from, to](std::string text) { return replaced(std::move(text), from, to); };
}

// The search resumes behind the inserted text, so a replacement that contains `from` cannot loop
// forever. With "Touch" found at 100 in its quotes and replaced by "Tap" in its quotes, five
// characters long, it goes on from 105. Unlike `replaced`, it does not report a text that is not
// found.
std::function<std::string(std::string)> replaceAll(std::string from, std::string to) {
    return [from, to](std::string text) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
        return text;
    };
}

// Ignores what the file held, for cases where the complete content is the damage.
std::function<std::string(std::string)> whole(std::string text) {
    return [text](std::string) { return text; };
}

// Binary mode keeps line endings and invalid UTF-8 bytes as they are, so apart from the edit the
// copy is identical to the source.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ContentCheck, BrokenFilesAreRefusedNamingTheFileAndThePlace) {
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    // An edit should break one thing only, so that the error found is the one meant. Raising
    // TotalCheckPoints from 6 to 7, for instance, leaves the six rings in place and makes only the
    // count wrong.
    const Broken cases[] = {
        {"missing field", "levels/test-course.json", replace("\"ringRadius\": 12, ", ""),
         "levels/test-course.json: /course: ", "missing field 'ringRadius'"},
        {"wrong type", "levels/test-course.json", replace("\"TotalCheckPoints\": 6", "\"TotalCheckPoints\": \"6\""),
         "levels/test-course.json: /course/TotalCheckPoints: ", "expected a whole number, found text"},
        {"unknown AI template", "levels/test-course.json", replace("\"Rival Teal\"]", "\"Rival Tael\"]"),
         "levels/test-course.json: /ai/templates/1: ", "no AI plane template 'Rival Tael'"},
        {"unknown key", "levels/test-course.json", replace("\"title\": \"TEST COURSE\",", "\"title\": \"TEST COURSE\", \"colour\": 1,"),
         "levels/test-course.json: /hud/colour: ", "unknown key 'colour'"},
        {"ring count not matching", "levels/test-course.json", replace("\"TotalCheckPoints\": 6", "\"TotalCheckPoints\": 7"),
         "levels/test-course.json: /course/TotalCheckPoints: ", "is 7 but the course has 6 check points"},
        {"number out of range", "levels/test-course.json", replace("\"cloudCover\": 0.42", "\"cloudCover\": 4.2"),
         "levels/test-course.json: /landscape/sky/cloudCover: ", "outside 0 .. 1"},
        {"1E400", "levels/lakeside-loop.json", replace("\"speed\": 240", "\"speed\": 1E400"),
         "levels/lakeside-loop.json: line ", "the number 1E400 is too large"},
        {"nesting 100,000 deep", "texts/hud.json", whole(nested), "texts/hud.json: line 1, column 65: ", "nest more than 64"},
        {"not JSON", "planes/garage.json", whole("{ \"planes\": [ { \"name\": \"Sparrow\", "), "planes/garage.json: line 1, column ",
         "not JSON"},
        {"invalid UTF-8", "texts/tutorial.json", replace("Boarding...", "Boarding\xff"), "texts/tutorial.json: line ", "not valid UTF-8"},
        {"plane tail of no known layout", "planes/garage.json", replace("\"tail\": \"tTail\"", "\"tail\": \"vTail\""),
         "planes/garage.json: /planes/4/shape/tail: ", "'vTail' is not one of"},
        {"two engines, which no model has", "planes/garage.json", replace("\"engines\": 3", "\"engines\": 2"),
         "planes/garage.json: /planes/3/shape/engines: ", "1 (the nose) or 3"},
        {"garage bar past full", "planes/garage.json", replace("\"topSpeed\": 1.00", "\"topSpeed\": 1.5"),
         "planes/garage.json: /planes/5/bars/topSpeed: ", "outside 0 .. 1"},
        {"negative price", "planes/garage.json", replace("\"price\": 500", "\"price\": -500"),
         "planes/garage.json: /planes/1/price: ", "outside"},
        {"unknown garage plane", "levels/test-course.json", replace("\"plane\": \"Hornet\"", "\"plane\": \"Hornit\""),
         "levels/test-course.json: /parkedPlanes/0/plane: ", "no garage plane 'Hornit'"},
        {"unknown particle preset", "levels/test-course.json", replace("\"dust\": \"touchdown-dust\"", "\"dust\": \"smoke\""),
         "levels/test-course.json: /course/landing/dust: ", "no particle preset 'smoke'"},
        {"level file not there", "scenes/test-course.json", replace("levels/lakeside-loop.json", "levels/lakeside.json"),
         "levels/lakeside.json: /: ", "cannot read the file"},
        {"unknown terrain generator", "landscapes/coast.json", replace("\"generator\": \"coast\"", "\"generator\": \"coastal\""),
         "landscapes/coast.json: /terrain/generator: ", "'coastal' is not one of airfield, coast, valley, canyon"},
        {"landscape file not there", "levels/coast-palm-bay.json", replace("landscapes/coast.json", "landscapes/coastline.json"),
         "landscapes/coastline.json: /: ", "cannot read the file"},
        {"landscape outside the content folder", "levels/coast-palm-bay.json", replace("landscapes/coast.json", "../coast.json"),
         "levels/coast-palm-bay.json: /landscape: ", "must name a file inside the content folder"},
        {"river off the valley floor", "landscapes/valley.json", replace("\"offset\": 250", "\"offset\": 420"),
         "landscapes/valley.json: /terrain/valley/river/offset: ", "must run on the valley floor"},
        {"level selection past the scene's levels", "level-selection.json", replace("\"level\": 3", "\"level\": 4"),
         "level-selection.json: /levels/3/level: ", "has 4 levels"},
        {"animator controller naming a missing state", "anim/stairs.json", replace("\"to\": \"Board\"", "\"to\": \"Bored\""),
         "anim/stairs.json: layers[0].transitions[0].to: ", "no state 'Bored'"},
        {"action map with 1E400", "input/PlaneInputs.json", replace("\"initialStateCheck\": true", "\"initialStateCheck\": 1E400"),
         "input/PlaneInputs.json: line 15, column 46: ", "the number 1E400 is too large"},
        {"action map without the action the flight controls bind", "input/PlaneInputs.json",
         replaceAll("\"Touch\"", "\"Tap\""), "input/PlaneInputs.json: /: ", "has no action 'Touch'"},
        {"tutorial page without its state", "texts/tutorial.json",
         replace("{ \"text\": \"You're ready. Good luck!\", \"nextButton\": false, \"pointAt\": \"none\" }",
                 "{ \"text\": \"You're ready. Good luck!\", \"nextButton\": false, \"pointAt\": \"none\" },"
                 " { \"text\": \"One more\", \"pointAt\": \"none\" }"),
         "texts/tutorial.json: /pages/8: ", "no state 'Page 8'"},
        {"demo scene naming a missing preset", "scenes/demo.json", replace("\"demo-smoke\"", "\"demo-smog\""),
         "scenes/demo.json: /exhaust: ", "no particle preset 'demo-smog'"},
        {"missing HUD text", "texts/hud.json", replace("\"resume\": \"RESUME\",", ""), "texts/hud.json: /: ", "missing field 'resume'"},
        {"rival markers fading out before they fade in", "hud/race.json", replace("\"farDistance\": 1600", "\"farDistance\": 100"),
         "hud/race.json: /rivalMarkers/farDistance: ", "must be beyond nearDistance"},
        {"finish moment running into the result panel", "hud/race.json", replace("\"delay\": 0.2", "\"delay\": 1.0"),
         "hud/race.json: /finishMoment: ", "must end before the result panel"},
        {"ad unit id of the wrong form", "services/ads.json", replace("\"000000000000a002\"", "\"000000000000A002\""),
         "services/ads.json: /: ", "\"AppLovinInterstitialID\" is not"},
        {"build index 0 not the start scene", "build-list.json",
         replace("{ \"name\": \"Start\", \"kind\": \"start\", \"scene\": \"scenes/start.json\" },", ""),
         "build-list.json: /scenes/0: ", "must be the start scene"},
        {"splash leading to no scene", "scenes/splash.json", replace("\"2 - Main Menu\"", "\"2 - Main Manu\""),
         "scenes/splash.json: /next: ", "no scene '2 - Main Manu'"},
        {"missing menu text", "texts/menu.json", replace("\"claim\": \"CLAIM\",", ""), "texts/menu.json: /: ",
         "missing field 'claim'"},
        {"menu rectangle under a mistyped key", "scenes/main-menu.json", replace("\"main.play\"", "\"main.plya\""),
         "scenes/main-menu.json: /layout/main.plya: ", "unknown key 'main.plya'"},
        {"menu effect of no sound", "scenes/main-menu.json", replace("\"clip\": \"Click\"", "\"clip\": \"Clik\""),
         "scenes/main-menu.json: /effects/0/clip: ", "no sound 'Clik'"},
        {"start scene without its consent text", "scenes/start.json", replace("\"decline\": \"DECLINE\"", "\"decline\": 1"),
         "scenes/start.json: /consent/decline: ", "expected text"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder for each case, removed at the end of the pass, so damage from one case
        // cannot cause the error expected of the next.
        testsupport::TempDir dir;
        // The whole folder is copied, not just the edited file, because the library loads
        // everything the files refer to.
        fs::copy(kFolder, dir.path(), fs::copy_options::recursive);
        const fs::path target = dir.path() / c.file;
        // The text is read completely before the next statement opens the same file and truncates
        // it.
        const std::string text = c.edit(read(target));
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before load reads it; a named stream still open could leave part of the
        // text unwritten.
        std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
        try {
            ContentLibrary::load(dir.path());
            // Reached only if load did not throw. The failure is not fatal, so the remaining cases
            // still run. An exception of another type than DataError is not caught here and ends
            // the test as failed.
            ADD_FAILURE() << "accepted";
        } catch (const eng::DataError& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the very start, so this tests for a prefix:
            // the error must open with the file and the place.
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace content::test
