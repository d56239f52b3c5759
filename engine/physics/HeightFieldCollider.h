#pragma once
// A static terrain collider over a regular grid of heights. Layout: `width`
// samples along the object's x, `depth` along z, row by row
// (heights[z * width + x]); sample (x, z) sits at local
// (x * cellSize, height, z * cellSize) from the object's origin plus `center`,
// so the object marks a corner of the terrain, not its middle. Each cell is
// split along its diagonal from (x, z) to (x + 1, z + 1), which is how the
// renderer's terrain mesh splits it too. Always static. The collider keeps its
// own copy of the heights.
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class HeightFieldCollider final : public Collider {
public:
    HeightFieldCollider();

    // At least 2 × 2 samples, a positive cell size and width × depth heights;
    // anything else leaves the collider without a shape (logged).
    void setHeights(int width, int depth, float cellSize, std::vector<float> heights);
    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    const std::vector<float>& heights() const { return heights_; }

private:
    bool buildShape(detail::ShapeParts& out, Vec3 scale) const override;
    int width_ = 0;
    int depth_ = 0;
    float cellSize_ = 1.0f;
    std::vector<float> heights_;
};

}  // namespace eng
