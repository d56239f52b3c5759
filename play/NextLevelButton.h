#pragma once
// The win panel's Next: plays the level after the one just played exactly
// as pressing that level's button in level selection does (the level
// controller's `Level` from its record, the selected level stored, the
// record's scene loaded by name through the scene loader). `levels` are the
// level selection's records in button order; the button hides itself after
// the last one.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace play {

class NextLevelButton : public eng::Component {
public:
    struct Record {
        std::string scene;  // the scene to load, by name
        int level = 0;      // the entry of that scene's level list
    };
    std::vector<Record> levels;

    // The button number (0-based) Next plays, or -1 after the last level.
    int nextLevel() const;

    void onEnable() override;
    void Next();
};

}  // namespace play
