#pragma once
// Turns finger drags on its screen area into camera-look deltas and hands
// them to whoever listens (the free-look camera, the tutorial). It does not
// steer the plane. The event and the last values are static and shared by
// every instance, for the life of the scene: a listener stays bound until it
// removes itself (or its Subscription ends) or the scene unloads.
//
// Scale: an upward drag of 200 pixels adds up to -1 on the vertical axis, a
// drag of 10 pixels to the right adds up to +1 on the horizontal axis.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace eng {
struct PointerEvent;
}

namespace flight {

class TouchDragInput : public eng::Component {
public:
    using Listener = eng::Event<float, float>::Listener;  // (yAxis, xAxis)

    static constexpr float kVerticalPixelsPerUnit = -200.0f;
    static constexpr float kHorizontalPixelsPerUnit = 10.0f;

    static inline eng::SceneStatic<float> YAxisValue{0.0f};  // the last vertical look delta
    static inline eng::SceneStatic<float> XAxisValue{0.0f};  // the last horizontal look delta
    static inline eng::SceneStatic<eng::Event<float, float>> ActiveFreeLookCamera;

    // Adds a listener taking (yAxis, xAxis). Listeners remove themselves
    // through ActiveFreeLookCamera->remove.
    static void BindInput(Listener listener);

    // One drag movement over this component's area (delta in screen pixels, y up).
    void OnDrag(const eng::PointerEvent& event);
    void onDrag(const eng::PointerEvent& event) override { OnDrag(event); }
};

}  // namespace flight
