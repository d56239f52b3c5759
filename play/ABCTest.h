#pragma once
// A button that goes back to the first scene through the scene loader.
#include "engine/core/Component.h"

namespace play {

class ABCTest : public eng::Component {
public:
    void onFirstFrame() override;
    void BackToMainMenu();
};

}  // namespace play
