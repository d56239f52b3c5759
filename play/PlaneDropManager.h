#pragma once
// The try-a-plane offer after a win: the first press on the offer panel
// reveals a card with the next garage plane not yet reached, a close button
// appears 5 s later (leading to the plain win panel), and a rewarded ad
// selects that plane for a trial. "LevelUnlockNumber" is how far along the
// garage order the player already is; a stored number past the last plane
// leaves nothing to offer, and the offer gives way to the win panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "play/PlaneData.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace eng

namespace play {

class PlaneDropManager : public eng::Component {
public:
    static constexpr float kCrossDelay = 5.0f;

    // Fields in declared order (set by scene content).
    eng::Handle<eng::SceneObject> PlaneCard;
    eng::Handle<eng::SceneObject> TapText;
    eng::Handle<eng::SceneObject> RewardPanel;
    eng::Handle<eng::SceneObject> WonPanel;
    eng::Handle<eng::ui::Button> CrossButton;
    std::vector<PlaneData> Planes;
    eng::Handle<eng::ui::Image> PlayerToUnlock;
    eng::Handle<eng::ui::Image> PlayerToUnlock2;
    int PlaneNumber = 0;

    void onEnable() override;
    void onPointerDown(const eng::PointerEvent& event) override;

    void OnCrossButton();
    void CrossPanel();
    void RewardButton();
    void TryPlane();
};

}  // namespace play
