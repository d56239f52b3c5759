/*
 * Turns a list of points into a flat ribbon that faces the camera. LineRenderer brings its points
 * into world space where needed and passes them to buildLineRibbon, which appends two vertices per
 * point and two triangles per segment to the caller's geometry. Both constructors create a fresh
 * material, so scrolling one line's texture offset leaves other lines alone.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Placement.h"
#include "engine/math/Vector.h"
#include "engine/render/ProceduralTextures.h"

namespace eng {

namespace {
std::shared_ptr<Material> makeLineMaterial() {
    auto m = Material::make({1, 1, 1, 1}, Shading::Unlit);
    m->setBlend(BlendMode::Transparent);
    m->setDoubleSided(true);
    m->setMainTexture(ProceduralTextures::arrows());
    return m;
}
}  // namespace

LineRenderer::LineRenderer() { setOwnMaterial(makeLineMaterial()); }

LineRenderer::LineRenderer(std::vector<Vec3> points, LineStyle style)
    : points_(std::move(points)), style_(style) {
    setOwnMaterial(makeLineMaterial());
}

std::vector<Vec3> LineRenderer::worldPoints() const {
    if (worldSpace_) return points_;
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (const Vec3& p : points_) out.push_back(placement().transformPoint(p));
    return out;
}

float LineRenderer::length() const {
    const std::vector<Vec3> pts = worldPoints();
    float total = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i) total += magnitude(pts[i] - pts[i - 1]);
    // Same more-than-two rule as buildLineRibbon, so the length matches the ribbon drawn.
    if (style_.loop && pts.size() > 2) total += magnitude(pts.front() - pts.back());
    return total;
}

void LineRenderer::buildRibbon(Vec3 cameraPosition, FxGeometry& out) const {
    if (worldSpace_) {
        buildLineRibbon(points_, style_, cameraPosition, out);
        return;
    }
    const std::vector<Vec3> pts = worldPoints();
    buildLineRibbon(pts, style_, cameraPosition, out);
}

void buildLineRibbon(std::span<const Vec3> input, const LineStyle& style, Vec3 camera, FxGeometry& out) {
    // A looped line repeats its first point at the end; read through an
    // index rather than copying the points (this runs every frame).
    const bool closed = style.loop && input.size() > 2;
    // Three looped points give n = 4, with index 3 reading point 0 again. Two points stay open, as
    // closing them would only retrace the segment.
    const std::size_t n = input.size() + (closed ? 1 : 0);
    if (n < 2) return;
    auto point = [&](std::size_t i) -> const Vec3& { return i < input.size() ? input[i] : input[0]; };

    float total = 0.0f;
    for (std::size_t i = 1; i < n; ++i) total += magnitude(point(i) - point(i - 1));
    // Texture u per world unit: in Tile mode, width 1 without a tileLength divides by 2, so u
    // grows by 0.5 per unit. A line of no length gets 0 instead of a division by zero.
    const float divisor = style.textureMode == LineTextureMode::Stretch ? total : style.effectiveTileLength();
    const float uScale = divisor > 1e-6f ? 1.0f / divisor : 0.0f;

    // `out` may already hold other geometry, so this ribbon's indices count from its current end.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const float half = style.width * 0.5f;
    Vec3 lastSide{0.0f, 1.0f, 0.0f};
    float along = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& here = point(i);
        if (i > 0) along += magnitude(here - point(i - 1));
        // Tangent from the neighbours; a looped line's seam uses both ends.
        Vec3 prev = i > 0 ? point(i - 1) : here;
        Vec3 next = i + 1 < n ? point(i + 1) : here;
        // With n = 4 both ends take points 2 and 1 as neighbours, so they get the same side vector
        // and the seam closes without a notch.
        if (closed && (i == 0 || i + 1 == n)) {
            prev = point(n - 2);
            next = point(1);
        }
        const Vec3 tangent = normalized(next - prev);
        Vec3 side = normalized(cross(tangent, camera - here));
        if (sqrMagnitude(side) == 0.0f) side = lastSide;  // looking straight along the line
        lastSide = side;
        const float u = along * uScale;
        out.vertices.push_back({here - side * half, style.color, {u, 0.0f}});
        out.vertices.push_back({here + side * half, style.color, {u, 1.0f}});
    }
    // Both triangles share the diagonal a-d and are wound to face the camera, since cross(side,
    // tangent) points toward it.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        out.indices.insert(out.indices.end(), {a, b, d, a, d, c});
    }
}

}  // namespace eng
