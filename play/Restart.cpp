/*
 * At the first frame the reload is hooked to the click of a button on the same object; without
 * such a button nothing is hooked.
 */
#include "play/Restart.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace play {

void Restart::onFirstFrame() {
    if (eng::ui::Button* button = getComponent<eng::ui::Button>())
        button->onClick.addListener(eng::Action(this, &Restart::RestartScene));
}

void Restart::RestartScene() {
    eng::SceneManager& scenes = engine().scenes();
    scenes.loadSceneAsync(scenes.activeBuildIndex());
}

}  // namespace play
