/*
 * Reads the named sets of bot flying settings from a data file and hands out all of them or the
 * one asked for. The lookup by name goes through the full read, so every call loads the file again
 * and goes over each set before comparing names.
 */
#include "app/BotSkill.h"

#include "engine/data/DataError.h"
#include "engine/data/DataFolder.h"

namespace app {

std::vector<BotSkill> BotSkill::loadAll(const eng::DataFolder& folder) {
    const eng::DataDocument doc = folder.load(kFile);
    const eng::DataNode root = doc.root();
    root.expectObject({"skills"});
    const eng::DataNode skills = root.at("skills");
    // An empty object is refused as well as a wrong type, so a file without a single skill is
    // reported here.
    if (!skills.json().is_object() || skills.json().empty())
        skills.fail(eng::DataErrorKind::WrongType, "expected an object of skill sets by name");
    std::vector<BotSkill> out;
    for (const auto& item : skills.json().items()) {
        const eng::DataNode s = skills.at(item.key());
        // A new setting has to be added both to this key list and to the reads below.
        s.expectObject({"reactionSeconds", "decideEverySeconds", "steeringStep", "steeringGain", "aimJitter", "maxBankDegrees",
                        "maxClimbDegrees", "throttle", "walkSpeed", "startDelaySeconds", "startDelayJitterSeconds"});
        // Made anew for each set, because its initial values are passed to the reads below; a
        // shared one would carry one skill's numbers into the next.
        BotSkill k;
        k.name = item.key();
        k.reactionSeconds = s.number("reactionSeconds", 0.0, 5.0, k.reactionSeconds);
        k.decideEverySeconds = s.number("decideEverySeconds", 0.0, 5.0, k.decideEverySeconds);
        k.steeringStep = s.number("steeringStep", 0.0, 1.0, k.steeringStep);
        k.steeringGain = s.number("steeringGain", 0.05, 2.0, k.steeringGain);
        k.aimJitter = s.number("aimJitter", 0.0, 1.0, k.aimJitter);
        k.maxBankDegrees = s.number("maxBankDegrees", 5.0, 85.0, k.maxBankDegrees);
        k.maxClimbDegrees = s.number("maxClimbDegrees", 5.0, 60.0, k.maxClimbDegrees);
        k.throttle = s.number("throttle", 0.1, 1.0, k.throttle);
        k.walkSpeed = s.number("walkSpeed", 0.1, 1.0, k.walkSpeed);
        k.startDelaySeconds = s.number("startDelaySeconds", 0.0, 30.0, k.startDelaySeconds);
        k.startDelayJitterSeconds = s.number("startDelayJitterSeconds", 0.0, 30.0, k.startDelayJitterSeconds);
        out.push_back(k);
    }
    return out;
}

BotSkill BotSkill::load(const eng::DataFolder& folder, const std::string& name) {
    const std::vector<BotSkill> all = loadAll(folder);
    std::string known;
    for (const BotSkill& s : all) {
        if (s.name == name) return s;
        // The parentheses matter: without them the first name would be dropped. Sets a and b give
        // "a, b".
        known += (known.empty() ? "" : ", ") + s.name;
    }
    throw eng::DataError(eng::DataErrorKind::Invalid, kFile, "/skills", "no skill '" + name + "' (there are: " + known + ")");
}

}  // namespace app
