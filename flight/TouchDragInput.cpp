/*
 * Scales each drag delta into the two shared look values, stores them, then invokes the listeners
 * with vertical first, horizontal second.
 */
#include "flight/TouchDragInput.h"

#include "engine/ui/PointerEvent.h"

namespace flight {

void TouchDragInput::BindInput(Listener listener) { ActiveFreeLookCamera->add(std::move(listener)); }

void TouchDragInput::OnDrag(const eng::PointerEvent& event) {
    YAxisValue = event.delta.y / kVerticalPixelsPerUnit;
    XAxisValue = event.delta.x / kHorizontalPixelsPerUnit;
    ActiveFreeLookCamera->invoke(YAxisValue, XAxisValue);
}

}  // namespace flight
