#pragma once
// The composition root: opens the saved settings, creates the engine with its
// systems, loads the first scene, and runs it windowed or headless. With
// --record it records the run as a replay; with --replay it plays one back
// from the saved state the recording started from (in memory, so the
// player's own saved data is never touched) and checks that it ends as the
// recording did.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/BotSkill.h"
#include "app/CommandLine.h"
#include "app/ReplayFile.h"

namespace eng {
class Engine;
}
namespace content {
class ContentLibrary;
}

namespace app {

class ReplayPlayer;
class ReplayRecorder;

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Runs to the end; returns the process exit code.
    int run();

private:
    int listScenes();
    int printSettings();
    bool setUpSystems();
    int resolveStartScene() const;  // -1 with an error line when unknown
    int runHeadless(int startScene);
    void loadFirstScene(int index);
    int runWindowed(int startScene);
    void loadReplay();
    void startRecording(int startScene);
    // Saves the recording (when one runs) and, replaying, compares; returns the exit code.
    int finish(nlohmann::json& summary);

    Options options_;
    std::shared_ptr<const content::ContentLibrary> library_;
    std::unique_ptr<eng::Engine> engine_;
    BotSkill skill_;            // the autoplay bot's, from --autoplay-skill
    std::string contentError_;  // a missing content folder or a refused data file: the game does not start
    std::uint64_t contentHash_ = 0;
    std::optional<ReplayFile> replay_;
    std::string replayError_;  // a replay that cannot be played: exit status 2
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
};

}  // namespace app
