#pragma once
// Sends a GameAnalytics design event named after its scene object: once on
// its first frame (CallState start), or each time the player presses down
// on the object (CallState Button).
#include "engine/core/Component.h"

namespace services {

class ButtonClickEvent : public eng::Component {
public:
    enum class State { start = 0, Button = 1 };

    State CallState = State::start;

    void onFirstFrame() override;
    void onPointerDown(const eng::PointerEvent& event) override;

private:
    void send();
};

}  // namespace services
