/*
 * Sizes a render texture to the element's drawn rectangle, copies the view's settings into it and
 * hands it to the painter, afresh on each draw.
 */
#include "engine/ui/ViewImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace eng::ui {

void ViewImage::draw(UiPainter& p) {
    const Rect r = screenRect();
    Camera* cam = camera.get();
    if (!cam || r.w <= 0 || r.h <= 0) return;
    // The picture matches the drawn size, so a scaled-up view stays sharp.
    const Transform2D& t = p.transform();
    // Lengths of the transform's axes, so rotation does not change the picture size. A width of
    // 300 at scale 2 and resolutionScale 0.5 gives 300 pixels.
    const float sx = std::hypot(t.xx, t.xy), sy = std::hypot(t.yx, t.yy);
    const float k = std::isfinite(resolutionScale) ? std::clamp(resolutionScale, 0.05f, 4.0f) : 1.0f;
    auto pixels = [k](float v) {
        return static_cast<int>(std::clamp(std::lround(v * k), 0L, static_cast<long>(RenderTexture::kMaxSize)));
    };
    texture_.camera = cam;
    texture_.width = pixels(r.w * sx);
    texture_.height = pixels(r.h * sy);
    texture_.background = background;
    texture_.drawSky = drawSky;
    texture_.samples = samples;
    if (texture_.width <= 0 || texture_.height <= 0) return;
    p.view(r, texture_, color);
}

}  // namespace eng::ui
