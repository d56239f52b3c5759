// Procedural meshes: every primitive is closed (its area-weighted normals
// cancel), faces outward (the volume from the divergence theorem is positive
// and close to the solid's own), flat (each triangle's corners carry the
// normal its winding gives); the terrain follows its height field exactly as
// HeightField::heightAt reads it; appending parts keeps them outward.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Vector.h"
#include "engine/render/MeshFactory.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265f;

// Sum of area-weighted normals (zero for a closed surface) and the enclosed
// volume (positive when the triangles face outward).
struct SurfaceMeasure {
    Vec3 normalSum{0.0f};
    float area = 0.0f;
    float volume = 0.0f;
};

SurfaceMeasure measure(const Mesh& m) {
    SurfaceMeasure s;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const Vec3 areaNormal = cross(b - a, c - a) * 0.5f;
        s.normalSum += areaNormal;
        s.area += magnitude(areaNormal);
        s.volume += dot((a + b + c) / 3.0f, areaNormal) / 3.0f;
    }
    return s;
}

// Every corner of every triangle carries the triangle's own face normal.
::testing::AssertionResult isFlat(const Mesh& m) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 n = faceNormal(m.positions[m.indices[t]], m.positions[m.indices[t + 1]], m.positions[m.indices[t + 2]]);
        for (int k = 0; k < 3; ++k) {
            const Vec3 vn = m.normals[m.indices[t + k]];
            if (magnitude(vn - n) > 1e-3f)
                return ::testing::AssertionFailure() << "triangle " << t / 3 << " corner " << k << " normal differs";
        }
    }
    return ::testing::AssertionSuccess();
}

struct PrimitiveCase {
    std::string name;
    std::function<Mesh()> make;
    std::size_t triangles;
    Vec3 size;             // bounding box size
    float volume;          // of the ideal solid
    float volumeTolerance;  // share lost to faceting
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsClosedOutwardFlatAndSized) {
    const PrimitiveCase& c = GetParam();
    const Mesh m = c.make();
    ASSERT_TRUE(m.valid());
    EXPECT_EQ(m.triangleCount(), c.triangles);
    EXPECT_TRUE(isFlat(m));

    const SurfaceMeasure s = measure(m);
    EXPECT_LT(magnitude(s.normalSum), 1e-3f * s.area) << "not closed";
    EXPECT_GT(s.volume, 0.0f) << "faces inward";
    EXPECT_NEAR(s.volume, c.volume, c.volume * c.volumeTolerance);

    const Bounds b = m.bounds();
    EXPECT_NEAR(magnitude(b.center()), 0.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.size()[i], c.size[i], 1e-3f) << "axis " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box", [] { return MeshFactory::box({2, 3, 4}); }, 12, {2, 3, 4}, 24.0f, 1e-4f},
        // 16 segments x 10 rings, less the triangles that collapse at the poles.
        PrimitiveCase{"sphere", [] { return MeshFactory::sphere(2.0f, 16, 10); }, 16 * 10 * 2 - 2 * 16,
                      {4, 4, 4}, 4.0f / 3.0f * kPi * 8.0f, 0.1f},
        PrimitiveCase{"cylinder", [] { return MeshFactory::cylinder(1.0f, 3.0f, 16); }, 4 * 16, {2, 3, 2},
                      kPi * 3.0f, 0.05f},
        PrimitiveCase{"cone", [] { return MeshFactory::cone(1.5f, 2.0f, 16); }, 2 * 16, {3, 2, 3},
                      kPi * 2.25f * 2.0f / 3.0f, 0.05f},
        PrimitiveCase{"capsule", [] { return MeshFactory::capsule(1.0f, 4.0f, 16, 8); }, 16 * 9 * 2 - 2 * 16,
                      {2, 4, 2}, kPi * 2.0f + 4.0f / 3.0f * kPi, 0.08f},
        // The ring lies in the xy plane around +z.
        PrimitiveCase{"torus", [] { return MeshFactory::torus(5.0f, 1.0f, 32, 12); }, 32 * 12 * 2, {12, 12, 2},
                      2.0f * kPi * kPi * 5.0f, 0.08f}),
    [](const auto& info) { return info.param.name; });

TEST(MeshFactoryTest, QuadAndPlaneFaceTheirStatedSides) {
    for (const auto& [mesh, facing] : {std::pair{MeshFactory::quad(2, 1), Vec3(0, 0, -1)},
                                       std::pair{MeshFactory::plane(3, 5), Vec3(0, 1, 0)}}) {
        ASSERT_EQ(mesh.triangleCount(), 2u);
        EXPECT_TRUE(isFlat(mesh));
        for (const Vec3& n : mesh.normals) EXPECT_NEAR(dot(n, facing), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(MeshFactory::plane(3, 5).bounds().size().z, 5.0f, 1e-5f);
}

TEST(MeshFactoryTest, TerrainFollowsItsHeightFieldAndFacesUp) {
    HeightField f(5, 4, 2.0f);
    for (int z = 0; z < f.depth; ++z)
        for (int x = 0; x < f.width; ++x) f.at(x, z) = static_cast<float>((x * 7 + z * 3) % 5) - 1.0f;
    const Mesh m = MeshFactory::terrain(f);
    ASSERT_TRUE(m.valid());
    EXPECT_EQ(m.triangleCount(), 2u * 4u * 3u);
    EXPECT_TRUE(isFlat(m));
    for (const Vec3& n : m.normals) EXPECT_GT(n.y, 0.0f);
    const Bounds b = m.bounds();
    EXPECT_FLOAT_EQ(b.min.x, 0.0f);
    EXPECT_FLOAT_EQ(b.max.x, f.sizeX());
    EXPECT_FLOAT_EQ(b.max.z, f.sizeZ());
    EXPECT_FLOAT_EQ(b.min.y, f.minHeight());
    EXPECT_FLOAT_EQ(b.max.y, f.maxHeight());

    // heightAt (what physics will collide with) lies on the drawn surface.
    auto surfaceAt = [&m](float x, float z) {
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
            auto edge = [](Vec3 p, Vec3 q, float px, float pz) { return (q.x - p.x) * (pz - p.z) - (q.z - p.z) * (px - p.x); };
            const float e0 = edge(a, bb, x, z), e1 = edge(bb, c, x, z), e2 = edge(c, a, x, z);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) {
                const Vec3 n = cross(bb - a, c - a);
                return a.y - (n.x * (x - a.x) + n.z * (z - a.z)) / n.y;
            }
        }
        return NAN;
    };
    for (float x = 0.1f; x < f.sizeX(); x += 0.73f)
        for (float z = 0.1f; z < f.sizeZ(); z += 0.61f) EXPECT_NEAR(f.heightAt(x, z), surfaceAt(x, z), 1e-4f) << x << "," << z;
    EXPECT_FLOAT_EQ(f.heightAt(-5.0f, -5.0f), f.at(0, 0));  // clamped to the edge
    EXPECT_FLOAT_EQ(f.heightAt(4.0f, 2.0f), f.at(2, 1));    // on a sample

    // Cut into pieces, the same triangles in the same frame.
    const std::vector<Mesh> chunks = MeshFactory::terrainChunks(f, 3);
    ASSERT_EQ(chunks.size(), 2u);  // 4 x 3 cells: 3 + 1 across, 3 deep
    Mesh joined;
    for (const Mesh& c : chunks) joined.append(c);
    EXPECT_EQ(joined.triangleCount(), m.triangleCount());
    const SurfaceMeasure whole = measure(m), pieces = measure(joined);
    EXPECT_NEAR(pieces.area, whole.area, 1e-3f);
    EXPECT_NEAR(magnitude(pieces.normalSum - whole.normalSum), 0.0f, 1e-3f);
    EXPECT_EQ(chunks[1].bounds().min.x, 3 * f.cellSize);

    EXPECT_EQ(MeshFactory::terrain(HeightField(1, 5, 1.0f)).vertexCount(), 0u);
    HeightField shortField(3, 3, 1.0f);
    shortField.heights.pop_back();
    EXPECT_EQ(MeshFactory::terrain(shortField).vertexCount(), 0u);
}

TEST(MeshFactoryTest, TerrainColourFollowsHeightAndSlope) {
    const TerrainPalette p;
    struct Case {
        float height, normalY;
        Color expected;
    };
    auto same = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f;
    };
    for (const Case& c : {Case{p.sandHeight - 0.5f, 1.0f, p.sand}, Case{p.sandHeight + 0.01f, 1.0f, p.grassLow},
                          Case{p.snowHeight - 0.01f, 1.0f, p.grassHigh}, Case{p.snowHeight + 5.0f, 0.95f, p.snow},
                          Case{10.0f, p.rockSlope - 0.05f, p.rock}, Case{p.sandHeight - 0.5f, 0.3f, p.rock}}) {
        const Color got = MeshFactory::terrainColor(p, c.height, c.normalY);
        if (same(c.expected, p.grassLow) || same(c.expected, p.grassHigh))
            EXPECT_NEAR(got.g, c.expected.g, 0.01f) << c.height;  // the grass blends with height
        else
            EXPECT_TRUE(same(got, c.expected)) << c.height << " " << c.normalY;
    }
}

TEST(MeshTest, AppendPlacesPartsAndKeepsMirroredOnesOutward) {
    Mesh plane;
    plane.append(MeshFactory::box({1, 1, 1}), glm::translate(Mat4(1.0f), Vec3(5, 0, 0)));
    const Color red{1, 0, 0, 1};
    // A mirrored part (a left wing made from a right one) stays outward.
    plane.append(MeshFactory::box({2, 1, 1}), glm::scale(glm::translate(Mat4(1.0f), Vec3(-5, 0, 0)), Vec3(-1, 1, 1)), red);
    ASSERT_TRUE(plane.valid());
    EXPECT_EQ(plane.triangleCount(), 24u);
    const SurfaceMeasure s = measure(plane);
    EXPECT_NEAR(s.volume, 1.0f + 2.0f, 1e-3f);
    EXPECT_TRUE(isFlat(plane));  // normals moved with the parts
    const Bounds b = plane.bounds();
    EXPECT_FLOAT_EQ(b.min.x, -6.0f);
    EXPECT_FLOAT_EQ(b.max.x, 5.5f);
    for (std::size_t i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(plane.colors[i].g, 1.0f);
    for (std::size_t i = 24; i < plane.vertexCount(); ++i) EXPECT_FLOAT_EQ(plane.colors[i].g, 0.0f);
    const std::uint64_t before = plane.version();
    plane.tint({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_GT(plane.version(), before);
    EXPECT_FLOAT_EQ(plane.colors[30].r, 0.5f);
}

TEST(MeshTest, MakeFlatSplitsSharedCorners) {
    Mesh m;  // a tetrahedron with shared corners
    const auto a = m.addVertex({0, 0, 0}), b = m.addVertex({1, 0, 0}), c = m.addVertex({0, 0, 1}), d = m.addVertex({0, 1, 0});
    m.addTriangle(a, b, c);  // bottom, facing -y
    m.addTriangle(a, d, b);
    m.addTriangle(a, c, d);
    m.addTriangle(b, d, c);
    m.makeFlat();
    EXPECT_EQ(m.vertexCount(), 12u);
    EXPECT_TRUE(isFlat(m));
    EXPECT_NEAR(m.normals[0].y, -1.0f, 1e-6f);
    EXPECT_NEAR(measure(m).volume, 1.0f / 6.0f, 1e-5f);
}

}  // namespace
}  // namespace eng
