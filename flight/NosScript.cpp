/*
 * Runs the nitro gauge as a small cycle: a press sets the plane's boost flag, the frame tick
 * drains the gauge while that flag is set, and an empty gauge spends a charge. CheckNosValue
 * closes the cycle by refilling the gauge and matching the stock text, the nitro button and the ad
 * button to the charges left.
 */
#include "flight/NosScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/warp.h"
#include "meta/GameCurrency.h"
#include "services/ads/AdManager.h"

namespace flight {

// Shows the stock early; the gauge and buttons are set on the first frame.
void NosScript::onCreate() { showStock(meta::GameCurrency::GetTotalNOs()); }

void NosScript::onFirstFrame() {
    eng::SceneManager& scenes = engine().scenes();
    eng::SceneObject* plane = scenes.findWithTag("Plane");
    PlaneController = plane ? plane->getComponent<AeroplaneController>() : nullptr;
    eng::SceneObject* wind = scenes.findWithTag(warp::kTag);
    WindParticals = wind ? wind->getComponent<warp>() : nullptr;

    CheckNosValue();

    if (eng::SceneObject* ad = AdButton.get())
        if (auto* button = ad->getComponent<eng::ui::Button>())
            button->onClick.addListener(eng::Action(this, &NosScript::RewardNos));
}

void NosScript::OnPointerDown(const eng::PointerEvent&) {
    // Only the press is gated by stock. The release always clears the boost, even if the last
    // charge has just gone.
    if (meta::GameCurrency::GetTotalNOs() < 1) return;
    if (AeroplaneController* plane = PlaneController.get()) plane->setBost(true);
    if (warp* wind = WindParticals.get()) wind->PlayWindParticals();
}

void NosScript::OnPointerUp(const eng::PointerEvent&) {
    if (AeroplaneController* plane = PlaneController.get()) plane->setBost(false);
    if (warp* wind = WindParticals.get()) wind->StopWindParticals();
}

void NosScript::onFrameTick() {
    AeroplaneController* plane = PlaneController.get();
    // Drains by the plane's own flag and not by the pointer, so without a plane the gauge stands
    // still.
    if (plane && plane->Bost() && gauge_ > 0.0f) setGauge(gauge_ - kDrainPerSecond * time().deltaTime());
    if (gauge_ <= 0.0f) {
        // Only a new press sets the boost again, so a button still held does not start on the next
        // charge.
        if (plane) plane->setBost(false);
        meta::GameCurrency::MinNOs();
        if (warp* wind = WindParticals.get()) wind->StopWindParticals();
        // Must follow the deduction, because it reads the stock again. Its refill also keeps this
        // branch from running again on the next tick.
        CheckNosValue();
    }
}

void NosScript::AddNOs() {
    meta::GameCurrency::AddNOs();
    CheckNosValue();
}

// The charge is added only when the ad manager runs the action passed here.
void NosScript::RewardNos() { services::AdManager::ShowRewarded(eng::Action(this, &NosScript::AddNOs)); }

void NosScript::CheckNosValue() {
    setGauge(1.0f);
    const int n = meta::GameCurrency::GetTotalNOs();
    showStock(n);
    auto* nitroButton = getComponent<eng::ui::Button>();
    if (n >= 1) {
        eng::Log::debug("Off");
        if (nitroButton) nitroButton->interactable = true;
        if (eng::SceneObject* ad = AdButton.get()) ad->setActive(false);
    } else {
        if (nitroButton) nitroButton->interactable = false;
        if (eng::SceneObject* ad = AdButton.get()) ad->setActive(true);
    }
}

void NosScript::showStock(int stock) {
    if (eng::ui::Text* text = NosTxt.get()) text->text = std::to_string(stock);
}

void NosScript::setGauge(float fill) {
    // Clamping turns an overshoot into exactly 0, which the tick treats as empty: 0.001 less 0.002
    // becomes 0.
    gauge_ = std::clamp(fill, 0.0f, 1.0f);
    if (eng::ui::Image* slider = NOsSliderImage.get()) slider->setFillAmount(gauge_);
}

}  // namespace flight
