#pragma once
// One level entry of a gameplay scene: its course template and the spawn
// points of the pilot and of the player's plane.
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"

namespace play {

struct GameLevels {
    eng::TemplateRef gameLevel;  // carries a GameLevel; tagged "Level"
    eng::Handle<eng::SceneObject> PilotPos;
    eng::Handle<eng::SceneObject> PlanePos;
};

}  // namespace play
