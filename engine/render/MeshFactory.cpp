/*
 * Generates basic solids and terrain as Mesh values. Box, quad and plane are assembled by addQuad;
 * sphere, cylinder, cone and capsule are outlines passed to revolve; the torus wraps a grid of its
 * own. revolve and torus share vertices with zero normals until makeFlat splits them, while
 * addQuad and terrainCells write face normals directly. Corner order decides which side of a
 * triangle is visible, so it must stay in step with the normals.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Vector.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;

// A quad around `center` spanned by half-axes u and v; it faces cross(v, u).
void addQuad(Mesh& m, Vec3 center, Vec3 u, Vec3 v, Color color) {
    // The first triangle's cross product is cross(2v, 2u + 2v) = 4 * cross(v, u), so winding and
    // stored normal agree. Swapping u and v turns the quad around.
    const Vec3 n = normalized(cross(v, u));
    const auto a = m.addVertex(center - u - v, n, color, {0.0f, 0.0f});
    const auto b = m.addVertex(center - u + v, n, color, {0.0f, 1.0f});
    const auto c = m.addVertex(center + u + v, n, color, {1.0f, 1.0f});
    const auto d = m.addVertex(center + u - v, n, color, {1.0f, 0.0f});
    m.addTriangle(a, b, c);
    m.addTriangle(a, c, d);
}

// Compares the squared length of the cross product, so a triangle counts as empty when twice its
// area is under 1e-6. The limit is absolute and does not scale with the shape.
bool degenerate(const Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return sqrMagnitude(cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a])) < 1e-12f;
}

// Revolves a profile of (radius, y) points, listed from the bottom up along
// the outside of the shape, about the y axis. Turning by +angle moves +z
// toward +x, so cells (i, j) (i, j+1) (i+1, j+1) (i+1, j) run clockwise seen
// from outside.
Mesh revolve(const std::vector<Vec2>& profile, int segments, Color color) {
    segments = std::max(segments, 3);
    Mesh m;
    const int rows = static_cast<int>(profile.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j <= segments; ++j) {
            // j runs up to `segments` inclusive, so the seam has two columns at the same place,
            // one with u = 0 and one with u = 1. Sharing them would squeeze the whole texture
            // backwards into the last cell.
            const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec2 p = profile[static_cast<std::size_t>(i)];
            m.addVertex({p.x * std::sin(a), p.y, p.x * std::cos(a)}, Vec3(0.0f), color,
                        {static_cast<float>(j) / static_cast<float>(segments),
                         static_cast<float>(i) / static_cast<float>(std::max(rows - 1, 1))});
        }
    // A row holds segments + 1 vertices: with 8 segments, at(2, 3) is 2 * 9 + 3 = 21.
    auto at = [segments](int i, int j) { return static_cast<std::uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segments; ++j) {
            const auto a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // Where the outline meets the axis a whole row falls on one point and half of each
            // cell is empty. At a bottom pole a and b coincide and only (a, c, d) remains; at a
            // top pole c and d coincide and only (a, b, c) remains.
            if (!degenerate(m, a, b, c)) m.addTriangle(a, b, c);
            if (!degenerate(m, a, c, d)) m.addTriangle(a, c, d);
        }
    // Replaces the zero normals given above and drops pole vertices that no triangle uses.
    m.makeFlat();
    return m;
}

// Deterministic jitter in [-1, 1] for a terrain cell's triangle.
float cellNoise(int x, int z, int t) {
    // Unsigned arithmetic wraps on overflow, so the hash is well defined. It depends only on the
    // cell and triangle numbers, so a cell gets the same shade in terrain() and in
    // terrainChunks().
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^
                      static_cast<std::uint32_t>(t) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits, 0 to 65535, divide to 0 to 2 and shift to -1 to 1.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// t is not clamped here; terrainColor passes a value within 0 to 1.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Each face has its own four vertices, 24 in all, so edges stay hard without makeFlat. In each
// call the order of the two half-axes turns the face outward.
Mesh MeshFactory::box(Vec3 size, Color color) {
    const Vec3 h = size * 0.5f;
    const Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
    Mesh m;
    addQuad(m, y, x, z, color);    // +y: cross(z, x) = +y
    addQuad(m, -y, z, x, color);   // -y
    addQuad(m, x, z, y, color);    // +x: cross(y, z) = +x
    addQuad(m, -x, y, z, color);   // -x
    addQuad(m, z, y, x, color);    // +z: cross(x, y) = +z
    addQuad(m, -z, x, y, color);   // -z
    return m;
}

Mesh MeshFactory::sphere(float radius, int segments, int rings, Color color) {
    rings = std::max(rings, 2);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // With 4 rings the latitudes are -90, -45, 0, 45 and 90 degrees, bottom up as revolve
        // expects.
        const float lat = -kHalfPi + kHalfPi * 2.0f * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(lat), radius * std::sin(lat)});
    }
    // The cosine of a rounded half pi is not exactly zero; setting the radius to 0 closes each
    // pole to one point, which lets revolve drop the empty triangles.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return revolve(profile, segments, color);
}

Mesh MeshFactory::cylinder(float radius, float height, int segments, Color color) {
    const float h = height * 0.5f;
    // The outline goes from the bottom centre out to the rim, up the side and back in, so both
    // caps come from the same revolve call. Listing it top down would turn the faces inward.
    return revolve({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments, color);
}

Mesh MeshFactory::cone(float radius, float height, int segments, Color color) {
    const float h = height * 0.5f;
    return revolve({{0.0f, -h}, {radius, -h}, {0.0f, h}}, segments, color);
}

Mesh MeshFactory::capsule(float radius, float height, int segments, int rings, Color color) {
    // `height` includes the caps: height 4 with radius 1 puts the cap centres at y = -1 and 1. A
    // height below twice the radius gives a plain sphere of that radius.
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    // The rings are split between the two caps, an odd count rounding down: 8 or 9 give 4 bands
    // each.
    const int half = std::max(rings / 2, 1);
    std::vector<Vec2> profile;
    for (int i = 0; i <= half; ++i) {  // bottom cap, -90 .. 0 degrees
        const float a = -kHalfPi + kHalfPi * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
    }
    // Both caps include their 0 degree point, and the band between these two is the straight side.
    // When `straight` is 0 they coincide and revolve leaves that band out.
    for (int i = 0; i <= half; ++i) {  // top cap, 0 .. 90 degrees
        const float a = kHalfPi * static_cast<float>(i) / static_cast<float>(half);
        profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
    }
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return revolve(profile, segments, color);
}

Mesh MeshFactory::torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, Color color) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    Mesh m;
    for (int j = 0; j <= majorSegments; ++j) {
        const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(majorSegments);
        // The ring lies in the xy plane around the z axis; the tube's cross-section is spanned by
        // this direction and z.
        const Vec3 radial{std::cos(a), std::sin(a), 0.0f};
        for (int k = 0; k <= minorSegments; ++k) {
            const float b = kTwoPi * static_cast<float>(k) / static_cast<float>(minorSegments);
            const Vec3 p = radial * (majorRadius + minorRadius * std::cos(b)) + Vec3(0, 0, minorRadius * std::sin(b));
            m.addVertex(p, Vec3(0.0f), color,
                        {static_cast<float>(j) / static_cast<float>(majorSegments),
                         static_cast<float>(k) / static_cast<float>(minorSegments)});
        }
    }
    // Cells (j, k) (j+1, k) (j+1, k+1) (j, k+1): +a moves +x toward +y and +b
    // moves the outer rim toward +z, which runs clockwise seen from outside.
    auto at = [minorSegments](int j, int k) { return static_cast<std::uint32_t>(j * (minorSegments + 1) + k); };
    for (int j = 0; j < majorSegments; ++j)
        for (int k = 0; k < minorSegments; ++k) {
            const auto a = at(j, k), b = at(j + 1, k), c = at(j + 1, k + 1), d = at(j, k + 1);
            m.addTriangle(a, b, c);
            m.addTriangle(a, c, d);
        }
    m.makeFlat();
    return m;
}

Mesh MeshFactory::quad(float width, float height, Color color) {
    Mesh m;
    addQuad(m, Vec3(0.0f), {width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, color);  // faces cross(y, x) = -z
    return m;
}

Mesh MeshFactory::plane(float sizeX, float sizeZ, Color color) {
    Mesh m;
    addQuad(m, Vec3(0.0f), {sizeX * 0.5f, 0, 0}, {0, 0, sizeZ * 0.5f}, color);  // faces +y
    return m;
}

Color MeshFactory::terrainColor(const TerrainPalette& p, float height, float normalY) {
    // Snow is tested before rock and tolerates steeper ground: with a rockSlope of 0.7 it holds
    // down to a normalY of 0.56, so a slope of 0.6 is snow above the snow line and rock below it.
    if (height >= p.snowHeight && normalY >= p.rockSlope * 0.8f) return p.snow;
    if (normalY < p.rockSlope) return p.rock;
    if (height <= p.sandHeight) return p.sand;
    // The floor of 1e-3 keeps the division finite when the snow and sand heights meet. The square
    // root below brings in grassHigh early: a quarter of the way up, t = 0.25 already mixes half
    // of it.
    const float t = std::clamp((height - p.sandHeight) / std::max(p.snowHeight - p.sandHeight, 1e-3f), 0.0f, 1.0f);
    return lerp(p.grassLow, p.grassHigh, std::sqrt(t));
}

namespace {

// The cells [x0, x1) x [z0, z1) of a valid field.
Mesh terrainCells(const HeightField& f, const TerrainPalette& palette, int x0, int z0, int x1, int z1) {
    Mesh m;
    // Two triangles with three vertices of their own make 6 per cell; a 32 by 32 chunk reserves
    // 6144.
    const std::size_t cells = static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(z1 - z0);
    m.positions.reserve(cells * 6);
    m.normals.reserve(cells * 6);
    m.colors.reserve(cells * 6);
    m.uvs.reserve(cells * 6);
    m.indices.reserve(cells * 6);
    // Positions stay in the whole field's frame, so chunks fit together without an offset of their
    // own.
    auto corner = [&f](int x, int z) {
        return Vec3(static_cast<float>(x) * f.cellSize, f.at(x, z), static_cast<float>(z) * f.cellSize);
    };
    auto emit = [&](Vec3 a, Vec3 b, Vec3 c, int x, int z, int t) {
        const Vec3 n = faceNormal(a, b, c);
        Color col = MeshFactory::terrainColor(palette, (a.y + b.y + c.y) / 3.0f, n.y);
        // A variation of 0.1 scales brightness by 0.9 to 1.1, with one factor for all three
        // channels; results are capped at 1 and alpha is kept.
        const float j = 1.0f + palette.variation * cellNoise(x, z, t);
        col = {std::min(col.r * j, 1.0f), std::min(col.g * j, 1.0f), std::min(col.b * j, 1.0f), col.a};
        for (const Vec3& p : {a, b, c}) {
            m.indices.push_back(static_cast<std::uint32_t>(m.positions.size()));
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.colors.push_back(col);
            // The texture repeats once per cell and runs on across chunk borders.
            m.uvs.push_back({p.x / f.cellSize, p.z / f.cellSize});
        }
    };
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
            const Vec3 p00 = corner(x, z), p10 = corner(x + 1, z), p11 = corner(x + 1, z + 1), p01 = corner(x, z + 1);
            // Both halves face up and share the diagonal p00-p11, the split HeightField::heightAt
            // interpolates over. Changing it here alone would make heights read from the field
            // differ from the drawn surface.
            emit(p00, p11, p10, x, z, 0);  // the half with fx >= fz
            emit(p00, p01, p11, x, z, 1);
        }
    m.touch();
    return m;
}

}  // namespace

Mesh MeshFactory::terrain(const HeightField& f, const TerrainPalette& palette) {
    if (!f.valid()) return {};
    // `width` samples bound width - 1 cells, hence the upper limits.
    return terrainCells(f, palette, 0, 0, f.width - 1, f.depth - 1);
}

std::vector<Mesh> MeshFactory::terrainChunks(const HeightField& f, int chunkCells, const TerrainPalette& palette) {
    std::vector<Mesh> chunks;
    if (!f.valid()) return chunks;
    // A step of 0 or less would keep the loops below from advancing.
    chunkCells = std::max(chunkCells, 1);
    // With 101 samples and chunkCells 32, chunks start at 0, 32, 64 and 96, the last only 4 cells
    // wide. Neighbours both read the samples on their common border, so no gap opens. Chunks are
    // listed row by row, x fastest.
    for (int z = 0; z < f.depth - 1; z += chunkCells)
        for (int x = 0; x < f.width - 1; x += chunkCells)
            chunks.push_back(terrainCells(f, palette, x, z, std::min(x + chunkCells, f.width - 1),
                                          std::min(z + chunkCells, f.depth - 1)));
    return chunks;
}

}  // namespace eng
