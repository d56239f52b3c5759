#pragma once
// The compass of the flight instruments, drawn as a heading tape: tick marks
// every 15 degrees and the labels N, NE, E, ... slide across a clipped strip
// so that the plane's heading sits under the centre mark. The heading is the
// rotation of this element's own placement about its z axis (the flight
// instruments turn it toward the plane's heading), read in degrees 0..360.
//
// The labels are child Text elements made by the builder (addLabel); each
// frame the tape moves them to their bearing's place on the strip.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {
class RectLayout;
}

namespace flight {

class CompassTape : public eng::ui::UiElement {
public:
    float visibleDegrees = 130.0f;  // span of headings across the strip's width
    eng::Color background{0.03f, 0.06f, 0.16f, 0.72f};
    eng::Color outline{1.0f, 1.0f, 1.0f, 0.85f};
    eng::Color tickColor{1.0f, 1.0f, 1.0f, 0.75f};
    eng::Color markColor{1.0f, 0.82f, 0.16f, 1.0f};
    float cornerRadius = 24.0f;  // canvas units

    void addLabel(eng::ui::RectLayout& label, float bearingDegrees);
    // The heading shown, degrees 0..360.
    float heading() const;
    // Where a bearing sits on the strip, in canvas units from the centre
    // (positive to the right); may lie outside the strip.
    float offsetOf(float bearingDegrees) const;

    void onLateTick() override;
    void draw(eng::ui::UiPainter& painter) override;
    bool clipsChildren() const override { return true; }

private:
    float offsetAt(float heading, float width, float bearing) const;

    struct Label {
        eng::Handle<eng::ui::RectLayout> layout;
        float bearing;
    };
    std::vector<Label> labels_;
};

}  // namespace flight
