/*
 * Looks for a plane to offer without changing any flags, so the button can decide before the offer
 * panel has ever been enabled.
 */
#include "play/PlaneOfferButton.h"

#include "engine/core/SceneObject.h"
#include "meta/Prefs.h"
#include "play/PlaneDropManager.h"

namespace play {

bool PlaneOfferButton::hasOffer() const {
    const PlaneDropManager* drop = offer.get();
    if (!drop) return false;
    // With nothing stored, -1 lets every index pass and the unlock flags alone decide.
    const int reached = meta::prefs().hasKey("LevelUnlockNumber") ? meta::readInt("LevelUnlockNumber") : -1;
    for (std::size_t i = 0; i < drop->Planes.size(); ++i)
        if (!drop->Planes[i].IsUnlock && static_cast<int>(i) > reached) return true;
    return false;
}

void PlaneOfferButton::onEnable() {
    if (!hasOffer()) object().setActive(false);
}

void PlaneOfferButton::Open() {
    PlaneDropManager* drop = offer.get();
    if (!drop) return;
    // Hidden before the offer is enabled, because the offer's onEnable can turn its win panel on,
    // and hiding afterwards could undo that.
    if (eng::SceneObject* p = panel.get()) p->setActive(false);
    drop->object().setActive(true);
}

}  // namespace play
