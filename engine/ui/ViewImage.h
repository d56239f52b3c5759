#pragma once
// A 3D view inside the UI: the picture a camera sees, drawn in the element's
// rectangle at the element's place in the draw order (after what is drawn
// before it, e.g. a panel's backdrop; under what is drawn after it, e.g. the
// panel's buttons). The picture has the rectangle's drawn size in pixels
// (times resolutionScale) and the camera renders at its aspect ratio.
//
// Use: put the model somewhere away from the rest of the scene, a Camera
// looking at it (no "MainCamera" tag; a short far clip keeps the world out),
// then on the panel:
//     auto& view = makeElement(panel, "PlaneView", ...).object().addComponent<ViewImage>();
//     view.camera = &garageCamera;
// Where the camera draws nothing the element is see-through (background
// alpha 0) unless background or drawSky says otherwise. Headless (no
// renderer) it only adds one quad to the draw list when that is built.
// It takes no pointers by default (raycastTarget false).
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {

class ViewImage : public UiElement {
public:
    ViewImage() { raycastTarget = false; }

    Handle<Camera> camera;
    Color color{1, 1, 1, 1};        // tint of the picture (alpha fades it)
    Color background{0, 0, 0, 0};   // where the camera draws nothing
    bool drawSky = false;           // the scene's Sky as the background instead
    float resolutionScale = 1.0f;   // picture pixels per drawn pixel
    int samples = 4;                // multisampling of the model's edges (1: none)

    // The view as last drawn (its size in pixels, its camera).
    const RenderTexture& texture() const { return texture_; }

    void draw(UiPainter& painter) override;

private:
    RenderTexture texture_;
};

}  // namespace eng::ui
