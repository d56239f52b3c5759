#pragma once
// Screen-space drawing handed from the UI (and the desktop ad panels) to the
// renderer: solid or textured quads with colours, in submission order, with
// optional clip rectangles. Coordinates are pixels with the origin at the
// bottom-left corner of the screen and y up. Textures are CPU images; the
// renderer uploads an image again whenever its version changes.
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom-left corner
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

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
};

class DrawList2D {
public:
    void clear() {
        quads_.clear();
        clips_.clear();
    }
    void addRect(Rect r, Color c) { push({r, {0, 0, 1, 1}, c, nullptr, currentClip()}); }
    void addImage(Rect r, const Image& image, Rect uv = {0, 0, 1, 1}, Color tint = {}) {
        push({r, uv, tint, &image, currentClip()});
    }
    void pushClip(Rect r) { clips_.push_back(r); }
    void popClip() {
        if (!clips_.empty()) clips_.pop_back();
    }
    const std::vector<DrawQuad>& quads() const { return quads_; }

private:
    Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }
    void push(DrawQuad q) { quads_.push_back(q); }

    std::vector<DrawQuad> quads_;
    std::vector<Rect> clips_;
};

}  // namespace eng
