/*
 * Offers a rewarded ad on a button press and, once the reward callback arrives, shows a panel and
 * pays a random number of coins.
 */
#include "meta/RewardCoins.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/GameCurrency.h"
#include "meta/Prefs.h"
#include "services/ads/AdManager.h"

namespace meta {

void RewardCoins::onFirstFrame() {
    if (eng::ui::Button* button = getComponent<eng::ui::Button>())
        button->onClick.addListener(eng::Action(this, [self = eng::Handle<RewardCoins>(this)] {
            // The handle is resolved at the press, and no ad is requested if the component is
            // gone.
            if (RewardCoins* r = self.get()) services::AdManager::ShowRewarded(eng::Action(r, &RewardCoins::AddCoins));
        }));
}

void RewardCoins::AddCoins() {
    if (eng::SceneObject* panel = RewardPanel.get()) panel->setActive(true);
    // Drawn once, so the label and the credited sum agree.
    const int amount = engine().random().range(kMinCoins, kMaxCoins + 1);
    if (eng::ui::Text* text = CoinsText.get()) text->text = dec(amount);
    GameCurrency::AddCurrency(amount, "Watch AD", "4", gameanalytics::GAResourceFlowType::Source);
}

}  // namespace meta
