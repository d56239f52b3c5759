#pragma once
// A triangle mesh on the CPU: positions, normals, per-vertex colours, texture
// coordinates and triangle indices. Meshes are plain data shared between
// MeshRenderers (std::shared_ptr<Mesh>); the renderer uploads a mesh to the
// GPU on first use and again whenever its version changes (call touch()
// after editing the arrays).
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a)
// points to; seen from that side it runs clockwise (the left-handed world's
// convention; the renderer culls the other side). Flat shading: makeFlat()
// gives every triangle its own three vertices carrying the face normal, which
// is how the procedural meshes come out of MeshFactory.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;          // empty or one per position
    std::vector<Color> colors;          // empty (white) or one per position
    std::vector<Vec2> uvs;              // empty (zero) or one per position
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // Adds a vertex (normal, colour and uv default when the arrays are in
    // use) and returns its index.
    std::uint32_t addVertex(Vec3 position, Vec3 normal = Vec3(0.0f), Color color = {}, Vec2 uv = Vec2(0.0f));
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Appends another mesh, its positions moved by `transform` and its
    // normals by the transform's inverse transpose; a mirroring transform
    // (negative determinant) flips the appended triangles so they still face
    // outward. With `color` every appended vertex takes that colour.
    void append(const Mesh& other, const Mat4& transform = Mat4(1.0f), std::optional<Color> color = std::nullopt);

    // One vertex per triangle corner, each with its face normal.
    void makeFlat();
    // Sets every vertex's colour.
    void setColor(Color color);
    // Multiplies every vertex's colour.
    void tint(Color color);

    Bounds bounds() const;
    // Fills in the optional arrays so that all four have one entry per vertex.
    void fillDefaults();
    // Consistency: array lengths match, every index is in range.
    bool valid() const;

private:
    std::uint64_t version_ = 1;
};

// The normal of triangle (a, b, c) by the winding rule above (zero when degenerate).
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c);

}  // namespace eng
