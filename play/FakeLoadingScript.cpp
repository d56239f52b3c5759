/*
 * The frame tick advances the bar while Istrue is set and starts Reset_Slider when it is full;
 * that routine waits, empties the bar and deactivates the object. resetting_ ties the two
 * together: it blocks a second routine until onEnable clears it for the next showing. ChangeScene
 * takes no part in this cycle.
 */
#include "play/FakeLoadingScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ads/AdManager.h"

namespace play {

namespace {
constexpr float kCloseDelay = 0.5f;
constexpr int kMenuBuildIndex = 2;
}  // namespace

void FakeLoadingScript::onEnable() {
    Loading_Slider = object().getComponentInChildren<eng::ui::Slider>(true);
    Istrue = true;
    resetting_ = false;
}

void FakeLoadingScript::onFrameTick() {
    if (Istrue) Start_Slider();
    eng::ui::Slider* slider = Loading_Slider.get();
    // One closing routine per filling: the bar stays full for the whole half second.
    if (slider && slider->value() == slider->maxValue() && !resetting_) {
        resetting_ = true;
        startRoutine(Reset_Slider());
    }
}

void FakeLoadingScript::onDisable() { services::AdManager::HideMREC(); }

void FakeLoadingScript::Start_Slider() {
    eng::ui::Slider* slider = Loading_Slider.get();
    if (!slider) return;
    // No duration (or a negative one) fills the bar at once rather than dividing by it.
    if (Loading_Dely > 0.0f)
        slider->setValue(slider->value() + time().unscaledDeltaTime() / Loading_Dely);
    else
        slider->setValue(slider->maxValue());
    const float full = slider->maxValue();
    // Truncation means 99.9 percent still reads 99%, and a slider whose maximum is zero reads 100%
    // instead of dividing by it.
    const int percent = full != 0.0f ? static_cast<int>(slider->value() / full * 100.0f) : 100;
    if (eng::ui::Text* text = PercentageText.get()) text->text = std::to_string(percent) + "%";
}

eng::Routine FakeLoadingScript::Reset_Slider() {
    co_await eng::WaitRealSeconds{kCloseDelay};
    if (eng::ui::Slider* slider = Loading_Slider.get()) slider->setValue(0.0f);
    object().setActive(false);
}

void FakeLoadingScript::ChangeScene() {
    eng::SceneManager& scenes = engine().scenes();
    if (scenes.loading()) {
        eng::Log::debug("FakeLoadingScript: a scene load is under way; ChangeScene does nothing");
        return;
    }
    const int active = scenes.activeBuildIndex();
    // Build index 2 leads back to 1, while other scenes lead one forward, such as 3 to 4.
    scene = scenes.loadSceneAsync(active == kMenuBuildIndex ? active - 1 : active + 1);
    if (scene) scene->setAllowActivation(false);
}

}  // namespace play
