/*
 * Fills the scene with one canvas holding a backdrop, a title and an optional subtitle, and gives
 * the canvas object a timeline whose single signal, at the end of its duration, loads the next
 * scene.
 */
#include "content/menu/SplashSceneBuilder.h"

#include "engine/anim/Timeline.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "shared/SceneLoader.h"

namespace content {

namespace ui = eng::ui;

void SplashSceneBuilder::build(eng::Scene& scene) const {
    ui::UiTheme theme;
    // Without a UiSystem the theme keeps its default values.
    if (ui::UiSystem* system = scene.engine().system<ui::UiSystem>()) theme = system->theme();
    ui::Canvas& canvas = ui::makeCanvas(scene, kSplashCanvasName);
    eng::SceneObject& root = canvas.object();
    root.addComponent<ui::Image>().color = data_.background;
    ui::Text& title = ui::makeLabel(root, kSplashTitleName, data_.title, theme, {0.5f, 0.5f}, {0.0f, 60.0f}, {1600.0f, 240.0f},
                                    theme.titleSize * 2.4f, true);
    title.outlineWidth = theme.textOutlineWidth * 2.0f;
    title.shadowOffset = {0.0f, -10.0f};
    if (!data_.subtitle.empty())
        ui::makeLabel(root, "Splash Subtitle", data_.subtitle, theme, {0.5f, 0.5f}, {0.0f, -110.0f}, {1600.0f, 90.0f},
                      theme.bodySize * 1.2f);

    auto& timeline = root.addComponent<eng::Timeline>();
    timeline.setDuration(data_.seconds);
    // The callback holds its own copy of data_.next, because this builder may be gone when the
    // signal fires; the engine is held by reference.
    timeline.addSignal(data_.seconds).addConfigured(eng::Action(std::function<void()>([&engine = scene.engine(), next = data_.next] {
        play::SceneLoader::loadByName(engine, next);
    })));
}

}  // namespace content
