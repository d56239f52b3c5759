#pragma once
// Where one level button leads: the scene "Scene " + SceneNumber, and the
// level of that scene's list the level controller runs.
namespace meta {

struct GameMangerHandler {
    int SceneNumber = 0;
    int LevelIndex = 0;
};

}  // namespace meta
