#pragma once
// A button: a press on it followed by a release over it runs `onClick`
// (configured listeners first, then run-time ones). It takes the pointer
// over its rectangle; its look comes from the Image (and label) on its
// object, which it tints with everything below it: brighter while the mouse
// hovers, darker while held, greyed and faded while not interactable. A
// button that is not interactable ignores presses (no click) but still takes
// the pointer, so nothing behind it gets the press; other components on
// its object still see the pointer moments.
#include <set>

#include "engine/core/EventList.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiTheme.h"

namespace eng::ui {

class Button : public UiElement {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    EventList onClick;
    bool interactable = true;
    Color hoverTint{1.12f, 1.12f, 1.12f, 1.0f};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.80f, 0.80f, 0.80f, 0.70f};
    float disabledSaturation = 0.10f;

    void applyTheme(const UiTheme& theme);
    State state() const;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override { armed_.clear(); }
    UiTint subtreeTint() const override;

private:
    std::set<int> armed_;  // pointers that pressed while interactable
};

}  // namespace eng::ui
