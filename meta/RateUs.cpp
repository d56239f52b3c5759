/*
 * Turns a press on a star button into lit stars, a possible visit to the store page and a closed
 * panel.
 */
#include "meta/RateUs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"

namespace meta {

void RateUs::onFirstFrame() {
    if (RateUsPanel) RateUsPanel->setActive(false);
    if (RateUsButton) RateUsButton->onClick.addListener(this, &RateUs::OpenRateUsPanel);
    const eng::Handle<RateUs> self(this);
    // Each listener keeps its own index, so the order of StarActiveButton decides the rating;
    // empty entries are skipped without shifting the others.
    for (std::size_t i = 0; i < StarActiveButton.size(); ++i) {
        if (!StarActiveButton[i]) continue;
        StarActiveButton[i]->onClick.addListener(eng::Action(this, [self, i] {
            if (self) self->EnableStars(int(i));
        }));
    }
}

void RateUs::OpenRateUsPanel() {
    if (RateUsPanel) RateUsPanel->setActive(true);
}

// The amount is a zero-based index: 2 lights three stars and only closes the panel, 3 lights four
// and also opens the store page. A negative amount clears the stars and closes.
void RateUs::EnableStars(int amount) {
    for (auto& star : Stars)
        if (star) star->setActive(false);
    if (amount >= 0) {
        for (int i = 0; i <= amount && i < int(Stars.size()); ++i)
            if (Stars[std::size_t(i)]) Stars[std::size_t(i)]->setActive(true);
        if (amount >= 3) Rate();
    }
    if (RateUsPanel) RateUsPanel->setActive(false);
}

void RateUs::Rate() {
    auto* platform = engine().service<eng::PlatformServices>();
    if (!platform) {
        eng::Log::error("RATE US: no platform services to open the store page");
        return;
    }
    platform->openUrl(platform->config().storePageUrl());
}

}  // namespace meta
