#pragma once
// The in-flight nitro button. Holding it, while a charge is in stock
// ("PlaneNOs"), sets the flight model's boost and plays the wind effect; the
// gauge drains by 0.1 per second of held boost, and when it runs empty one
// charge is taken, the boost and the wind stop (even if the button is still
// held) and the gauge refills. Releasing stops the boost and leaves the gauge
// where it is, so one charge buys 10 s spread over any number of presses.
// With no charge left the button is not interactable and the ad button,
// which offers a rewarded ad for one charge, is shown instead.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
struct PointerEvent;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace flight {

class AeroplaneController;
class warp;

class NosScript : public eng::Component {
public:
    static constexpr float kDrainPerSecond = 0.1f;

    eng::Handle<AeroplaneController> PlaneController;  // found on the first frame (tag "Plane")
    eng::Handle<warp> WindParticals;                   // found on the first frame (tag "WindParticals")
    eng::Handle<eng::ui::Image> NOsSliderImage;        // the gauge: fill 1 full, 0 empty
    eng::Handle<eng::ui::Text> NosTxt;                 // the charges in stock
    eng::Handle<eng::SceneObject> AdButton;            // offers a rewarded ad for one charge

    void onCreate() override;
    void onFirstFrame() override;
    void onFrameTick() override;
    void onPointerDown(const eng::PointerEvent& event) override { OnPointerDown(event); }
    void onPointerUp(const eng::PointerEvent& event) override { OnPointerUp(event); }

    void OnPointerDown(const eng::PointerEvent& event);
    void OnPointerUp(const eng::PointerEvent& event);
    // The reward action of the ad: one more charge, and a full gauge.
    void AddNOs();

private:
    void RewardNos();
    void CheckNosValue();
    void showStock(int stock);
    // The charge left, mirrored into the gauge widget (kept within 0..1).
    void setGauge(float fill);

    float gauge_ = 1.0f;
};

}  // namespace flight
