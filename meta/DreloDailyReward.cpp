/*
 * Offers coins after each whole day of local time and pays them on a claim. On the first frame a
 * missing claim time offers the reward at once; otherwise the stored time is compared with the
 * local clock. The offer binds today's button to the claim panel, whose own button pays, moves the
 * index on and saves the time. The stored index may lie one past the end, so code that indexes
 * rewardItems takes it from GetDailyRewardNumber, and only after checking that the list is not
 * empty.
 */
#include "meta/DreloDailyReward.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/GameCurrency.h"
#include "meta/Prefs.h"
#include "services/ads/AdManager.h"

namespace meta {

namespace {

constexpr std::uint64_t kLocalMarker = std::uint64_t(1) << 63;
constexpr std::uint64_t kTickBits = (std::uint64_t(1) << 62) - 1;

const eng::WallClock& wallClock() { return eng::WallClock::of(*eng::Engine::current()); }

void show(const eng::Handle<eng::SceneObject>& o, bool active) {
    if (o) o->setActive(active);
}

}  // namespace

std::string DreloDailyReward::formatStoredTime(eng::UtcTime moment) {
    const std::int64_t ticks = moment.time_since_epoch().count() + kEpochTicks;
    // The marker makes the signed value negative: 1970-01-01 has 621355968000000000 ticks and is
    // written as "-8602016068854775808".
    const std::uint64_t bits = (std::uint64_t(ticks) & kTickBits) | kLocalMarker;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<eng::UtcTime> DreloDailyReward::parseStoredTime(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: "12x" stops before its end and a value too wide for 64
    // bits gives a range error, so both are refused.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    // Masking drops bits 62 and 63, so the marker does not reach the tick arithmetic; a number
    // without the marker parses as well.
    const std::int64_t ticks = static_cast<std::int64_t>(std::uint64_t(value) & kTickBits);
    return eng::UtcTime{eng::Ticks{ticks - kEpochTicks}};
}

std::optional<eng::LocalDateTime> DreloDailyReward::GetSavedTime() {
    if (!prefs().hasKey(DateTimePref)) return std::nullopt;
    const std::string text = readString(DateTimePref);
    const std::optional<eng::UtcTime> moment = parseStoredTime(text);
    if (!moment) {
        eng::SettingsStore& store = prefs();
        const std::string aside = DateTimePref + ".corrupt";
        // An existing copy is left alone, so the first unreadable text survives later ones.
        if (!store.hasKey(aside)) store.setString(aside, text);
        eng::Log::error("DAILY REWARD: '{}' holds \"{}\", which is not a claim time; taken as never claimed "
                        "(a copy is kept under '{}')",
                        DateTimePref, text, aside);
        return std::nullopt;
    }
    return wallClock().toLocal(*moment);
}

void DreloDailyReward::SaveTime() { prefs().setString(DateTimePref, formatStoredTime(wallClock().now())); }

void DreloDailyReward::onEnable() {
    if (ClaimPanel && ClaimPanel->activeSelf()) ClaimPanel->setActive(false);
}

void DreloDailyReward::onFirstFrame() {
    if (!prefs().hasKey(DailyRewardNumber)) prefs().setInt(DailyRewardNumber, 0);
    for (RewardItem& item : rewardItems)
        if (item.CoinText) item.CoinText->text = dec(item.CoinsReward);
    if (!prefs().hasKey(DateTimePref))
        GiveReward();
    else
        CheckForDailyReward();
}

void DreloDailyReward::CheckForDailyReward() {
    const std::optional<eng::LocalDateTime> saved = GetSavedTime();
    if (!saved) {
        // An unreadable claim time must not stop the reward for good.
        GiveReward();
        return;
    }
    dateTime = *saved;
    const eng::LocalDateTime now = wallClock().localNow();
    // Counts full 24-hour spans, not midnights passed: 23 hours gives 0, 47 hours gives 1, and a
    // clock set back 30 hours gives -1, which offers nothing.
    const std::int64_t days = (now.wall - dateTime.wall).count() / kTicksPerDay;  // toward zero
    if (days >= 1) GiveReward();
}

int DreloDailyReward::GetDailyRewardNumber() {
    if (!prefs().hasKey(DailyRewardNumber)) {
        prefs().setInt(DailyRewardNumber, 0);
        return 0;
    }
    int index = readInt(DailyRewardNumber);
    // This is where the cycle wraps: with 7 entries, claiming index 6 stores 7, and the next read
    // turns that into 0 and stores it. An empty list also yields 0, which is not a valid index
    // there.
    if (index >= int(rewardItems.size()) || index < 0) {
        prefs().setInt(DailyRewardNumber, 0);
        index = 0;
    }
    return index;
}

void DreloDailyReward::GiveReward() {
    show(DailyRewardPanel, true);
    // Every entry is disabled first, so the one enabled below is the only one left pressable, even
    // after the cycle has moved on.
    for (RewardItem& item : rewardItems)
        if (item.ButtonOject) item.ButtonOject->interactable = false;
    if (rewardItems.empty()) return;
    RewardItem& today = rewardItems[std::size_t(GetDailyRewardNumber())];
    if (!today.ButtonOject) return;
    today.ButtonOject->interactable = true;
    // Removing before adding keeps a repeated offer from stacking a second binding on the same
    // button.
    today.ButtonOject->onClick.removeListener(this, &DreloDailyReward::showConfirmePanel);
    today.ButtonOject->onClick.addListener(this, &DreloDailyReward::showConfirmePanel);
}

void DreloDailyReward::showConfirmePanel() {
    show(ClaimPanel, true);
    if (rewardItems.empty()) return;
    if (CoinText) CoinText->text = dec(rewardItems[std::size_t(GetDailyRewardNumber())].CoinsReward);
    if (ClaimButton) {
        // The claim panel can be opened several times before a claim; clearing the old bindings
        // keeps one press from paying more than once.
        ClaimButton->onClick.removeAllListeners();
        ClaimButton->onClick.addListener(this, &DreloDailyReward::CollectReward);
    }
}

void DreloDailyReward::CollectReward() {
    if (rewardItems.empty()) return;
    // One claim per binding: a second press before the panels close pays nothing.
    if (ClaimButton) ClaimButton->onClick.removeListener(this, &DreloDailyReward::CollectReward);
    // The index must be read before SaveReward moves it on, or the next entry's coins would be
    // paid.
    const int i = GetDailyRewardNumber();
    GameCurrency::AddCurrency(rewardItems[std::size_t(i)].CoinsReward, "Daily Reward", "6",
                              gameanalytics::GAResourceFlowType::Source);
    SaveReward();
    SaveTime();
    show(DailyRewardPanel, false);
}

// May store an index one past the last entry; GetDailyRewardNumber brings it back to 0.
void DreloDailyReward::SaveReward() { prefs().setInt(DailyRewardNumber, addSaturated(GetDailyRewardNumber(), 1)); }

void DreloDailyReward::VideoRewardButtonReward() {
    services::AdManager::ShowRewarded(eng::Action(this, &DreloDailyReward::DoubleReward));
}

void DreloDailyReward::DoubleReward() {
    if (rewardItems.empty()) return;
    const int i = GetDailyRewardNumber();
    // The reward is added to itself with saturation, so 500 pays 1000 and a very large reward
    // cannot overflow.
    GameCurrency::AddCurrency(addSaturated(rewardItems[std::size_t(i)].CoinsReward, rewardItems[std::size_t(i)].CoinsReward),
                              "Daily Reward", "6", gameanalytics::GAResourceFlowType::Source);
    show(DailyRewardPanel, false);
}

}  // namespace meta
