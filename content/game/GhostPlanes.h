#pragma once
// The ghost plane of a look: the look's model and propeller under one
// translucent material, nothing else (no physics, collider, trigger, camera,
// sound or control), on the ignore-ray-cast layer. It only draws.
#include "content/ContentData.h"
#include "content/game/PlaneModels.h"
#include "engine/core/ObjectTemplate.h"

namespace content::game {

eng::TemplateRef makeGhostPlane(const PlaneLook& look, const GhostLookData& ghost, const PlanePartsData& parts);

}  // namespace content::game
