#pragma once
// The renderer's demo scene: a valley of hills and snowy mountains by the
// sea under a turning cloudy sky, a course of check point rings with a
// scrolling arrow line through them, a plane parked on the grass with its
// exhaust smoking, a second plane in the air, trees and soft fog toward the
// horizon. The camera is fixed, so a screenshot of a given frame is
// repeatable; the windowed test and the frame-time benchmark use it. The
// sky, fog and exhaust come from scenes/demo.json in the engine's content
// folder (eng::DataFolder::of); a broken file throws eng::DataError.
#include "engine/core/Scene.h"

namespace eng {
class DataFolder;
}

namespace content {

// Names and sizes the tests look for.
inline constexpr const char* kDemoCameraName = "Main Camera";
inline constexpr const char* kDemoRingName = "Check Point Ring";  // the nearest ring
inline constexpr float kDemoRingRadius = 8.0f;   // tube centre to ring axis
inline constexpr float kDemoRingTube = 1.1f;     // tube radius
inline constexpr const char* kDemoExhaustName = "Exhaust";
inline constexpr const char* kDemoCourseLineName = "Course Line";
// A point on the sea, off to the right of the camera's view.
inline constexpr float kDemoSeaPoint[3] = {200.0f, 0.0f, 250.0f};

void buildDemoScene(eng::Scene& scene);
// Reads the demo's file as buildDemoScene does; throws eng::DataError when
// it is broken (the game checks it at start-up).
void checkDemoScene(const eng::DataFolder& folder);

}  // namespace content
