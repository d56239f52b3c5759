// The bot's skill sets: the shipped file, and refusals that name the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/BotSkill.h"
#include "engine/data/DataError.h"
#include "engine/data/DataFolder.h"

namespace app {
namespace {

// The race tests expect the bot as it flew before skills existed: the
// shipped "good" must be the defaults, and "clumsy" worse on every count.
TEST(BotSkillTest, ShippedSetsAreTheDefaultsAndAWorseOne) {
    const eng::DataFolder folder(eng::DataFolder::sourceFolder());
    const BotSkill good = BotSkill::load(folder, "good");
    // A default-constructed BotSkill supplies the expected numbers. The comparisons are exact,
    // with no tolerance, so changing a default in the code means changing the same number in the
    // "good" set too, and the other way round.
    const BotSkill defaults;
    EXPECT_EQ(good.reactionSeconds, defaults.reactionSeconds);
    EXPECT_EQ(good.steeringStep, defaults.steeringStep);
    EXPECT_EQ(good.steeringGain, defaults.steeringGain);
    EXPECT_EQ(good.aimJitter, defaults.aimJitter);
    EXPECT_EQ(good.maxBankDegrees, defaults.maxBankDegrees);
    EXPECT_EQ(good.maxClimbDegrees, defaults.maxClimbDegrees);
    EXPECT_EQ(good.throttle, defaults.throttle);
    EXPECT_EQ(good.walkSpeed, defaults.walkSpeed);
    EXPECT_EQ(good.startDelaySeconds, defaults.startDelaySeconds);

    // Each comparison is strict, so an equal value fails too. Larger is worse for reaction time,
    // steering step and start delay, while smaller is worse for throttle and walking speed.
    const BotSkill clumsy = BotSkill::load(folder, "clumsy");
    EXPECT_GT(clumsy.reactionSeconds, good.reactionSeconds);
    EXPECT_GT(clumsy.steeringStep, good.steeringStep);
    EXPECT_LT(clumsy.throttle, good.throttle);
    EXPECT_LT(clumsy.walkSpeed, good.walkSpeed);
    EXPECT_GT(clumsy.startDelaySeconds, good.startDelaySeconds);
}

TEST(BotSkillTest, RefusesBadFilesAndUnknownNames) {
    // The process id in the folder name keeps two test processes running at once from overwriting
    // each other's file.
    const auto root = std::filesystem::temp_directory_path() / ("skyrace-skills-" + std::to_string(::getpid()));
    // An ofstream creates a file but not its folder, so "bot" has to exist before the first case
    // is written.
    std::filesystem::create_directories(root / "bot");
    const eng::DataFolder folder(root);
    // Each case holds the file's text, the skill asked for and a piece the error must contain. A
    // misspelt key such as "throtle" must be refused by name, not skipped, which would quietly
    // leave the default in place.
    const struct {
        const char* text;
        const char* name;
        const char* says;
    } cases[] = {
        {R"({"skills": {"good": {}, "slow": {"throttle": 0.5}}})", "expert", "no skill 'expert' (there are: good, slow)"},
        {R"({"skills": {"good": {"throttle": 0}}})", "good", "throttle"},
        {R"({"skills": {"good": {"throtle": 1}}})", "good", "throtle"},
        {R"({"skills": []})", "good", "expected an object"},
        {R"({"skills": {}})", "good", "expected an object"},
        {R"({"skills": {"good": {"reactionSeconds": "late"}}})", "good", "reactionSeconds"},
        {"{", "good", "bot/skills.json"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // load() reads the whole text. Opening it also empties the file of the previous case.
        std::ofstream(root / "bot" / "skills.json") << c.text;
        try {
            BotSkill::load(folder, c.name);
            // Reached only when load() returned without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const eng::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace app
