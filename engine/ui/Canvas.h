#pragma once
// A canvas: the root of a tree of UI elements, drawn as a whole or not at
// all (disable the component or deactivate its object to hide everything on
// it; a hidden canvas takes no pointer events). Canvases draw in ascending
// sort order (equal orders in the order they were enabled); the highest
// one is on top and is asked first for pointer hits. A canvas below another
// canvas's object is drawn in its own order, not as part of the outer tree.
//
// Scaling: ConstantPixelSize uses `scale` (times the screen's dpiScale);
// ScaleWithScreenSize fits the reference resolution to the screen. With
// MatchWidthOrHeight it blends between matching the width (0) and the height
// (1) on a logarithmic scale, so a layout made for 1920x1080 holds at any
// window size; Expand scales by the smaller ratio, so the whole reference
// area is on screen at any shape (more room on the longer side); Shrink by
// the larger, so the reference area covers the screen.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng::ui {

class Canvas final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    int sortOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight only
    float scale = 1.0f;  // ConstantPixelSize only
    bool receivesPointer = true;

    // Canvas units to screen pixels.
    float scaleFactor() const;
    // The screen size in canvas units.
    Vec2 sizeInUnits() const;
    // Order in which the canvas was last enabled (ties of sortOrder).
    long enableSerial() const { return enableSerial_; }

    void onEnable() override;
    void onDisable() override;

private:
    long enableSerial_ = 0;
};

}  // namespace eng::ui
