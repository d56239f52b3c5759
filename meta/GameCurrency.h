#pragma once
// The coin balance ("TotalCurrency") and the nitro charges ("PlaneNOs"), the
// text labels that mirror them, and the in-memory try-plane flag. Every coin
// change is reported to GameAnalytics as a resource event whose sign lives in
// the flow type, never in the amount.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"

namespace eng {
namespace ui { class Text; }
}

namespace meta {

using TextList = std::vector<eng::Handle<eng::ui::Text>>;

class GameCurrency {
public:
    static inline eng::AppStatic<bool> TryPlane{false};
    // Shared lists: a caller that installs a list keeps seeing the same list.
    static inline eng::SceneStatic<std::shared_ptr<TextList>> DisplayCurrencyTexts{
        eng::MakeEach{[] { return std::make_shared<TextList>(); }}};
    static inline eng::SceneStatic<std::shared_ptr<TextList>> DisplayNOsText{
        eng::MakeEach{[] { return std::make_shared<TextList>(); }}};
    static inline const std::string TotalCurrency = "TotalCurrency";
    static inline const std::string PlaneNos = "PlaneNOs";

    static int GetTotalCurrency();
    static int GetTotalNOs();
    static void AddCurrency(int value, const std::string& ItemType, const std::string& ItemID,
                            gameanalytics::GAResourceFlowType gAResourceFlowType);
    static bool CanBuy(int price, const std::string& ItemType, const std::string& ItemID,
                       gameanalytics::GAResourceFlowType gAResourceFlowType);
    static void AddNOs();
    static void MinNOs();
    static void AutomaticUpdateTotalCurrencyList(std::shared_ptr<TextList> texts);
    static void AutomaticUpdateTotalCurrency(eng::ui::Text* text);
    static void AutomaticUpdateTotalNOsList(std::shared_ptr<TextList> texts);
    static void DisplayTotalCurrency();
    static void DisplayTotalNOs();
    static void DeleteAllListener();
};

}  // namespace meta
