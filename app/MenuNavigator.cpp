/*
 * Walks the menu by looking, on each step(), at what is shown now and pressing the button that
 * leads on, with no record of the panel it expects next. The daily reward comes first, then the
 * garage, then level selection, because each handler that returns true keeps the later ones from
 * running. Every press goes through press(), which spaces them out, and progress such as
 * claimPressed_ or bought_ is noted only when the press was really made.
 */
#include "app/MenuNavigator.h"

#include "app/SceneSearch.h"

#include "app/PointerDriver.h"
#include "content/menu/MenuSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/DreloDailyReward.h"
#include "meta/GameCurrency.h"
#include "meta/Level.h"
#include "meta/LevelSelection.h"
#include "meta/MainMenu.h"
#include "meta/PlayerSelection.h"
#include "meta/Prefs.h"

#include <cctype>
#include <utility>

namespace app {

namespace {

bool shown(const eng::Handle<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

// An interactable button can still be hidden by an inactive parent, so both are tested; null means
// there is nothing to press yet.
const eng::ui::Button* pressable(const eng::Handle<eng::ui::Button>& b) {
    return b && b->interactable && b->object().activeInHierarchy() ? b.get() : nullptr;
}

}  // namespace

// A name match returns at once, even when a label match was found earlier. The first label match
// is only kept aside, for when no usable button has the name.
eng::ui::Button* MenuNavigator::buttonFor(eng::SceneObject& root, const std::string& name, const std::string& label) {
    const auto upper = [](std::string s) {
        // toupper is undefined for negative values, so the bytes of a non-ASCII label pass through
        // unsigned char first.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = upper(label);
    eng::ui::Button* byLabel = nullptr;
    for (eng::ui::Button* b : root.getComponentsInChildren<eng::ui::Button>()) {
        if (!b->interactable || !b->object().activeInHierarchy()) continue;
        if (b->object().name() == name) return b;
        if (!byLabel)
            for (const eng::ui::Text* t : b->object().getComponentsInChildren<eng::ui::Text>())
                if (upper(t->text) == wanted) {
                    byLabel = b;
                    break;
                }
    }
    return byLabel;
}

// lastPress_ starts below zero, so the first press never waits; after one at 10.0 s the next is
// refused until 10.5 s. The time is stored only when the tap was accepted, so a refused tap can be
// tried again on the next frame.
bool MenuNavigator::press(const eng::ui::UiElement& element) {
    const double now = engine_.time().realtimeSinceStartup();
    if (lastPress_ >= 0.0 && now - lastPress_ < kPauseSeconds) return false;
    if (!finger_.tap(element)) return false;
    lastPress_ = now;
    return true;
}

// The payment is recognised by the balance changing, not by the press: 200 coins before the claim
// and 250 now give an event of 50. Any change counts as the reward, so step() calls this before
// the garage gets to spend coins.
void MenuNavigator::watchClaim() {
    if (!claimPressed_ || event_ || eventGiven_) return;
    const int now = meta::GameCurrency::GetTotalCurrency();
    if (now == coinsBeforeClaim_) return;
    event_ = nlohmann::json{{"event", "daily_reward"},
                            {"entry", claimEntry_},
                            {"coins", now - coinsBeforeClaim_},
                            {"total_before", coinsBeforeClaim_},
                            {"total_currency", now}};
}

bool MenuNavigator::claimDailyReward() {
    meta::DreloDailyReward* daily = searchScene<meta::DreloDailyReward>(engine_);
    if (!daily || !shown(daily->DailyRewardPanel)) return false;
    if (shown(daily->ClaimPanel)) {
        // Pressed again while the panel stays up: the reward pays once however often it is pressed.
        if (const eng::ui::Button* claim = pressable(daily->ClaimButton)) {
            const int coins = meta::GameCurrency::GetTotalCurrency();
            const int entry = meta::prefs().getInt(meta::DreloDailyReward::DailyRewardNumber);
            // Only the first accepted press sets the balance and entry; a repeat after the payment
            // would overwrite them and hide the gain.
            if (press(*claim) && !claimPressed_) {
                claimPressed_ = true;
                coinsBeforeClaim_ = coins;
                claimEntry_ = entry;
            }
        }
        return true;
    }
    for (const meta::RewardItem& item : daily->rewardItems)
        if (const eng::ui::Button* today = pressable(item.ButtonOject)) {
            press(*today);
            break;
        }
    return true;
}

// Returns false once selected_ is set, which lets step() go on to level selection.
bool MenuNavigator::garage() {
    meta::MainMenu* menu = meta::MainMenu::instance.get();
    if (selected_ || !menu) return false;
    if (!shown(menu->PlaneSelection)) {
        if (shown(menu->MainMenuPanel))
            if (const eng::ui::Button* open = pressable(menu->PlaneSelectionButton)) press(*open);
        return true;
    }
    meta::PlayerSelection* cars = menu->PlaneSelection->getComponentInChildren<meta::PlayerSelection>();
    if (!cars) cars = searchScene<meta::PlayerSelection>(engine_);
    if (!cars || cars->cars.empty()) {
        blocked_ = "the garage has no planes";
        return true;
    }
    const int shownCar = cars->currentCar;
    const int coins = meta::GameCurrency::GetTotalCurrency();
    if (bought_) {
        // Bought: the select button replaces the buy button for this plane.
        if (shownCar != *bought_) return true;
        if (const eng::ui::Button* select = pressable(cars->select)) {
            if (press(*select)) {
                selected_ = true;
                // Read at the select press, not at the buy press, so that the price has already
                // been taken off.
                coinsAfterPurchase_ = coins;
            }
        }
        return true;
    }
    const meta::Car& car = cars->cars[static_cast<std::size_t>(shownCar)];
    const eng::ui::Button* buy = pressable(cars->buy);
    // A plane priced 0 is passed over. With 500 coins, one at 500 is bought and one at 501 is not.
    if (buy && car.price > 0 && car.price <= coins) {
        if (press(*buy)) {
            coinsBeforePurchase_ = coins;
            bought_ = shownCar;
            boughtName_ = car.Name;
        }
        return true;
    }
    // Presses made while the panel is still coming in are lost: a few rounds.
    if (browsed_ >= 4 * static_cast<int>(cars->cars.size())) {
        // With 5 planes this is reached after 20 accepted presses of next.
        blocked_ = "no plane in the garage costs " + std::to_string(coins) + " coins or less";
        return true;
    }
    if (const eng::ui::Button* next = pressable(cars->next))
        if (press(*next)) ++browsed_;
    return true;
}

// True means a menu is up, not that something was pressed this frame. blocked_ is never cleared
// once set, so the caller can take it as final.
bool MenuNavigator::step(int level, bool buyPlane) {
    meta::MainMenu* menu = meta::MainMenu::instance.get();
    if (!menu) return false;
    watchClaim();
    if (claimDailyReward()) return true;
    if (buyPlane && garage()) return true;
    if (shown(menu->LevelPanel)) {
        meta::LevelSelection* selection = menu->LevelPanel->getComponentInChildren<meta::LevelSelection>();
        if (!selection) selection = searchScene<meta::LevelSelection>(engine_);
        if (!selection) return true;
        levelCount_ = static_cast<int>(selection->Levels.size());
        if (level < 0 || level >= static_cast<int>(selection->LevelList.size())) {
            blocked_ = "level selection has no level " + std::to_string(level + 1);
            return true;
        }
        const meta::Level* wanted = selection->LevelList[static_cast<std::size_t>(level)].get();
        // An empty entry counts as not ready: the step waits and does not set blocked_.
        if (!wanted) return true;
        if (shown(wanted->Locked)) {
            blocked_ = "level " + std::to_string(level + 1) + " is locked";
            return true;
        }
        if (const eng::ui::Button* button = pressable(wanted->LevelButton)) press(*button);
        return true;
    }
    if (shown(menu->MainMenuPanel))
        if (const eng::ui::Button* play = buttonFor(*menu->MainMenuPanel, content::kMenuPlayButtonName, "PLAY")) press(*play);
    return true;
}

std::optional<nlohmann::json> MenuNavigator::takeEvent() {
    if (!event_ || eventGiven_) return std::nullopt;
    eventGiven_ = true;
    // exchange() empties event_, which a plain move out of an optional would not do; eventGiven_
    // then keeps watchClaim() from making the event again.
    return std::exchange(event_, std::nullopt);
}

}  // namespace app
