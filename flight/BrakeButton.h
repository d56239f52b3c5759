#pragma once
// The air-brake button of the flight controls: holds the registry button
// "Fire1" while a pointer presses the UI element on this object (an Image,
// which takes the pointer) or while the Space key is down, and shows it by
// darkening that image. When created it registers its own button under
// "Fire1" (taking the name over); going inactive releases it.
#include <memory>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList2D.h"

namespace eng {
class VirtualButton;
namespace ui {
class Image;
}
}  // namespace eng

namespace flight {

class BrakeButton : public eng::Component {
public:
    static constexpr const char* kButtonName = "Fire1";
    static constexpr const char* kKey = "space";

    eng::Color pressedTint{0.62f, 0.62f, 0.66f, 1.0f};

    bool held() const { return held_; }
    const std::shared_ptr<eng::VirtualButton>& button() const { return button_; }

    void onCreate() override;
    void onFrameTick() override;
    void onDisable() override;
    void onPointerDown(const eng::PointerEvent& event) override;
    void onPointerUp(const eng::PointerEvent& event) override;

private:
    void apply(bool held);

    std::shared_ptr<eng::VirtualButton> button_;
    eng::Handle<eng::ui::Image> image_;
    eng::Color baseColor_{};
    std::set<int> pointers_;
    bool held_ = false;
};

}  // namespace flight
