/*
 * Evaluates a spline whose own parameter u counts pieces, and maps distance along the path onto u
 * so that equal steps in position cover equal lengths. Changing the waypoints or the loop flag
 * rebuilds a table of cumulative lengths. A query normalises its position, searches that table for
 * u and evaluates the spline there in the local frame; the object's placement then takes the
 * result to world space.
 */
#include "engine/camera/DollyTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

namespace eng {

void DollyTrack::setWaypoints(std::vector<Vec3> localPoints) {
    points_ = std::move(localPoints);
    rebuild();
}

void DollyTrack::setLooped(bool looped) {
    looped_ = looped;
    rebuild();
}

int DollyTrack::pieceCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    // Four waypoints make three pieces when open and four when looped, the last one leading back
    // to the first.
    return looped_ ? n : n - 1;
}

Vec3 DollyTrack::splinePoint(float u) const {
    const int n = static_cast<int>(points_.size());
    const int pieces = pieceCount();
    if (pieces == 0) return n == 1 ? points_[0] : Vec3(0.0f);
    u = std::clamp(u, 0.0f, static_cast<float>(pieces));
    // At the very end u equals the piece count; with 3 pieces, u = 3 becomes piece 2 with f = 1,
    // which lands on the last waypoint.
    const int i = std::min(static_cast<int>(std::floor(u)), pieces - 1);
    const float f = u - static_cast<float>(i);
    // An open track's ends get phantom neighbours mirrored through them.
    const auto at = [&](int k) -> Vec3 {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // remainder: with n = 4, k = -1 gives 3.
        if (looped_) return points_[static_cast<std::size_t>(((k % n) + n) % n)];
        if (k < 0) return 2.0f * points_[0] - points_[1];
        if (k >= n) return 2.0f * points_[static_cast<std::size_t>(n - 1)] - points_[static_cast<std::size_t>(n - 2)];
        return points_[static_cast<std::size_t>(k)];
    };
    const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Centripetal knots (square root of the chord length) keep unevenly
    // spaced waypoints from overshooting or looping.
    const auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(magnitude(b - a)), 1e-4f); };
    const float t0 = 0.0f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * f;
    // Linear interpolation over the knot interval ta..tb. Three rounds of it reduce four points to
    // one, giving p1 at t1 and p2 at t2.
    const auto mix = [t](Vec3 a, Vec3 b, float ta, float tb) { return (a * (tb - t) + b * (t - ta)) / (tb - ta); };
    const Vec3 a1 = mix(p0, p1, t0, t1), a2 = mix(p1, p2, t1, t2), a3 = mix(p2, p3, t2, t3);
    const Vec3 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

// Sums the chords between samples, so entry s holds the length from the start to u = s /
// kSamplesPerPiece. With no pieces the table stays empty and the length 0, which parameterAt
// checks for.
void DollyTrack::rebuild() {
    cumulative_.clear();
    length_ = 0.0f;
    const int pieces = pieceCount();
    if (pieces == 0) return;
    const int samples = pieces * kSamplesPerPiece;
    cumulative_.reserve(static_cast<std::size_t>(samples) + 1);
    cumulative_.push_back(0.0f);
    Vec3 prev = splinePoint(0.0f);
    for (int s = 1; s <= samples; ++s) {
        const Vec3 p = splinePoint(static_cast<float>(s) / kSamplesPerPiece);
        length_ += magnitude(p - prev);
        cumulative_.push_back(length_);
        prev = p;
    }
}

float DollyTrack::clampPosition(float normalized) const {
    if (!std::isfinite(normalized)) return 0.0f;
    if (looped_) {
        const float r = normalized - std::floor(normalized);
        // A tiny negative input can round to exactly 1 after the subtraction; it becomes 0 to keep
        // the range half-open. An input of -0.25 gives 0.75, and 1 gives 0.
        return r >= 1.0f ? 0.0f : r;
    }
    return clamp01(normalized);
}

float DollyTrack::parameterAt(float normalized) const {
    if (cumulative_.empty() || length_ <= 0.0f) return 0.0f;
    const float d = clampPosition(normalized) * length_;
    // The end of an open track is returned exactly, free of rounding from the table search.
    if (!looped_ && normalized >= 1.0f) return static_cast<float>(pieceCount());
    // Finds the first entry not below d, so d lies between that entry and the one before. With
    // entries 0, 1, 3 and d = 2, hi is 2 and f is 0.5, so u is 1.5 / 32.
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    if (it == cumulative_.begin()) return 0.0f;
    if (it == cumulative_.end()) return static_cast<float>(pieceCount());
    const std::size_t hi = static_cast<std::size_t>(it - cumulative_.begin());
    const float a = cumulative_[hi - 1], b = cumulative_[hi];
    const float f = b > a ? (d - a) / (b - a) : 0.0f;
    return (static_cast<float>(hi - 1) + f) / kSamplesPerPiece;
}

Vec3 DollyTrack::evaluateLocalPosition(float normalized) const { return splinePoint(parameterAt(normalized)); }

Vec3 DollyTrack::evaluatePosition(float normalized) const {
    return placement().transformPoint(evaluateLocalPosition(normalized));
}

Vec3 DollyTrack::evaluateTangent(float pathPosition) const {
    const int pieces = pieceCount();
    if (pieces == 0) return placement().forward();
    const float u = parameterAt(pathPosition);
    // Half a sample spacing to each side of u. The tangent is the difference of the two points; on
    // an open track the interval is cut off at the ends and becomes one-sided there.
    constexpr float h = 0.5f / kSamplesPerPiece;
    const float lo = looped_ ? u - h : std::max(0.0f, u - h);
    const float hi = looped_ ? u + h : std::min(static_cast<float>(pieces), u + h);
    const auto wrapU = [&](float x) {
        if (!looped_) return x;
        // Carries a sample across the seam of a loop: with 4 pieces, -0.015625 becomes 3.984375.
        const float p = static_cast<float>(pieces);
        return x - std::floor(x / p) * p;
    };
    const Vec3 d = splinePoint(wrapU(hi)) - splinePoint(wrapU(lo));
    const Vec3 world = placement().transformDirection(d);
    const Vec3 n = eng::normalized(world);
    // If the difference has no usable direction, the track object's forward stands in, so callers
    // still get a heading.
    return magnitude(n) > 0.0f ? n : placement().forward();
}

Quat DollyTrack::evaluateOrientation(float normalized) const { return lookRotation(evaluateTangent(normalized)); }

}  // namespace eng
