#pragma once
// TRY A NEW PLANE on a win panel: opens the try-a-plane offer (the panel
// with the PlaneDropManager) in place of the panel the button sits on. The
// button hides itself when the offer has no plane left to offer, so it
// never opens a card that closes at once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
}

namespace play {

class PlaneDropManager;

class PlaneOfferButton : public eng::Component {
public:
    eng::Handle<PlaneDropManager> offer;
    eng::Handle<eng::SceneObject> panel;  // the win panel the button is on

    // Whether the offer has a plane to offer, as its enabling will find.
    bool hasOffer() const;

    void onEnable() override;
    void Open();
};

}  // namespace play
