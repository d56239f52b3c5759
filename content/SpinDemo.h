#pragma once
// A small demo scene that runs before the game's own scenes exist: a ring of
// spinning objects, enough to exercise the loop headless and windowed.
#include "engine/core/Scene.h"

namespace content {

void buildSpinDemo(eng::Scene& scene);

}  // namespace content
