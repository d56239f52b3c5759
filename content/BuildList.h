#pragma once
// The game's build list: which scene sits at which build index, and the
// builder that makes it.
#include <vector>

#include "engine/core/SceneManager.h"

namespace content {

std::vector<eng::SceneEntry> buildList();

}  // namespace content
