/*
 * Builds the menu's canvas from the data it was given: a full-screen backdrop, the title, a
 * subtitle if there is one, and a single button. Pressing the button hands the scene named in the
 * data to the scene loader.
 */
#include "content/MainMenuSceneBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "shared/SceneLoader.h"

namespace content {

void MainMenuSceneBuilder::build(eng::Scene& scene) const {
    namespace ui = eng::ui;
    ui::UiTheme theme;
    if (ui::UiSystem* system = scene.engine().system<ui::UiSystem>()) theme = system->theme();
    ui::Canvas& canvas = ui::makeCanvas(scene, "Menu Canvas");
    eng::SceneObject& root = canvas.object();
    ui::makeStretched(root, "Backdrop").object().addComponent<ui::Image>().color = data_.background;
    ui::makeLabel(root, "Title", data_.title, theme, {0.5f, 0.5f}, {0.0f, 220.0f}, {1600.0f, 200.0f}, theme.titleSize * 2.0f, true);
    if (!data_.subtitle.empty())
        ui::makeLabel(root, "Subtitle", data_.subtitle, theme, {0.5f, 0.5f}, {0.0f, 80.0f}, {1600.0f, 80.0f}, theme.bodySize);
    ui::Button& play = ui::makeButton(root, kMenuPlayButtonName, data_.play, theme, {0.5f, 0.5f}, {0.0f, -140.0f},
                                      theme.buttonSize * 1.2f, ui::ButtonStyle::Success);
    // The closure keeps its own copy of the scene name, so a press needs nothing from this
    // builder. The engine is held by reference and must outlive the button.
    play.onClick.addConfigured(eng::Action([&engine = scene.engine(), target = data_.playScene] {
        play::SceneLoader::loadByName(engine, target);
    }));
}

}  // namespace content
