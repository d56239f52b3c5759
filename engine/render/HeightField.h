#pragma once
// A height field: a regular grid of terrain heights, shared by the terrain
// mesh (MeshFactory::terrain) and the physics layer's terrain collider, so
// that both are built from the same numbers. Plain data, standard library
// only.
//
// Layout: `width` samples along local x, `depth` samples along local z, row
// by row: heights[z * width + x]. Sample (x, z) sits at local position
// (x * cellSize, heights[...], z * cellSize), so the grid spans
// [0, (width - 1) * cellSize] on x and [0, (depth - 1) * cellSize] on z from
// the owning object's origin (a corner, not the centre). Heights are in world
// units before the object's scale.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace eng {

struct HeightField {
    int width = 0;   // samples along x (at least 2 for a surface)
    int depth = 0;   // samples along z (at least 2 for a surface)
    float cellSize = 1.0f;
    std::vector<float> heights;  // width * depth values

    HeightField() = default;
    HeightField(int w, int d, float cell, float fill = 0.0f)
        : width(w), depth(d), cellSize(cell), heights(static_cast<std::size_t>(std::max(w, 0) * std::max(d, 0)), fill) {}

    bool valid() const {
        return width >= 2 && depth >= 2 && cellSize > 0.0f &&
               heights.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
    }
    float sizeX() const { return static_cast<float>(width - 1) * cellSize; }
    float sizeZ() const { return static_cast<float>(depth - 1) * cellSize; }

    float& at(int x, int z) { return heights[static_cast<std::size_t>(z) * width + x]; }
    float at(int x, int z) const { return heights[static_cast<std::size_t>(z) * width + x]; }

    float minHeight() const { return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end()); }
    float maxHeight() const { return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end()); }

    // Height at a local (x, z) position, interpolated over the triangle of
    // the cell that contains it, exactly as the terrain mesh splits each cell
    // (diagonal from (x0, z0) to (x1, z1)). Positions outside the grid are
    // clamped to its edge.
    float heightAt(float localX, float localZ) const {
        if (!valid()) return 0.0f;
        const float gx = std::clamp(localX / cellSize, 0.0f, static_cast<float>(width - 1));
        const float gz = std::clamp(localZ / cellSize, 0.0f, static_cast<float>(depth - 1));
        const int x0 = std::min(static_cast<int>(gx), width - 2);
        const int z0 = std::min(static_cast<int>(gz), depth - 2);
        const float fx = gx - static_cast<float>(x0);
        const float fz = gz - static_cast<float>(z0);
        const float h00 = at(x0, z0), h10 = at(x0 + 1, z0), h01 = at(x0, z0 + 1), h11 = at(x0 + 1, z0 + 1);
        if (fx >= fz)  // triangle (x0,z0) (x1,z0) (x1,z1)
            return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
        return h00 + (h11 - h01) * fx + (h01 - h00) * fz;  // triangle (x0,z0) (x1,z1) (x0,z1)
    }
};

}  // namespace eng
