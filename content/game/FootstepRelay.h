#pragma once
// Hands the walking animation's "FootStep" clip events to the pilot
// controller's PlayFootStep, on the pilot's object (which carries the
// animator and the controller).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
}
namespace play {
class DreloThirdPersonController;
}

namespace content::game {

class FootstepRelay : public eng::Component {
public:
    static constexpr const char* kEventName = "FootStep";

    int stepsRelayed() const { return steps_; }

    void onEnable() override;
    void onDisable() override;

private:
    void onAnimationEvent(const std::string& name);

    eng::Handle<eng::Animator> animator_;
    int steps_ = 0;
};

}  // namespace content::game
