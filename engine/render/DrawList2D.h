#pragma once
// Screen-space drawing handed from the UI (and the desktop ad panels) to the
// renderer: solid or textured quads with colours, in submission order, with
// optional clip rectangles. Coordinates are pixels with the origin at the
// bottom-left corner of the screen and y up. Textures are CPU images; the
// renderer uploads an image again whenever its version changes.
//
// Every quad carries the transform current when it was added (setTransform;
// identity by default), applied to its corners when drawn: that is how the
// UI scales and rotates elements. Clip rectangles stay axis-aligned screen
// rectangles. A quad may show a RenderTexture (addView) instead of an image:
// the renderer draws that camera's picture first and shows it there.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/render/Transform2D.h"

namespace eng {

struct RenderTexture;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// An RGBA8 image, rows bottom to top. Bump `version` after changing pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1;
    bool smooth = true;  // linear filtering (false: nearest)
};

struct DrawQuad {
    Rect rect;
    Rect uv{0, 0, 1, 1};  // in the image, 0..1, origin bottom-left
    Color color;
    const Image* image = nullptr;  // null: solid colour
    Rect clip;  // w == 0: no clipping
    Transform2D transform;
    const RenderTexture* view = nullptr;  // set: shows this view's picture instead of `image`
};

class DrawList2D {
public:
    void clear() {
        quads_.clear();
        clips_.clear();
        transform_ = {};
    }
    void addRect(Rect r, Color c) { push(r, {0, 0, 1, 1}, c, nullptr, nullptr); }
    void addImage(Rect r, const Image& image, Rect uv = {0, 0, 1, 1}, Color tint = {}) {
        push(r, uv, tint, &image, nullptr);
    }
    // The picture of a 3D view; uv and tint as for images.
    void addView(Rect r, const RenderTexture& view, Rect uv = {0, 0, 1, 1}, Color tint = {}) {
        push(r, uv, tint, nullptr, &view);
    }
    void setTransform(const Transform2D& t) { transform_ = t; }
    const Transform2D& transform() const { return transform_; }
    void pushClip(Rect r) { clips_.push_back(r); }
    void popClip() {
        if (!clips_.empty()) clips_.pop_back();
    }
    const std::vector<DrawQuad>& quads() const { return quads_; }

private:
    Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }
    void push(Rect r, Rect uv, Color c, const Image* image, const RenderTexture* view) {
        DrawQuad& q = quads_.emplace_back();
        q.rect = r;
        q.uv = uv;
        q.color = c;
        q.image = image;
        q.clip = currentClip();
        q.transform = transform_;
        q.view = view;
    }

    std::vector<DrawQuad> quads_;
    std::vector<Rect> clips_;
    Transform2D transform_;
};

}  // namespace eng
