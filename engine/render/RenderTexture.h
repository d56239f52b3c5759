#pragma once
// A picture that a camera draws offscreen for the 2D overlays to show: a 3D
// view inside the UI. Its owner (e.g. ui::ViewImage) sets the camera and the
// size in pixels and adds a quad showing it to a DrawList2D (addView). Each
// frame the renderer draws, before the main scene, every view that a quad of
// an overlay shows, into a texture of that size, then shows it in that quad
// in the quad's draw order (so widgets drawn later lie on top of it). A view
// no overlay shows costs nothing; without a renderer (headless) nothing is
// ever drawn. The view draws the whole scene as seen by its camera: keep what
// it shows away from the rest of the world and its far clip short.
//
// The camera needs no "MainCamera" tag (and should have none, so it does not
// become the main one).
#include "engine/core/Handle.h"
#include "engine/render/DrawList2D.h"

namespace eng {

class Camera;

struct RenderTexture {
    static constexpr int kMaxSize = 4096;

    Handle<Camera> camera;  // none or dead: the quad shows nothing
    int width = 0;          // pixels (kept within 1..kMaxSize when drawn); 0: nothing drawn
    int height = 0;
    // Where nothing is drawn; alpha 0 lets what the UI drew under the view show through.
    Color background{0, 0, 0, 0};
    bool drawSky = false;  // the scene's Sky behind the view's objects (opaque)
    int samples = 4;       // multisampling of the view's edges (1: none; capped by the driver)
};

}  // namespace eng
