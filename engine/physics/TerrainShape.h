#pragma once
// Bullet's height field with a coarse height range per block of cells.
// Bullet hands a body every triangle under its bound's footprint, however
// far above them it flies, and a terrain's bound reaches from its lowest
// valley to its highest peak, so every body over the terrain pays for that
// walk every step. Here a query whose bound lies wholly above (or below)
// every block it covers ends before the walk; any other query gets exactly
// the base class's triangles.
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace eng::detail {

class TerrainShape final : public btHeightfieldTerrainShape {
public:
    static constexpr int kBlockCells = 2;

    // `heights` (width x depth, row by row along x) must outlive the shape.
    TerrainShape(int width, int depth, const float* heights, float minHeight, float maxHeight);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

    // Whether some block under the bound's footprint reaches its height range
    // (bound in the shape's local, scaled frame, as processAllTriangles takes it).
    bool mayTouch(const btVector3& aabbMin, const btVector3& aabbMax) const;

private:
    struct Range {
        float low, high;
    };
    int blocksX_ = 0;
    int blocksZ_ = 0;
    std::vector<Range> blocks_;  // per block of cells, its corner samples included
};

}  // namespace eng::detail
