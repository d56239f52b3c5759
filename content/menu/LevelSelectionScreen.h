#pragma once
// The level selection panel: the LevelSelection component with one mode,
// a horizontal scroll of level buttons (one per record of
// level-selection.json, each with its number, three stars, the lock, the
// current-level marker that pulses, and the reward button), the way back to
// the garage, the way home and the coin counter.
#include "engine/core/SceneObject.h"

namespace meta {
class MainMenu;
}

namespace content {

class MenuWidgets;
struct LevelSelectionRecord;

class LevelSelectionScreen {
public:
    static void build(MenuWidgets& w, meta::MainMenu& menu, eng::SceneObject& panel);
};

}  // namespace content
