/*
 * Enabling marks the planes already reached and picks the first one still locked, or hands over to
 * the win panel. A press then reveals the card and starts the timer for the close button. The
 * chosen index is kept in PlaneNumber until the callback given to the rewarded ad stores and
 * selects that plane.
 */
#include "play/PlaneDropManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "meta/PlayerSelection.h"
#include "meta/Prefs.h"
#include "services/ads/AdManager.h"

namespace play {

namespace {
const std::string kLevelUnlockNumber = "LevelUnlockNumber";
}

void PlaneDropManager::onEnable() {
    if (CrossButton) {
        // Removing before adding keeps a single listener however often the panel is enabled.
        CrossButton->onClick.removeListener(this, &PlaneDropManager::CrossPanel);
        CrossButton->onClick.addListener(this, &PlaneDropManager::CrossPanel);
    }
    if (meta::prefs().hasKey(kLevelUnlockNumber)) {
        const int reached = meta::readInt(kLevelUnlockNumber);
        // This also bounds the loop below: with 5 planes, a stored 5 would index past the end.
        if (reached >= int(Planes.size())) {
            // Every plane is reached: nothing to offer, so the plain win panel instead.
            eng::Log::debug("TRY PLANE: nothing left to offer ({} of {} reached)", reached, Planes.size());
            for (PlaneData& p : Planes) p.IsUnlock = true;
            CrossPanel();
            return;
        }
        // The stored number is itself included: 1 unlocks planes 0 and 1, so plane 2 is the first
        // candidate. Without a stored number only the content's own flags count.
        for (int i = 0; i <= reached; ++i) Planes[std::size_t(i)].IsUnlock = true;
    }
    for (std::size_t i = 0; i < Planes.size(); ++i) {
        if (Planes[i].IsUnlock) continue;
        if (PlayerToUnlock) PlayerToUnlock->sprite = Planes[i].PlaneImage;
        if (PlayerToUnlock2) PlayerToUnlock2->sprite = Planes[i].PlaneImage;
        PlaneNumber = int(i);
        break;
    }
}

void PlaneDropManager::onPointerDown(const eng::PointerEvent&) {
    // Further presses while the card is up do nothing, so the close button's delay is not started
    // again.
    if (!PlaneCard || PlaneCard->activeInHierarchy()) return;
    PlaneCard->setActive(true);
    if (TapText) TapText->setActive(false);
    invoke(&PlaneDropManager::OnCrossButton, kCrossDelay);
}

void PlaneDropManager::OnCrossButton() {
    if (CrossButton) CrossButton->object().setActive(true);
}

void PlaneDropManager::CrossPanel() {
    if (RewardPanel) RewardPanel->setActive(false);
    if (WonPanel) WonPanel->setActive(true);
}

void PlaneDropManager::RewardButton() {
    services::AdManager::ShowRewarded(eng::Action(this, &PlaneDropManager::TryPlane));
}

void PlaneDropManager::TryPlane() {
    if (PlaneNumber < 0 || PlaneNumber >= int(Planes.size())) return;
    Planes[std::size_t(PlaneNumber)].IsUnlock = true;
    meta::GameCurrency::TryPlane = true;
    // The tried plane becomes the reached one, so the next enabling looks beyond it.
    meta::prefs().setInt(kLevelUnlockNumber, PlaneNumber);
    meta::PlayerSelection::Var = PlaneNumber;
    meta::CarPrefs::SelectCar(PlaneNumber);
}

}  // namespace play
