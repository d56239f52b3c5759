#pragma once
// A horizontal slider: a value between minValue and maxValue (kept within
// them, optionally whole numbers), drawn as a rounded track, a filled part
// and a round handle. Pressing or dragging on it moves the handle to the
// pointer. Every change of the value raises onValueChanged with the new
// value, whether it came from the pointer or from setValue;
// setValueWithoutNotify changes it silently. A slider that is not
// interactable ignores the pointer (the game's read-only bars use that).
#include "engine/core/Event.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {

class Slider : public UiElement {
public:
    Event<float> onValueChanged;
    bool interactable = true;
    Color trackColor{0.03f, 0.06f, 0.16f, 0.75f};
    Color fillColor{1.0f, 0.6f, 0.1f, 1.0f};
    Color handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color handleOutline{0.05f, 0.07f, 0.18f, 0.95f};
    bool showHandle = true;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Sets the range (swapped when given backwards) and clamps the value into it.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void draw(UiPainter& painter) override;
    bool consumesDrag() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void setFromPointer(Vec2 screenPoint);

    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool whole_ = false;
};

}  // namespace eng::ui
