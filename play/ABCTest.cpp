/*
 * Hooks the button on its own object, if there is one, to load scene index 0 on a click.
 */
#include "play/ABCTest.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "shared/SceneLoader.h"

namespace play {

void ABCTest::onFirstFrame() {
    if (auto* button = getComponent<eng::ui::Button>()) button->onClick.addListener(this, &ABCTest::BackToMainMenu);
}

void ABCTest::BackToMainMenu() { SceneLoader::loadByIndex(engine(), 0); }

}  // namespace play
