#include "app/SoakRunner.h"

#include <fstream>
#include <ostream>
#include <string>

#include "app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "play/GameManager.h"
#include "services/ads/AdManager.h"

namespace app {

namespace {
constexpr int kRunFrameLimit = 60 * 60 * 10;  // a run that takes longer has hung
constexpr int kFramesAfterResult = 30;
constexpr int kAdFrames = 60 * 8;  // a desktop full-screen ad runs 5 s by default
}  // namespace

long SoakRunner::residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

nlohmann::json SoakRunner::counters() const {
    return {{"objects", engine_.scenes().liveObjectCount()},
            {"components", engine_.liveComponentCount()},
            {"routines", engine_.scheduler().routineCount()},
            {"delayed_calls", engine_.scheduler().callCount()},
            {"dispatched", engine_.dispatch().pendingCount()},
            {"rss_kb", residentKilobytes()}};
}

int SoakRunner::run(double gameSeconds, int every, std::ostream& out) {
    HeadlessRunner runner(engine_);
    int runs = 0, wins = 0, unfinished = 0;
    long frames = 0;  // game time counted in frames: a paused game (time scale 0) still counts
    while (static_cast<double>(frames) * HeadlessRunner::kFrameSeconds < gameSeconds && !engine_.quitRequested()) {
        engine_.scenes().loadScene(startScene_);
        frames += runner.run(1)["frames"].get<long>();  // the new scene shows at the end of this step
        AutoplayBot bot(engine_, strategy_);
        int settle = kFramesAfterResult;
        frames += runner.run(kRunFrameLimit, [&] { bot.beforeFrame(); }, [&] { return bot.finished() && settle-- <= 0; })["frames"]
                      .get<long>();
        const nlohmann::json summary = bot.summary();
        ++runs;
        if (summary.value("result", "") == "win") ++wins;
        if (!bot.finished()) ++unfinished;
        // Between levels a full-screen ad, as a player meets them: an
        // interstitial, or every other run a rewarded ad that pays nothing.
        if (runs % 2 == 0)
            services::AdManager::ShowRewarded(eng::SharedEventList(std::make_shared<eng::EventList>()));
        else
            services::AdManager::ShowInterstitial();
        frames += runner.run(kAdFrames)["frames"].get<long>();
        // The next run plays the scene's next level.
        const play::GameManager* gm = play::GameManager::instance.get();
        const int levels = gm ? static_cast<int>(gm->gameLevels.size()) : 1;
        if (levels > 0) play::GameManager::Level = (play::GameManager::Level.value() + 1) % levels;
        if (runs % every == 0) {
            nlohmann::json line = counters();
            line["run"] = runs;
            line["wins"] = wins;
            line["unfinished"] = unfinished;
            line["game_seconds"] = static_cast<double>(frames) * HeadlessRunner::kFrameSeconds;
            line["level"] = play::GameManager::Level.value();
            out << line.dump() << std::endl;
        }
    }
    return unfinished == 0 ? 0 : 1;
}

}  // namespace app
