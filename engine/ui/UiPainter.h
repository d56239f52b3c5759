#pragma once
// Drawing helpers over a DrawList2D for the widgets: solid and rounded
// rectangles, soft shadows, circles, images and text, in screen pixels.
// Rounded shapes and shadows are nine-slice quads over small anti-aliased
// mask textures generated once per pixel radius (ShapeCache), so they stay
// crisp at any size using nothing but the draw list's textured quads.
//
// The painter keeps a stack of tints (colour multiplier and saturation) and
// of clip rectangles; nested clips intersect, and nothing is drawn while the
// current clip is empty. Widgets draw in laid-out pixels; the UI system sets
// each element's render transform (setTransform) before it draws, which the
// draw list stamps on every quad. A clip pushed under a transform clips to
// the screen bounds of the transformed rectangle.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Transform2D.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {

class FontLibrary;

class ShapeCache {
public:
    static constexpr int kMaxRadius = 128;
    // A (2r+2)-square mask: a rounded square of corner radius r, white with
    // anti-aliased alpha, whose middle two rows and columns are solid.
    const eng::Image& roundedMask(int radius);
    // The same square blurred by `blur` pixels: a (2(r+b)+2)-square.
    const eng::Image& shadowMask(int radius, int blur);

private:
    std::map<int, std::unique_ptr<eng::Image>> rounded_;
    std::map<std::pair<int, int>, std::unique_ptr<eng::Image>> shadows_;
};

class UiPainter {
public:
    UiPainter(DrawList2D& list, ShapeCache& shapes, FontLibrary& fonts)
        : list_(&list), shapes_(&shapes), fonts_(&fonts) {}

    // Back to no tint, no clip and scale 1, keeping the stacks' room (the UI
    // system draws every frame with one painter).
    void reset() {
        tints_.clear();
        clips_.clear();
        scale_ = 1.0f;
    }

    DrawList2D& list() { return *list_; }
    FontLibrary& fonts() { return *fonts_; }
    // Canvas units to pixels for the canvas being drawn.
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }
    const Transform2D& transform() const { return list_->transform(); }
    void setTransform(const Transform2D& t) { list_->setTransform(t); }

    void pushTint(const UiTint& tint);
    void popTint();
    void pushClip(Rect r);
    void popClip();
    bool clippedAway() const { return !clips_.empty() && clips_.back().empty; }
    // The current clip (w == 0: none).
    Rect clip() const;

    // The colour after the tint stack.
    Color apply(Color c) const;

    void rect(Rect r, Color c);
    void roundedRect(Rect r, float radiusPx, Color c);
    // A filled rounded rectangle with an outline of `width` pixels outside it.
    void roundedRectOutlined(Rect r, float radiusPx, Color fill, float outlineWidth, Color outline);
    // A soft shadow of a rounded rectangle `r`, spread over `blurPx`.
    void shadow(Rect r, float radiusPx, float blurPx, Color c);
    void circle(Vec2 centre, float radius, Color c);
    void image(Rect r, const eng::Image& image, Rect uv, Color tint);
    // The picture of a 3D view (see RenderTexture).
    void view(Rect r, const RenderTexture& view, Color tint);

private:
    struct Clip {
        Rect rect;
        bool empty;
    };
    void nineSlice(Rect r, const eng::Image& tex, float cornerTexels, float cornerPx, Color c);

    DrawList2D* list_;
    ShapeCache* shapes_;
    FontLibrary* fonts_;
    float scale_ = 1.0f;
    std::vector<UiTint> tints_;
    std::vector<Clip> clips_;
};

}  // namespace eng::ui
