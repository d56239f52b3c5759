/*
 * One look-up on the stored selection decides both whether the button stays visible and which
 * record a press loads. The press stores the level and selection before asking for the scene.
 */
#include "play/NextLevelButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "meta/LevelPrefs.h"
#include "meta/LevelSelection.h"
#include "shared/GameManagerState.h"
#include "shared/SceneLoader.h"

namespace play {

int NextLevelButton::nextLevel() const {
    const int next = meta::LevelPrefs::GetSelectedLevel(meta::LevelSelection::Mode) + 1;
    // With three records, a selection of 1 gives 2 and a selection of 2 gives -1; an empty list
    // gives -1.
    return next >= 0 && next < static_cast<int>(levels.size()) ? next : -1;
}

void NextLevelButton::onEnable() {
    if (nextLevel() < 0) object().setActive(false);
}

void NextLevelButton::Next() {
    const int next = nextLevel();
    if (next < 0) return;
    const Record& record = levels[static_cast<std::size_t>(next)];
    GameManagerState::Level = record.level;
    meta::LevelPrefs::SetSelectedLevel(next, meta::LevelSelection::Mode);
    SceneLoader::loadByName(engine(), record.scene);
}

}  // namespace play
