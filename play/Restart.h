#pragma once
// Gives the UI button on its own object a direct reload of the current
// scene: an asynchronous load of the active scene by its build index,
// straight through the engine, with no loading panel, no ad and no change to
// the flags of the run.
#include "engine/core/Component.h"

namespace play {

class Restart : public eng::Component {
public:
    void onFirstFrame() override;
    void RestartScene();
};

}  // namespace play
