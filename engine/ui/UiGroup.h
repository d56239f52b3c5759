#pragma once
// Fades and tints an element and everything below it as one: its colour
// multiplies every colour drawn on its object and below (alpha included).
// It draws nothing and takes no pointers; a fully transparent group still
// lets its elements take pointers (hide the object to stop that). UiTween's
// alpha and color properties drive it.
#include "engine/ui/UiElement.h"

namespace eng::ui {

class UiGroup final : public UiElement {
public:
    UiGroup() { raycastTarget = false; }

    Color color{1, 1, 1, 1};

    UiTint subtreeTint() const override { return {color, 1.0f}; }
};

}  // namespace eng::ui
