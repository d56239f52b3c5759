#pragma once
// Everything in the content folder, read and checked once at start-up: the
// build list, the gameplay scenes with their level files, the level-selection
// records, the planes and AI plane templates, the particle presets, the
// animator controllers, the input action map, the HUD and tutorial texts,
// the start, splash, menu and ad-test screens and the ad handler's settings. load() refuses the first broken file with an eng::DataError naming
// the file, the place in it and what was expected; a library that loaded is
// complete (every name one file gives for another exists), so builders
// never meet a missing piece.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentData.h"
#include "content/RaceHudData.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "services/ads/AdsSettings.h"

namespace content {

class ContentLibrary {
public:
    // Files and names the game relies on.
    static constexpr const char* kBuildListFile = "build-list.json";
    static constexpr const char* kLevelSelectionFile = "level-selection.json";
    static constexpr const char* kGarageFile = "planes/garage.json";
    static constexpr const char* kAiPlanesFile = "planes/ai.json";
    static constexpr const char* kPlanePartsFile = "planes/parts.json";
    static constexpr const char* kGhostLookFile = "planes/ghost.json";
    static constexpr const char* kParticlesFile = "effects/particles.json";
    static constexpr const char* kHudTextsFile = "texts/hud.json";
    static constexpr const char* kTutorialTextsFile = "texts/tutorial.json";
    static constexpr const char* kAnimationFolder = "anim";
    static constexpr const char* kAdsSettingsFile = "services/ads.json";
    static constexpr const char* kRaceHudFile = "hud/race.json";
    static const std::vector<std::string>& adsTestOperations();
    static const std::vector<std::string>& requiredControllers();
    static const std::vector<std::string>& requiredParticles();
    static const std::vector<std::string>& requiredHudTexts();

    // Throws eng::DataError.
    static std::shared_ptr<const ContentLibrary> load(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<BuildEntry>& buildList() const { return buildList_; }
    const std::vector<LevelSelectionRecord>& levelSelection() const { return levelSelection_; }
    const GameplaySceneData& scene(const std::string& file) const { return scenes_.at(file); }
    const LevelData& level(const std::string& file) const { return levels_.at(file); }
    const std::map<std::string, LevelData>& levels() const { return levels_; }
    const std::vector<PlaneData>& garage() const { return garage_; }
    const PlaneData* garagePlane(const std::string& name) const;
    const PlaneData& aiPlane(const std::string& name) const { return aiPlanes_.at(name); }
    const std::map<std::string, PlaneData>& aiPlanes() const { return aiPlanes_; }
    eng::AnimatorControllerRef controller(const std::string& name) const { return controllers_.at(name); }
    const std::map<std::string, eng::AnimatorControllerRef>& controllers() const { return controllers_; }
    const PlanePartsData& planeParts() const { return planeParts_; }
    const GhostLookData& ghostLook() const { return ghostLook_; }
    const eng::ParticleSettings& particles(const std::string& name) const { return particles_.at(name); }
    const std::string& hudText(const std::string& key) const { return hudTexts_.at(key); }
    const std::vector<TutorialPageText>& tutorialPages() const { return tutorialPages_; }
    // The ad handler's key, unit ids and banner repeat time (services/ads.json).
    const services::AdsSettings& adsSettings() const { return adsSettings_; }
    const StartSceneData& startScene(const std::string& file) const { return startScenes_.at(file); }
    const MenuSceneData& menuScene(const std::string& file) const { return menuScenes_.at(file); }
    const SplashSceneData& splashScene(const std::string& file) const { return splashScenes_.at(file); }
    const AdsTestSceneData& adsTestScene(const std::string& file) const { return adsTestScenes_.at(file); }
    // The race read-outs' look and timing (hud/race.json).
    const RaceHudData& raceHud() const { return raceHud_; }

private:
    std::filesystem::path folder_;
    std::vector<BuildEntry> buildList_;
    std::vector<LevelSelectionRecord> levelSelection_;
    std::map<std::string, GameplaySceneData> scenes_;
    std::map<std::string, LevelData> levels_;
    std::vector<PlaneData> garage_;
    std::map<std::string, PlaneData> aiPlanes_;
    std::map<std::string, eng::AnimatorControllerRef> controllers_;
    std::map<std::string, eng::ParticleSettings> particles_;
    PlanePartsData planeParts_;
    std::map<std::string, std::string> hudTexts_;
    std::vector<TutorialPageText> tutorialPages_;
    services::AdsSettings adsSettings_;
    std::map<std::string, StartSceneData> startScenes_;
    std::map<std::string, MenuSceneData> menuScenes_;
    std::map<std::string, SplashSceneData> splashScenes_;
    std::map<std::string, AdsTestSceneData> adsTestScenes_;
    RaceHudData raceHud_;
    GhostLookData ghostLook_;
};

}  // namespace content
