/*
 * Changes the stored coin and nitro counts and mirrors them in the installed labels. Grants and
 * purchases both go through AddCurrency, which stores the balance, refreshes the labels and then
 * reports the change if the analytics service exists. The list installers swap a null list for an
 * empty one, because the display calls dereference the pointer unchecked.
 */
#include "meta/GameCurrency.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "meta/Prefs.h"

namespace meta {

namespace {

void showTotal(const TextList& labels, int total) {
    const std::string text = dec(total);
    for (const auto& label : labels)
        if (eng::ui::Text* t = label.get()) t->text = text;  // a destroyed label is skipped
}

gameanalytics::GameAnalytics* gameAnalytics() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->service<gameanalytics::GameAnalytics>() : nullptr;
}

}  // namespace

int GameCurrency::GetTotalCurrency() { return readInt(TotalCurrency); }
int GameCurrency::GetTotalNOs() { return readInt(PlaneNos); }

void GameCurrency::AddCurrency(int value, const std::string& ItemType, const std::string& ItemID,
                               gameanalytics::GAResourceFlowType gAResourceFlowType) {
    // Held within 0..INT_MAX: a big win on a big balance stops at the
    // largest count instead of wrapping round to a debt.
    prefs().setInt(TotalCurrency, std::max(0, addSaturated(GetTotalCurrency(), value)));
    DisplayTotalCurrency();
    if (auto* ga = gameAnalytics())
        ga->NewResourceEvent(gAResourceFlowType, "Currency", std::abs(static_cast<float>(value)), ItemType, ItemID);
}

bool GameCurrency::CanBuy(int price, const std::string& ItemType, const std::string& ItemID,
                          gameanalytics::GAResourceFlowType gAResourceFlowType) {
    // The balance from before the payment decides the result: paying 600 out of 1000 leaves 400,
    // and comparing that with the price would wrongly report a failure.
    const int balance = GetTotalCurrency();
    if (balance >= price) {
        // A price of 300 is added as -300 and reported to analytics as 300.
        AddCurrency(-price, ItemType, ItemID, gAResourceFlowType);
        DisplayTotalCurrency();
    }
    return balance >= price;
}

void GameCurrency::AddNOs() {
    prefs().setInt(PlaneNos, addSaturated(GetTotalNOs(), 1));
    DisplayTotalNOs();
}

void GameCurrency::MinNOs() {
    // At 0 nothing is written, so the count cannot go negative.
    if (GetTotalNOs() >= 1) prefs().setInt(PlaneNos, GetTotalNOs() - 1);
}

void GameCurrency::AutomaticUpdateTotalCurrencyList(std::shared_ptr<TextList> texts) {
    DisplayCurrencyTexts = texts ? std::move(texts) : std::make_shared<TextList>();
    DisplayTotalCurrency();
}

void GameCurrency::AutomaticUpdateTotalCurrency(eng::ui::Text* text) {
    // Appends to the list now installed, so a caller that shares that list sees the new label too.
    DisplayCurrencyTexts->emplace_back(text);
    DisplayTotalCurrency();
}

void GameCurrency::AutomaticUpdateTotalNOsList(std::shared_ptr<TextList> texts) {
    DisplayNOsText = texts ? std::move(texts) : std::make_shared<TextList>();
    DisplayTotalNOs();
}

void GameCurrency::DisplayTotalCurrency() { showTotal(*DisplayCurrencyTexts, GetTotalCurrency()); }
void GameCurrency::DisplayTotalNOs() { showTotal(*DisplayNOsText, GetTotalNOs()); }

// Installs a new list instead of clearing the old one, so a caller's shared list keeps its labels.
void GameCurrency::DeleteAllListener() { DisplayCurrencyTexts = std::make_shared<TextList>(); }

}  // namespace meta
