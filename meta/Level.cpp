/*
 * Sets up one level button and carries its press through to a scene load. AssignValues has to run
 * before EnableRewared, because it hides the reward button. A closed level is held back only by
 * its button not being interactable; LevelButtonCall itself checks just that a record exists.
 */
#include "meta/Level.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/LevelPrefs.h"
#include "meta/LevelSelection.h"
#include "meta/Prefs.h"
#include "meta/SoundManager.h"
#include "shared/GameManagerState.h"
#include "shared/SceneLoader.h"

namespace meta {

namespace {

void setActive(const eng::Handle<eng::SceneObject>& object, bool active) {
    if (eng::SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace

void Level::AssignValues(bool isUnlocked, int levelNo, int stars, bool IsCurrent) {
    if (eng::ui::Button* reward = RewardedButton.get()) reward->object().setActive(false);
    setActive(Locked, !isUnlocked);
    eng::ui::Button* button = LevelButton.get();
    if (button) button->interactable = isUnlocked;
    LevelNo = levelNo;
    SetStars(stars);
    if (eng::ui::Text* text = LevelNoText.get()) text->text = "Level " + dec(LevelNo + 1);
    if (button) {
        // Buttons can be assigned again; without clearing, one press would run the load and the
        // click sound once per assignment.
        button->onClick.removeAllListeners();
        button->onClick.addListener(this, &Level::LevelButtonCall);
        button->onClick.addListener(this, &Level::PlayClick);
    }
    setActive(CurrentLevelActiveObject, IsCurrent);
}

void Level::EnableRewared(eng::Action rewardedAction) {
    eng::ui::Button* reward = RewardedButton.get();
    if (!reward) return;
    reward->object().setActive(true);
    // Replaces any earlier action, so a press runs only the latest one.
    reward->onClick.removeAllListeners();
    reward->onClick.addListener(std::move(rewardedAction));
}

void Level::SetStars(int stars) {
    // With 2 stars, images 0 and 1 are shown and the rest hidden; a count above the list size
    // shows them all.
    for (std::size_t j = 0; j < Stars.size(); ++j)
        if (eng::ui::Image* image = Stars[j].get()) image->object().setActive(int(j) < stars);
}

void Level::LevelButtonCall() {
    const auto& levels = LevelSelection::gameLevels.value();
    if (LevelNo < 0 || LevelNo >= int(levels.size())) {
        // More buttons than level records: nothing to load.
        eng::Log::error("Level: no level record for button {} ({} records)", LevelNo, levels.size());
        // Leaves before the level index and the saved selection are touched, so the earlier choice
        // stands.
        return;
    }
    const GameMangerHandler& record = levels[std::size_t(LevelNo)];
    play::GameManagerState::Level = record.LevelIndex;
    // Also decides whether this run may raise the unlocked level, so it belongs before the load,
    // as does the level index above.
    LevelPrefs::SetSelectedLevel(LevelNo, LevelSelection::Mode);
    play::SceneLoader::loadByName(engine(), record.SceneName.empty() ? "Scene " + dec(record.SceneNumber) : record.SceneName);
}

void Level::PlayClick() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(kClickSound, 1.0f);
}

}  // namespace meta
