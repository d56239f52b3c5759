#pragma once
// The one builder of gameplay scenes: a scene file lists its level files
// (the level controller's gameLevels, in order) and the static
// GameManager::Level picks the one to play. Every level gets its course
// template and its pilot and plane spawn points; the level played also
// brings its landscape (the terrain generator it names, sky, fog, water), the runway and airfield,
// the parked planes, the establishing view, the boundary walls (solid,
// tagged "Boundary"; with the level's boundary look, translucent sheets that
// fade in as the camera nears them and posts along their foot), the pilot's bound, the AI planes with their spawn
// points and the HUD with its title.
//
// Before the tap to continue the scene shows the level from its
// establishing view with the HUD's tap button; the tap spawns the AI
// planes, the pilot, the selected garage plane and the course.
//
// Objects the tests and the autoplay bot look for, besides the HUD's
// (game/TestCourseHud.h): "Main Camera" (tag "MainCamera", Camera,
// CameraBrain), "Game Manager" (GameManager, PlanePositionCheacker,
// PlaneAiManager and the check point chime), "In Game Planes", "Pilot
// Spawn", "Plane Spawn" (the level played; the other levels' spawn points
// carry the level's index, "Pilot Spawn 2"), "AI Spawn 1", "AI Spawn 2", ...,
// "Course Boundary".
#include <memory>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kMainCameraName = "Main Camera";
inline constexpr const char* kGameManagerName = "Game Manager";
inline constexpr const char* kBoundaryName = "Course Boundary";

class GameplaySceneBuilder {
public:
    GameplaySceneBuilder(std::shared_ptr<const ContentLibrary> library, const GameplaySceneData& scene)
        : library_(std::move(library)), scene_(scene) {}

    // The level GameManager::Level picks (the first when it is out of range).
    const LevelData& levelToPlay() const;
    void build(eng::Scene& scene) const;

private:
    std::shared_ptr<const ContentLibrary> library_;
    GameplaySceneData scene_;
};

}  // namespace content
