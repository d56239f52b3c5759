/*
 * Spares Bullet's heightfield the triangle walk for bounds that clear the ground. The constructor
 * divides the grid into square blocks of cells and stores the lowest and highest sample of each.
 * mayTouch() compares a bound with the blocks under it, and processAllTriangles() goes on to the
 * base class only if one may be reached.
 */
#include "engine/physics/TerrainShape.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

TerrainShape::TerrainShape(int width, int depth, const float* heights, float minHeight, float maxHeight)
    : btHeightfieldTerrainShape(width, depth, heights, minHeight, maxHeight, 1, true) {
    const int cellsX = width - 1, cellsZ = depth - 1;
    // Rounds up so a partial block at the edge is counted: if blocks had 16 cells, 40 cells would
    // give (40 + 15) / 16 = 3.
    blocksX_ = (cellsX + kBlockCells - 1) / kBlockCells;
    blocksZ_ = (cellsZ + kBlockCells - 1) / kBlockCells;
    blocks_.resize(static_cast<std::size_t>(blocksX_) * static_cast<std::size_t>(blocksZ_));
    for (int bz = 0; bz < blocksZ_; ++bz)
        for (int bx = 0; bx < blocksX_; ++bx) {
            // Starts from a real sample; starting from 0 would leave the low at 0 on ground lying
            // wholly above it.
            Range r{heights[static_cast<std::size_t>(bz * kBlockCells) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(bx * kBlockCells)],
                    0.0f};
            r.high = r.low;
            // The end is inclusive because a cell has samples on both its edges, so neighbouring
            // blocks share a row.
            for (int z = bz * kBlockCells; z <= std::min((bz + 1) * kBlockCells, cellsZ); ++z)
                for (int x = bx * kBlockCells; x <= std::min((bx + 1) * kBlockCells, cellsX); ++x) {
                    const float h = heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                    r.low = std::min(r.low, h);
                    r.high = std::max(r.high, h);
                }
            blocks_[static_cast<std::size_t>(bz * blocksX_ + bx)] = r;
        }
}

// Errs towards true: a false alarm costs a walk, a wrong false would lose contacts.
bool TerrainShape::mayTouch(const btVector3& aabbMin, const btVector3& aabbMax) const {
    // Into the base class's grid frame: samples at whole x and z, heights raw.
    const btVector3 inverse(1.0f / m_localScaling.x(), 1.0f / m_localScaling.y(), 1.0f / m_localScaling.z());
    const btVector3 lo = aabbMin * inverse + m_localOrigin, hi = aabbMax * inverse + m_localOrigin;
    // A cell beyond the footprint on each side, as the base class walks, and
    // a little height for rounding.
    const auto block = [](float cell, int count) {
        return std::clamp(static_cast<int>(std::floor(cell)) / kBlockCells, 0, count - 1);
    };
    const int x0 = block(std::max(lo.x() - 1.0f, 0.0f), blocksX_), x1 = block(std::max(hi.x() + 1.0f, 0.0f), blocksX_);
    const int z0 = block(std::max(lo.z() - 1.0f, 0.0f), blocksZ_), z1 = block(std::max(hi.z() + 1.0f, 0.0f), blocksZ_);
    // Grows with height, as float rounding does: for bounds from 100 to 104 it is 0.205.
    const float pad = 1e-3f * (1.0f + std::fabs(lo.y()) + std::fabs(hi.y()));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const Range& r = blocks_[static_cast<std::size_t>(z * blocksX_ + x)];
            if (r.high + pad >= lo.y() && r.low - pad <= hi.y()) return true;
        }
    return false;
}

void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
    if (!mayTouch(aabbMin, aabbMax)) return;
    btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
}

}  // namespace eng::detail
