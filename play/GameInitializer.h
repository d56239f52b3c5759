#pragma once
// The start scene's consent panel (this component's own object). On its
// first frame it sets 60 frames per second and starts GameAnalytics; once
// "PrivacyPolicySet" is stored it hides itself and moves on to build index 1
// at once, otherwise it shows the question until one of its buttons is
// pressed. Both buttons store the key and move on; the answer itself is not
// recorded.
#include "engine/core/Component.h"

namespace play {

class GameInitializer : public eng::Component {
public:
    static constexpr const char* kConsentKey = "PrivacyPolicySet";

    void onFirstFrame() override;

    void Accept();
    void Decline();

private:
    void answered();
};

}  // namespace play
