/*
 * Builds, merges and recolours the CPU mesh arrays, and checks them. The optional arrays are
 * padded to the vertex count before vertices are added or tinted, so one index means the same
 * vertex in each array. append, makeFlat, setColor and tint finish with touch(), which brings
 * about a new upload; addVertex, addTriangle and fillDefaults leave that call to the caller.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/math/Vector.h"

namespace eng {

// Order matters: edges along +z then +x give +y, and swapping b and c gives -y.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) { return normalized(cross(b - a, c - a)); }

std::uint32_t Mesh::addVertex(Vec3 position, Vec3 normal, Color color, Vec2 uv) {
    // Padding comes first: with 3 positions and no colours, 3 default colours go in, so the new
    // one lands at index 3 beside its position.
    fillDefaults();
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// Only grows arrays; one longer than positions stays as it is, and valid() rejects it.
void Mesh::fillDefaults() {
    const std::size_t n = positions.size();
    if (normals.size() < n) normals.resize(n, Vec3(0.0f));
    if (colors.size() < n) colors.resize(n, Color{});
    if (uvs.size() < n) uvs.resize(n, Vec2(0.0f));
}

// `other` must be a different mesh, because its arrays are read while this mesh's arrays grow.
void Mesh::append(const Mesh& other, const Mat4& transform, std::optional<Color> color) {
    fillDefaults();
    const auto base = static_cast<std::uint32_t>(positions.size());
    // Keeps normals perpendicular under uneven scale: doubling x turns (1, 1, 0) into (0.5, 1, 0)
    // before normalizing. The transform's 3x3 part must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
        normals.push_back(i < other.normals.size() ? normalized(normalMatrix * other.normals[i]) : Vec3(0.0f));
        colors.push_back(color ? *color : (i < other.colors.size() ? other.colors[i] : Color{}));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
    }
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const std::uint32_t a = base + other.indices[t];
        const std::uint32_t b = base + other.indices[t + 1];
        const std::uint32_t c = base + other.indices[t + 2];
        if (mirrored)
            addTriangle(a, c, b);
        else
            addTriangle(a, b, c);
    }
    touch();
}

// Builds the new arrays aside, since the old ones are read through their indices until the end. A
// quad of 4 vertices and 6 indices becomes 6 vertices; vertices no triangle uses disappear.
// Indices must be in range, as they are not checked here.
void Mesh::makeFlat() {
    fillDefaults();
    Mesh flat;
    flat.positions.reserve(indices.size());
    flat.normals.reserve(indices.size());
    flat.colors.reserve(indices.size());
    flat.uvs.reserve(indices.size());
    flat.indices.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        const Vec3 n = faceNormal(positions[i0], positions[i1], positions[i2]);
        for (std::uint32_t i : {i0, i1, i2}) {
            flat.indices.push_back(static_cast<std::uint32_t>(flat.positions.size()));
            flat.positions.push_back(positions[i]);
            flat.normals.push_back(n);
            flat.colors.push_back(colors[i]);
            flat.uvs.push_back(uvs[i]);
        }
    }
    positions = std::move(flat.positions);
    normals = std::move(flat.normals);
    colors = std::move(flat.colors);
    uvs = std::move(flat.uvs);
    indices = std::move(flat.indices);
    touch();
}

void Mesh::setColor(Color color) {
    colors.assign(positions.size(), color);
    touch();
}

void Mesh::tint(Color color) {
    fillDefaults();
    for (Color& c : colors) c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    touch();
}

Bounds Mesh::bounds() const {
    // An empty mesh yields a zero box. Otherwise the box starts at the first vertex, so a mesh far
    // from the origin does not stretch to include it.
    if (positions.empty()) return {};
    Bounds b{positions.front(), positions.front()};
    for (const Vec3& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

bool Mesh::valid() const {
    const std::size_t n = positions.size();
    auto okSize = [n](std::size_t s) { return s == 0 || s == n; };
    if (!okSize(normals.size()) || !okSize(colors.size()) || !okSize(uvs.size())) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

}  // namespace eng
