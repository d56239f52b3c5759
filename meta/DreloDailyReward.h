#pragma once
// The daily coin reward: a cycle of entries, one claim per whole day of
// local wall-clock time. The panel lists the cycle with only today's entry
// pressable; pressing it opens the claim panel, and claiming pays the coins,
// moves the cycle on and records the claim time. A rewarded ad pays twice
// today's coins without moving the cycle or the claim time.
//
// The claim time is kept under "DateTimePref" as the signed decimal text of
// a 64-bit number: bits 0-61 the claim moment in universal time as 100-ns
// ticks since 0001-01-01 00:00, bit 63 set to mark it as local time (so the
// number is negative). It is read back in the zone the device is in now, so
// the day count follows the local clock across zone and daylight-saving
// changes. A stored text that is not such a number is taken as "never
// claimed": one error line names it, and it is copied to
// "DateTimePref.corrupt" before a claim replaces it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimeZone.h"
#include "meta/RewardItem.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace meta {

class DreloDailyReward : public eng::Component {
public:
    static inline const std::string DateTimePref = "DateTimePref";
    static inline const std::string DailyRewardNumber = "DailyRewardNumber";
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000LL;
    static constexpr std::int64_t kTicksPerDay = 864'000'000'000LL;

    // Fields in declared order (set by scene content).
    eng::LocalDateTime dateTime;
    eng::Handle<eng::SceneObject> DailyRewardPanel;
    eng::Handle<eng::SceneObject> ClaimPanel;
    std::vector<RewardItem> rewardItems;
    eng::Handle<eng::ui::Text> CoinText;
    eng::Handle<eng::ui::Button> ClaimButton;

    void onEnable() override;
    void onFirstFrame() override;

    int GetDailyRewardNumber();
    void VideoRewardButtonReward();

    // The stored claim time in the current zone; empty when none was stored
    // or the stored text is not a claim time.
    static std::optional<eng::LocalDateTime> GetSavedTime();
    static void SaveTime();

    // The stored form of a moment, and back (empty for text that is not one).
    static std::string formatStoredTime(eng::UtcTime moment);
    static std::optional<eng::UtcTime> parseStoredTime(std::string_view text);

    void CheckForDailyReward();
    void GiveReward();
    void showConfirmePanel();
    void CollectReward();
    void DoubleReward();
    void SaveReward();
};

}  // namespace meta
