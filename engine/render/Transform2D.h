#pragma once
// A 2D affine transform of screen points (pixels, origin bottom-left, y up):
// x' = xx * x + yx * y + tx, y' = xy * x + yy * y + ty. The UI stamps one on
// every quad it draws so that scaled and rotated elements need no change in
// how widgets compute their rectangles.
#include <algorithm>
#include <cmath>

#include "engine/render/Rect.h"

namespace eng {

struct Transform2D {
    float xx = 1, xy = 0, yx = 0, yy = 1, tx = 0, ty = 0;

    static Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // Scale, then rotate counter-clockwise by `degrees`, about the point (cx, cy).
    static Transform2D about(float cx, float cy, float sx, float sy, float degrees, float moveX = 0, float moveY = 0) {
        const float rad = degrees * 0.017453292519943295f;
        const float c = std::cos(rad), s = std::sin(rad);
        Transform2D t{c * sx, s * sx, -s * sy, c * sy, 0, 0};
        t.tx = cx + moveX - (t.xx * cx + t.yx * cy);
        t.ty = cy + moveY - (t.xy * cx + t.yy * cy);
        return t;
    }

    bool isIdentity() const { return xx == 1 && xy == 0 && yx == 0 && yy == 1 && tx == 0 && ty == 0; }
    float determinant() const { return xx * yy - yx * xy; }

    void apply(float x, float y, float& ox, float& oy) const {
        ox = xx * x + yx * y + tx;
        oy = xy * x + yy * y + ty;
    }
    // This after `inner` (applies `inner` first).
    Transform2D operator*(const Transform2D& inner) const {
        Transform2D r;
        r.xx = xx * inner.xx + yx * inner.xy;
        r.xy = xy * inner.xx + yy * inner.xy;
        r.yx = xx * inner.yx + yx * inner.yy;
        r.yy = xy * inner.yx + yy * inner.yy;
        r.tx = xx * inner.tx + yx * inner.ty + tx;
        r.ty = xy * inner.tx + yy * inner.ty + ty;
        return r;
    }
    // False (and `out` untouched) when it squashes the plane flat (a zero scale).
    bool inverse(Transform2D& out) const {
        const float det = determinant();
        if (!(std::fabs(det) > 1e-12f)) return false;
        const float inv = 1.0f / det;
        Transform2D r;
        r.xx = yy * inv;
        r.xy = -xy * inv;
        r.yx = -yx * inv;
        r.yy = xx * inv;
        r.tx = -(r.xx * tx + r.yx * ty);
        r.ty = -(r.xy * tx + r.yy * ty);
        out = r;
        return true;
    }
    // The axis-aligned bounds of a transformed rectangle.
    Rect bounds(Rect r) const {
        float xs[4], ys[4];
        apply(r.x, r.y, xs[0], ys[0]);
        apply(r.x + r.w, r.y, xs[1], ys[1]);
        apply(r.x, r.y + r.h, xs[2], ys[2]);
        apply(r.x + r.w, r.y + r.h, xs[3], ys[3]);
        const float x0 = std::min({xs[0], xs[1], xs[2], xs[3]}), x1 = std::max({xs[0], xs[1], xs[2], xs[3]});
        const float y0 = std::min({ys[0], ys[1], ys[2], ys[3]}), y1 = std::max({ys[0], ys[1], ys[2], ys[3]});
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace eng
