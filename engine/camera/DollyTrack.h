#pragma once
// A dolly track: a smooth path through waypoints given in the track object's
// own frame, for a DollyCart to run along. The path is a centripetal
// Catmull-Rom spline that passes through every waypoint in order without
// overshooting between unevenly spaced ones (an open track's ends get phantom
// neighbours mirrored through the end points; a looped track joins the last
// waypoint back to the first). Repeated waypoints make a still piece.
//
// Positions on the path are normalised by distance: 0 is the start, 1 the end
// (on a looped track, back at the start), and 0.5 the point halfway along its
// length, however unevenly the waypoints are spaced. The length is measured
// on a table of samples (32 per piece) in the track's own units, so a scaled
// track object reports its unscaled length. Positions and directions are
// returned in world space. Fewer than two waypoints give a path of length 0
// at the only waypoint (or at the track object).
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class DollyTrack : public Component {
public:
    void setWaypoints(std::vector<Vec3> localPoints);
    const std::vector<Vec3>& waypoints() const { return points_; }
    void setLooped(bool looped);
    bool looped() const { return looped_; }

    float pathLength() const { return length_; }
    // Normalised positions outside 0..1 clamp (or wrap on a looped track).
    float clampPosition(float normalized) const;
    Vec3 evaluatePosition(float normalized) const;
    Vec3 evaluateTangent(float normalized) const;  // unit direction of travel
    Quat evaluateOrientation(float normalized) const;  // +z along the tangent, y up
    // The same in the track's own frame.
    Vec3 evaluateLocalPosition(float normalized) const;

private:
    static constexpr int kSamplesPerPiece = 32;

    void rebuild();
    int pieceCount() const;
    Vec3 splinePoint(float u) const;  // u in 0..pieceCount
    float parameterAt(float normalized) const;

    std::vector<Vec3> points_;
    bool looped_ = false;
    std::vector<float> cumulative_;  // length at u = i / kSamplesPerPiece
    float length_ = 0.0f;
};

}  // namespace eng
