#pragma once
// A line through a list of points, drawn as a flat ribbon of constant width
// that turns to face the camera. Its material is its own instance (unlit,
// alpha blended, double sided, with a procedural arrow texture); the texture
// runs along the line (u) and across it (v), and the material's main texture
// offset scrolls it: course arrows move by adding to that offset every frame.
//
// Texture modes: Tile repeats the texture every `tileLength` world units of
// line (default twice the width, which keeps the 2:1 arrows unstretched);
// Stretch maps it once over the whole length. Points are in the world or in
// the object's local frame (useWorldSpace false), as set.
#include <span>
#include <vector>

#include "engine/render/Renderable.h"

namespace eng {

enum class LineTextureMode { Stretch, Tile };

struct LineStyle {
    float width = 1.0f;
    Color color{};
    bool loop = false;  // joins the last point back to the first
    LineTextureMode textureMode = LineTextureMode::Tile;
    float tileLength = 0.0f;  // Tile mode; <= 0: 2 * width

    float effectiveTileLength() const { return tileLength > 0.0f ? tileLength : 2.0f * width; }
};

class LineRenderer : public Renderable {
public:
    LineRenderer();
    explicit LineRenderer(std::vector<Vec3> points, LineStyle style = {});

    Kind renderKind() const override { return Kind::Line; }

    const std::vector<Vec3>& points() const { return points_; }
    void setPoints(std::vector<Vec3> points) { points_ = std::move(points); }
    LineStyle& style() { return style_; }
    const LineStyle& style() const { return style_; }
    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool world) { worldSpace_ = world; }

    // The points in world space.
    std::vector<Vec3> worldPoints() const;
    // Length along the points (closing segment included when looped).
    float length() const;

    // Appends the ribbon, in world space, facing `cameraPosition`.
    void buildRibbon(Vec3 cameraPosition, FxGeometry& out) const;

private:
    std::vector<Vec3> points_;
    LineStyle style_;
    bool worldSpace_ = true;
};

// The ribbon of a polyline: two vertices per point (v = 0 and v = 1), u the
// distance along the line divided by the tile length (Tile) or the total
// length (Stretch), sides perpendicular to the line and to the view ray.
void buildLineRibbon(std::span<const Vec3> points, const LineStyle& style, Vec3 cameraPosition, FxGeometry& out);

}  // namespace eng
