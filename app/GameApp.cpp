#include "app/GameApp.h"

#include <charconv>
#include <filesystem>
#include <iostream>

#include "app/AutoplayBot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessRunner.h"
#include "app/OutsideServices.h"
#include "app/SoakRunner.h"
#include "app/WindowedRunner.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "content/StartSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "play/GameManager.h"
#include "engine/core/Log.h"

namespace app {

namespace {
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kAutoplayFrameLimit = 60 * 60 * 10;  // ten minutes of game time
constexpr int kCampaignFrameLimit = 60 * 60 * 90;  // every level, menus and ads between them
constexpr int kFramesAfterResult = 30;            // let the result panel settle

AutoplayBot::Strategy strategyOf(const Options& o) {
    return AutoplayBot::strategyNamed(o.autoplayStrategy);
}
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {
    eng::EngineConfig config;
    if (options_.headless) config.clock = std::make_unique<eng::FakeClock>();
    config.seed = options_.seed;
    config.headless = options_.headless;
    if (!options_.listScenes) {
        const std::filesystem::path dir = resolveDataDir(options_);
        config.settings = eng::SettingsStore::open(dir / "settings.db");
    }
    engine_ = std::make_unique<eng::Engine>(std::move(config));
    // The content folder and every data file in it, checked before anything runs.
    std::error_code ec;
    const auto folder = eng::DataFolder::locate(options_.contentDir, std::filesystem::read_symlink("/proc/self/exe", ec), contentError_);
    if (!folder) return;
    try {
        library_ = content::ContentLibrary::load(*folder);
        engine_->scenes().setBuildList(content::buildList(library_));
        engine_->addSystem<eng::DataFolder>(*folder);
    } catch (const eng::DataError& e) {
        contentError_ = std::string("the content file ") + e.what();
    }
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
    OutsideServices::install(*engine_, OutsideServices::settingsFrom(options_, resolveDataDir(options_)));
    return true;
}

GameApp::~GameApp() = default;

void GameApp::loadFirstScene(int index) {
    // Started past the start scene: its loader, built into the first scene,
    // still carries every later load (it stays across scenes; a rebuild
    // finds it there and adds none).
    if (index != 0 && library_) {
        std::vector<eng::SceneEntry> entries = content::buildList(library_);
        if (index < static_cast<int>(entries.size())) {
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

int GameApp::run() {
    if (!contentError_.empty()) {
        std::cerr << "skyrace: " << contentError_ << "\n";
        return 1;
    }
    if (options_.listScenes) return listScenes();
    if (!options_.printSettings.empty()) return printSettings();
    if (options_.autoplay) {
        try {
            skill_ = BotSkill::load(eng::DataFolder::of(*engine_), options_.autoplaySkill);
        } catch (const eng::DataError& e) {
            std::cerr << "skyrace: --autoplay-skill: " << e.what() << "\n";
            return 2;
        }
    }
    const int startScene = resolveStartScene();
    if (startScene < 0) return 2;
    if (!setUpSystems()) return 1;
    if (options_.headless) return runHeadless(startScene);
    loadFirstScene(startScene);
    std::unique_ptr<AutoplayBot> bot;
    if (options_.autoplay) bot = std::make_unique<AutoplayBot>(*engine_, strategyOf(options_), skill_, options_.seed);
    WindowedRunner runner(*engine_, {options_.frames, options_.screenshot, options_.screenshotFrame,
                                     bot ? std::function<void()>([&] { bot->beforeFrame(); }) : nullptr});
    return runner.run();
}

int GameApp::runHeadless(int startScene) {
    if (options_.soakSeconds > 0)
        return SoakRunner(*engine_, startScene, strategyOf(options_)).run(options_.soakSeconds, options_.soakEvery, std::cout);
    loadFirstScene(startScene);
    HeadlessRunner runner(*engine_);
    nlohmann::json summary;
    if (options_.autoplay) {
        AutoplayBot bot(*engine_, strategyOf(options_), skill_, options_.seed);
        bot.setReport([](const nlohmann::json& line) { std::cout << line.dump() << std::endl; });
        bot.setCampaignLevels(options_.campaignLevels);
        const bool campaign = strategyOf(options_) == AutoplayBot::Strategy::Campaign;
        int settle = kFramesAfterResult;
        const int limit = campaign ? kCampaignFrameLimit : kAutoplayFrameLimit;
        summary = runner.run(options_.frames > 0 ? options_.frames : limit, [&] { bot.beforeFrame(); },
                             [&] { return bot.finished() && settle-- <= 0; });
        summary.update(bot.summary());
    } else {
        summary = runner.run(options_.frames > 0 ? options_.frames : kDefaultHeadlessFrames);
    }
    summary["scene"] = engine_->scenes().activeScene() ? engine_->scenes().activeScene()->name() : "";
    summary["seed"] = options_.seed;
    std::cout << summary.dump() << std::endl;
    return 0;
}

}  // namespace app
