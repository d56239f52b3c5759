#pragma once
// Where one level button leads: the scene "Scene " + SceneNumber, and the
// level of that scene's list the level controller runs. A scene outside the
// numbered ones (a developer course) is named in SceneName instead.
#include <string>

namespace meta {

struct GameMangerHandler {
    int SceneNumber = 0;
    int LevelIndex = 0;
    std::string SceneName;  // empty: "Scene " + SceneNumber
};

}  // namespace meta
