#pragma once
// What a UiTween animates, as content describes it. In JSON (every key
// optional; `from` and `to` default to the property's rest value):
//   {"property": "scale", "from": [0.6, 0.6], "to": [1, 1], "duration": 0.35,
//    "delay": 0.1, "easing": "backOut", "loop": "once", "unscaledTime": true}
// property: "scale" ([x, y] or one number for both), "rotation" (degrees),
//   "alpha" (0..1), "color" ([r, g, b] or [r, g, b, a], 0..1), "offset"
//   ([x, y] canvas units, a move that leaves the layout alone);
// easing: "linear", "easeOut", "backOut" (overshoots, then settles),
//   "sinePingPong" (from, to and smoothly back to from within one cycle: a pulse);
// loop: "once", "loop" (restarts each cycle), "pingPong" (to and back, repeated);
// duration: seconds of one cycle (0: jump to `to`); delay: seconds before the
//   first cycle, during which `from` holds;
// unscaledTime: runs on real time, also while the game is paused.
// Anything else (an unknown key, name or a value out of range) is a DataError.
#include "engine/data/DataNode.h"
#include "engine/math/Types.h"

namespace eng::ui {

struct UiTweenSettings {
    enum class Property { Scale, Rotation, Alpha, Color, Offset };
    enum class Easing { Linear, EaseOut, BackOut, SinePingPong };
    enum class Loop { Once, Loop, PingPong };

    Property property = Property::Scale;
    // Components used: Scale and Offset x, y; Rotation and Alpha x; Color r, g, b, a.
    Vec4 from{1.0f};
    Vec4 to{1.0f};
    float duration = 0.3f;
    float delay = 0.0f;
    Easing easing = Easing::EaseOut;
    Loop loop = Loop::Once;
    bool unscaledTime = false;

    // The property's value when nothing animates it (scale 1, rotation 0, ...).
    static Vec4 restValue(Property property);
    // Reads the settings described above.
    static UiTweenSettings fromData(const DataNode& node);
    // The eased fraction (0 at from, 1 at to; may leave 0..1 with backOut).
    static float ease(Easing easing, float t);
};

}  // namespace eng::ui
