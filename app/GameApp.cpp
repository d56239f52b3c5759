/*
 * Carries one run of the game from finished options to an exit code. The constructor builds the
 * engine, loads the content and, for a replay, puts the recorded options over the given ones; what
 * goes wrong there is kept as text for run() to report. run() answers the requests that only
 * print, then settles the skill and the start scene, sets up the systems, creates the player or
 * recorder and enters the windowed or headless path. finish() completes the summary, saves a
 * recording and compares a replay with what was recorded.
 */
#include "app/GameApp.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/AutoplayBot.h"
#include "app/ContentHash.h"
#include "app/EngineSetup.h"
#include "app/HeadlessRunner.h"
#include "app/OutsideServices.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/RunResult.h"
#include "app/SettingsSnapshot.h"
#include "app/SoakRunner.h"
#include "app/WindowedRunner.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "content/StartSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "play/GameManager.h"
#include "play/GhostOptions.h"

namespace app {

namespace {
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kAutoplayFrameLimit = 60 * 60 * 10;  // ten minutes of game time
constexpr int kCampaignFrameLimit = 60 * 60 * 90;  // every level, menus and ads between them
constexpr int kFramesAfterResult = 30;            // let the result panel settle

std::string hex(std::uint64_t v) {
    // Sixteen digits and the closing NUL fit in 20. The zero padding gives hashes one width: 255
    // becomes 00000000000000ff.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

AutoplayBot::Strategy strategyOf(const Options& o) {
    return AutoplayBot::strategyNamed(o.autoplayStrategy);
}
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {
    // Comes before the engine is configured, because the recorded seed replaces the one in
    // options_ that config.seed takes below.
    if (!options_.replayFile.empty()) loadReplay();
    eng::EngineConfig config;
    // Recorded and replayed runs step a clock of their own, by the frame lengths they keep.
    if (options_.headless || replay_ || !options_.recordFile.empty()) config.clock = std::make_unique<eng::FakeClock>();
    config.seed = options_.seed;
    config.headless = options_.headless;
    // A replay keeps its settings in memory, so restoring the recorded ones below leaves the
    // player's saved settings as they are. Listing the scenes opens no settings file.
    if (replay_) {
        config.settings = eng::SettingsStore::inMemory();
    } else if (!options_.listScenes) {
        const std::filesystem::path dir = resolveDataDir(options_);
        config.settings = eng::SettingsStore::open(dir / "settings.db");
    }
    engine_ = std::make_unique<eng::Engine>(std::move(config));
    if (replay_) SettingsSnapshot::restore(engine_->settings(), replay_->settings);
    // The content folder and every data file in it, checked before anything runs.
    std::error_code ec;
    // On Linux /proc/self/exe links to the running program, which lets the content folder be found
    // beside it. With ec passed, a failed read gives an empty path instead of an exception.
    const auto folder = eng::DataFolder::locate(options_.contentDir, std::filesystem::read_symlink("/proc/self/exe", ec), contentError_);
    if (!folder) return;
    try {
        library_ = content::ContentLibrary::load(*folder);
        engine_->scenes().setBuildList(content::buildList(library_));
        engine_->addSystem<eng::DataFolder>(*folder);
    } catch (const eng::DataError& e) {
        contentError_ = std::string("the content file ") + e.what();
    }
    // Hashing reads every file of the folder, which a mere scene listing does not need.
    if (!options_.listScenes) contentHash_ = ContentHash::of(*folder);
    if (replay_ && replay_->contentHash != contentHash_)
        replayError_ = "the replay " + options_.replayFile + " was recorded with other level data (content " +
                       hex(replay_->contentHash) + ", this build's " + hex(contentHash_) + "); it cannot be played here";
    play::GameManager::Level = options_.level;
}

bool GameApp::setUpSystems() {
    if (!options_.headless) {
        std::string error;
        if (!WindowedRunner::attach(*engine_, error, options_.gles)) {
            std::cerr << "skyrace: cannot open the game window (" << error << ")\n"
                      << "skyrace: run with --headless (or --autoplay) to play without a display\n";
            return false;
        }
    }
    addCoreSystems(*engine_);
    // Outside services: the desktop SDKs in the engine's services slot, the
    // ad networks' per-frame update and the ad overlay (app/OutsideServices.h).
    OutsideServices::Settings services = OutsideServices::settingsFrom(options_, resolveDataDir(options_));
    if (replay_) {
        services.admob.closeWhenWatched = services.max.closeWhenWatched = replay_->run.adsCloseThemselves;
        services.remoteConfig.url.clear();  // the recorded configuration stands in (ReplayRemoteConfig)
    }
    OutsideServices::install(*engine_, services);

    auto ghosts = std::make_shared<play::GhostOptions>();
    ghosts->folder = std::filesystem::path(resolveDataDir(options_)) / "ghosts";
    ghosts->contentHash = contentHash_;
    ghosts->show = !options_.noGhost;
    ghosts->record = !replay_;
    engine_->setService<play::GhostOptions>(std::move(ghosts));
    return true;
}

// Puts the recorded conditions over the command line's, so --seed or --level given beside --replay
// has no effect. When the file cannot be read, replay_ stays empty, options_ is left alone and
// run() reports replayError_.
void GameApp::loadReplay() {
    replay_ = ReplayFile::read(options_.replayFile, replayError_);
    if (!replay_) return;
    const ReplayRun& r = replay_->run;
    options_.seed = r.seed;
    options_.level = r.level;
    options_.scene = r.scene;
    options_.admobLatency = r.admobLatency;
    options_.admobFill = r.admobFill;
    options_.maxLatency = r.maxLatency;
    options_.maxFill = r.maxFill;
    options_.adDuration = r.adSeconds;
    options_.networkReachable = r.networkReachable;
}

// The ReplayRun fields filled here are the ones loadReplay copies back, apart from
// adsCloseThemselves, which setUpSystems reads; a new field needs both sides. run() calls this
// before the first scene loads, so the settings are caught as the run finds them.
void GameApp::startRecording(int startScene) {
    ReplayFile setup;
    setup.contentHash = contentHash_;
    ReplayRun& r = setup.run;
    r.seed = options_.seed;
    r.level = options_.level;
    // Saved by name even when the scene was chosen by index or by default, and looked up by name
    // in the replay.
    r.scene = engine_->scenes().nameOf(startScene);
    r.admobLatency = options_.admobLatency;
    r.admobFill = options_.admobFill;
    r.maxLatency = options_.maxLatency;
    r.maxFill = options_.maxFill;
    r.adSeconds = options_.adDuration;
    r.adsCloseThemselves = options_.headless || options_.autoplay;
    eng::PlatformServices* platform = engine_->service<eng::PlatformServices>();
    // The network's actual answer is kept, not the optional override, so the replay sees the same
    // state wherever it is played.
    r.networkReachable = platform ? platform->network().reachable() : false;
    setup.settings = SettingsSnapshot::take(engine_->settings());
    recorder_ = std::make_unique<ReplayRecorder>(*engine_, std::move(setup));
}

int GameApp::finish(nlohmann::json& summary) {
    summary["scene"] = engine_->scenes().activeScene() ? engine_->scenes().activeScene()->name() : "";
    summary["seed"] = options_.seed;
    if (recorder_) {
        std::filesystem::path file = options_.recordFile;
        if (file.is_relative()) file = std::filesystem::path(resolveDataDir(options_)) / file;
        std::string error;
        // The summary is saved before replay_file is added, so the recording does not hold its own
        // path. When saving fails the results are still printed, and the exit code is 1.
        if (!recorder_->save(file, summary.dump(), error)) {
            std::cout << summary.dump() << std::endl;
            std::cerr << "skyrace: " << error << "\n";
            return 1;
        }
        summary["replay_file"] = file.string();
    }
    if (!player_) {
        std::cout << summary.dump() << std::endl;
        return 0;
    }
    // A replay must end as its recording did.
    nlohmann::json recorded = nlohmann::json::parse(replay_->summary, nullptr, false);
    std::string differs;
    // parse was told not to throw, so an unreadable summary arrives as a discarded value. An empty
    // object in its place means no key is compared and only the frame check below remains.
    if (!recorded.is_object()) recorded = nlohmann::json::object();
    for (int i = 0; i < RunResult::kKeyCount; ++i) {
        const char* key = RunResult::keys()[i];
        // A key missing from the recording is skipped; one missing from this run reads as null and
        // is compared as such. Entries are joined as 'key 3 (recorded 5), ...'.
        if (recorded.contains(key) && recorded[key] != summary[key])
            differs += std::string(differs.empty() ? "" : ", ") + key + " " + summary[key].dump() + " (recorded " +
                       recorded[key].dump() + ")";
    }
    // A replay that ends before its last recorded frame counts as a mismatch even if the results
    // agree.
    if (!player_->finished()) differs += std::string(differs.empty() ? "" : ", ") + "stopped after frame " +
                                         std::to_string(player_->frame()) + " of " + std::to_string(player_->frameCount());
    summary["replay_matches"] = differs.empty();
    std::cout << summary.dump() << std::endl;
    if (!differs.empty()) {
        std::cerr << "skyrace: the replay ended otherwise than its recording: " << differs << "\n";
        return 1;
    }
    return 0;
}

GameApp::~GameApp() = default;

void GameApp::loadFirstScene(int index) {
    // Started past the start scene: its loader, built into the first scene,
    // still carries every later load (it stays across scenes; a rebuild
    // finds it there and adds none).
    if (index != 0 && library_) {
        std::vector<eng::SceneEntry> entries = content::buildList(library_);
        if (index < static_cast<int>(entries.size())) {
            // The old builder is moved out before the entry is overwritten, since the new one
            // calls it. The lambda keeps its own copy of library_ for builds that happen later.
            auto build = std::move(entries[static_cast<std::size_t>(index)].build);
            entries[static_cast<std::size_t>(index)].build = [build = std::move(build), library = library_](eng::Scene& scene) {
                build(scene);
                content::StartSceneBuilder::addSceneLoader(scene, *library);
            };
            engine_->scenes().setBuildList(std::move(entries));
        }
    }
    engine_->scenes().loadScene(index);
}

int GameApp::listScenes() {
    auto& scenes = engine_->scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) std::cout << i << "\t" << scenes.nameOf(i) << "\n";
    return 0;
}

int GameApp::printSettings() {
    // Values as stored: integers as numbers, floats as numbers, strings as
    // text; an absent key as null.
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& key : options_.printSettings) {
        const eng::StoredValue v = engine_->settings().stored(key);
        if (const auto i = v.asInteger())
            out[key] = *i;
        else if (const auto f = v.asFloat())
            out[key] = *f;
        else if (const auto t = v.asText())
            out[key] = *t;
        else
            out[key] = v.type == eng::StoredValue::Type::Missing ? nlohmann::json() : nlohmann::json(v.describe());
    }
    std::cout << out.dump() << std::endl;
    return 0;
}

// Returns a build index, or -1 after printing the error. Text that is wholly a number fitting an
// int is taken as an index only: '12' is not looked up as a name, but '12b' is, because parsing
// stops before the 'b'.
int GameApp::resolveStartScene() const {
    const auto& scenes = engine_->scenes();
    const std::string& wanted = options_.scene;
    if (wanted.empty()) return 0;
    int index = -1;
    const auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
    if (ec == std::errc() && end == wanted.data() + wanted.size()) {
        if (scenes.hasScene(index)) return index;
    } else if (const int byName = scenes.indexOf(wanted); byName >= 0) {
        return byName;
    }
    std::cerr << "skyrace: unknown scene '" << wanted << "'; --list-scenes shows the build list\n";
    return -1;
}

// run() itself returns 1 when the content or the window fails and 2 when the replay, skill or
// scene asked for cannot be used.
int GameApp::run() {
    if (!contentError_.empty()) {
        std::cerr << "skyrace: " << contentError_ << "\n";
        return 1;
    }
    // These two only print, so they return before a window or a scene is set up.
    if (options_.listScenes) return listScenes();
    if (!options_.printSettings.empty()) return printSettings();
    if (!replayError_.empty()) {
        std::cerr << "skyrace: " << replayError_ << "\n";
        return 2;
    }
    if (options_.autoplay) {
        try {
            skill_ = BotSkill::load(eng::DataFolder::of(*engine_), options_.autoplaySkill);
        } catch (const eng::DataError& e) {
            std::cerr << "skyrace: --autoplay-skill: " << e.what() << "\n";
            return 2;
        }
    }
    // Resolved before the systems are set up, so a misspelt scene ends the run without a window
    // opening first.
    const int startScene = resolveStartScene();
    if (startScene < 0) return 2;
    if (!setUpSystems()) return 1;
    if (replay_) player_ = std::make_unique<ReplayPlayer>(*engine_, *replay_);
    else if (!options_.recordFile.empty()) startRecording(startScene);
    if (options_.headless) return runHeadless(startScene);
    return runWindowed(startScene);
}

int GameApp::runWindowed(int startScene) {
    loadFirstScene(startScene);
    std::unique_ptr<AutoplayBot> bot;
    if (options_.autoplay) bot = std::make_unique<AutoplayBot>(*engine_, strategyOf(options_), skill_, options_.seed);
    WindowedRunner::Settings settings{options_.frames, options_.screenshot, options_.screenshotFrame, nullptr, nullptr};
    double frameSeconds = 0.0;
    // The engine's own clock is a FakeClock in a recorded run, so the frame lengths are measured
    // with a separate real one.
    const eng::SteadyClock real;
    double last = real.now();
    if (player_) {
        // A replay's frames do not depend on the window; it plays on in the background.
        settings.pauseWithoutFocus = false;
        settings.step = [&] {
            // No frames are left after the last recorded one, so the loop is asked to end.
            if (player_->finished()) engine_->requestQuit();
            else player_->step();
        };
    } else if (recorder_) {
        // The frame's length is measured before the bot's inputs, so they belong to it.
        settings.beforeFrame = [&] {
            const double now = real.now();
            frameSeconds = now - last;
            last = now;
            recorder_->beginFrame(frameSeconds);
            if (bot) bot->beforeFrame();
        };
        // Advances by the very length handed to the recorder, so that a replay can repeat the
        // step.
        settings.step = [&] { engine_->advance(frameSeconds); };
    } else if (bot) {
        settings.beforeFrame = [&] { bot->beforeFrame(); };
    }
    // The bot plays without the player: a run it drives (one of --frames N
    // among them) goes on when the window loses focus instead of waiting.
    if (bot) settings.pauseWithoutFocus = false;
    const int code = WindowedRunner(*engine_, std::move(settings)).run();
    if (code != 0 || (!recorder_ && !player_)) return code;
    nlohmann::json summary = RunResult::of(*engine_);
    if (bot) summary.update(bot->summary());
    return finish(summary);
}

int GameApp::runHeadless(int startScene) {
    // A soak is handed the start scene and returns before loadFirstScene and finish(); the
    // runner's result is the exit code.
    if (options_.soakSeconds > 0)
        return SoakRunner(*engine_, startScene, strategyOf(options_)).run(options_.soakSeconds, options_.soakEvery, std::cout);
    loadFirstScene(startScene);
    HeadlessRunner runner(*engine_);
    nlohmann::json summary;
    OutsideServices* outside = engine_->service<OutsideServices>();
    const auto record = [&] {
        // A remote configuration fetched over the network arrives in the frame after its request.
        if (outside) outside->remoteConfig().awaitFetches();
        if (recorder_) recorder_->beginFrame(HeadlessRunner::kFrameSeconds);
    };
    if (player_) {
        summary = runner.run(static_cast<int>(player_->frameCount()), {}, {}, [&] { player_->step(); });
        summary.update(RunResult::of(*engine_));
    } else if (options_.autoplay) {
        AutoplayBot bot(*engine_, strategyOf(options_), skill_, options_.seed);
        bot.setReport([](const nlohmann::json& line) { std::cout << line.dump() << std::endl; });
        bot.setCampaignLevels(options_.campaignLevels);
        const bool campaign = strategyOf(options_) == AutoplayBot::Strategy::Campaign;
        // settle only counts down once the bot has finished, because && skips it before that.
        // Starting at 30, the stop test fails 30 times and holds on the 31st.
        int settle = kFramesAfterResult;
        const int limit = campaign ? kCampaignFrameLimit : kAutoplayFrameLimit;
        summary = runner.run(
            options_.frames > 0 ? options_.frames : limit,
            [&] {
                record();
                bot.beforeFrame();
            },
            [&] { return bot.finished() && settle-- <= 0; });
        summary.update(bot.summary());
    } else {
        summary = runner.run(options_.frames > 0 ? options_.frames : kDefaultHeadlessFrames, record);
        // A recording needs the RunResult keys in its saved summary, since finish() compares those
        // when it is replayed; a plain run goes without them.
        if (recorder_) summary.update(RunResult::of(*engine_));
    }
    return finish(summary);
}

}  // namespace app
