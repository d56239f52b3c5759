#pragma once
// The game's build list, from the content library's build-list.json: which
// scene sits at which build index, and the builder that makes it: the start
// scene for "start", the splash for "splash", the main menu for "menu", the one gameplay scene
// builder for "gameplay", the ad developer screen for "adstest" and the
// renderer's demo for "demo".
#include <memory>
#include <vector>

#include "content/ContentLibrary.h"
#include "engine/core/SceneManager.h"

namespace content {

std::vector<eng::SceneEntry> buildList(const std::shared_ptr<const ContentLibrary>& library);

}  // namespace content
