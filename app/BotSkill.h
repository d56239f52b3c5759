#pragma once
// How well the autoplay bot flies: how late it reacts, how coarse and how
// timid its stick is, how far it opens the throttle, how briskly it walks.
// The sets live in bot/skills.json under their names; "good" is the bot at
// its best, and the default values below are that set.
#include <string>
#include <vector>

namespace eng {
class DataFolder;
}

namespace app {

struct BotSkill {
    std::string name = "good";
    float reactionSeconds = 0.0f;      // the stick answers what the bot saw this long ago
    float decideEverySeconds = 0.0f;   // a new stick position at most this often (0: every frame)
    float steeringStep = 0.0f;         // deflection rounded to this step (0: exact)
    float steeringGain = 1.0f;         // share of the wanted bank and pitch actually asked for
    float aimJitter = 0.0f;            // random stick error, as a share of full deflection
    float maxBankDegrees = 45.0f;
    float maxClimbDegrees = 25.0f;
    float throttle = 1.0f;             // the throttle the bot flies at, 0..1
    float walkSpeed = 1.0f;            // walking stick deflection, 0..1
    float startDelaySeconds = 0.0f;    // before each press that starts something (tap, board)
    float startDelayJitterSeconds = 0.0f;

    static constexpr const char* kFile = "bot/skills.json";

    // Every set of the file, by name. Throws eng::DataError.
    static std::vector<BotSkill> loadAll(const eng::DataFolder& folder);
    // The set named `name`; throws eng::DataError naming the known sets when absent.
    static BotSkill load(const eng::DataFolder& folder, const std::string& name);
};

}  // namespace app
