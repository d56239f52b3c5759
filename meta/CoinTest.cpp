/*
 * Hooks the button on the same object to a coin grant on the first frame; without a button there,
 * nothing is bound.
 */
#include "meta/CoinTest.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "meta/GameCurrency.h"

namespace meta {

void CoinTest::onFirstFrame() {
    if (eng::ui::Button* button = getComponent<eng::ui::Button>()) button->onClick.addListener(this, &CoinTest::AddCoins);
}

void CoinTest::AddCoins() {
    GameCurrency::AddCurrency(CoinsAmount, "Test", "5", gameanalytics::GAResourceFlowType::Source);
}

}  // namespace meta
