/*
 * Converts bearings into horizontal places on a strip, relative to the current heading. The late
 * tick moves the child labels, while draw paints the background, ticks and centre mark from the
 * same angle difference, so labels and ticks stay aligned. Both divide by visibleDegrees, which
 * must not be 0.
 */
#include "flight/CompassTape.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiPainter.h"

namespace flight {

void CompassTape::addLabel(eng::ui::RectLayout& label, float bearingDegrees) {
    // Stored as a handle, so the tick can pass over a label that no longer exists.
    labels_.push_back({&label, bearingDegrees});
}

float CompassTape::heading() const { return placement().localEulerAngles().z; }

float CompassTape::offsetOf(float bearing) const {
    const eng::ui::RectLayout* r = layout();
    return offsetAt(heading(), r ? r->size().x : 0.0f, bearing);
}

float CompassTape::offsetAt(float heading, float width, float bearing) const {
    // The signed short difference carries the tape across north: heading 350 and bearing 10 differ
    // by 20, which is 100 units right on a 650-unit strip showing 130 degrees.
    return eng::deltaAngle(heading, bearing) / visibleDegrees * width;
}

void CompassTape::onLateTick() {
    // The heading and the tape's width once for all labels: each is a walk
    // up the object chain.
    const eng::ui::RectLayout* tape = layout();
    const float width = tape ? tape->size().x : 0.0f;
    const float h = heading();
    for (const Label& l : labels_)
        if (eng::ui::RectLayout* r = l.layout.get()) r->anchoredPosition.x = offsetAt(h, width, l.bearing);
}

void CompassTape::draw(eng::ui::UiPainter& p) {
    const eng::Rect r = screenRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // Scales sizes given in canvas units to match the screen rectangle.
    const float s = p.scale();
    p.shadow({r.x, r.y - 6.0f * s, r.w, r.h}, cornerRadius * s, 14.0f * s, eng::Color{0, 0, 0.08f, 0.35f});
    p.roundedRectOutlined(r, cornerRadius * s, background, 3.0f * s, outline);
    const float cx = r.x + r.w * 0.5f;
    const float pxPerDegree = r.w / visibleDegrees;
    const float h = heading();
    // Ticks every 15 degrees: long at the labelled ones (every 45), short between.
    const float first = std::floor((h - visibleDegrees * 0.5f) / 15.0f) * 15.0f;
    // Starts at or before the left edge: heading 0 with 130 degrees visible starts at -75.
    // Bearings below 0 or above 360 are fine here, as deltaAngle wraps them.
    for (float b = first; b <= h + visibleDegrees * 0.5f + 15.0f; b += 15.0f) {
        const float x = cx + eng::deltaAngle(h, b) * pxPerDegree;
        // Drops ticks within 6 units of either end, including the extra ones the loop bounds let
        // in.
        if (x < r.x + 6.0f * s || x > r.x + r.w - 6.0f * s) continue;
        const bool major = std::fmod(std::fabs(b), 45.0f) < 0.01f;
        const float len = r.h * (major ? 0.22f : 0.14f);
        p.rect({x - 1.5f * s, r.y + 6.0f * s, 3.0f * s, len}, tickColor);
        p.rect({x - 1.5f * s, r.y + r.h - 6.0f * s - len, 3.0f * s, len}, tickColor);
    }
    // The centre mark: the heading the plane flies.
    p.rect({cx - 3.0f * s, r.y + 4.0f * s, 6.0f * s, r.h * 0.3f}, markColor);
    p.rect({cx - 3.0f * s, r.y + r.h - 4.0f * s - r.h * 0.3f, 6.0f * s, r.h * 0.3f}, markColor);
}

}  // namespace flight
