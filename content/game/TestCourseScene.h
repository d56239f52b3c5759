#pragma once
// The "Test Course" gameplay scene: one level run on an airfield. Before the
// tap to continue it shows the empty airfield from beside the apron with the
// HUD's tap button; the tap spawns the two AI planes on the grass either side
// of the runway, the pilot a few steps behind and left of the parked plane,
// the selected garage plane at the start of the runway (heading +z, north)
// and the course (CourseTemplate.h). Around the course stand the boundary
// walls (solid, tagged "Boundary"), around the apron the pilot's bound.
//
// Objects the tests and the autoplay bot look for, besides the HUD's
// (TestCourseHud.h): "Main Camera" (tag "MainCamera", Camera, CameraBrain),
// "Game Manager" (GameManager, PlanePositionCheacker, PlaneAiManager and the
// check point chime), "In Game Planes", "Pilot Spawn", "Plane Spawn",
// "AI Spawn 1", "AI Spawn 2", "Course Boundary".
#include "engine/core/Scene.h"
#include "engine/math/Types.h"

namespace content::game {

inline constexpr const char* kTestCourseSceneName = "Test Course";
inline constexpr const char* kMainCameraName = "Main Camera";
inline constexpr const char* kGameManagerName = "Game Manager";
inline constexpr const char* kBoundaryName = "Course Boundary";

struct TestCourseSpawns {
    static constexpr eng::Vec3 kPlane{0.0f, 0.98f, -350.0f};
    static constexpr eng::Vec3 kPilot{-14.0f, 0.02f, -362.0f};
    static constexpr eng::Vec3 kAi[2] = {{-32.0f, 0.98f, -300.0f}, {32.0f, 0.98f, -300.0f}};
};

void buildTestCourseScene(eng::Scene& scene);

// Adds the AI planes' manager to the level controller's object (called by
// the scene builder).
void addAiManager(eng::SceneObject& gameManager);

}  // namespace content::game
