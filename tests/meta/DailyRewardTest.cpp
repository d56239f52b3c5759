// The daily reward: the stored claim time, the whole-day check on the local
// wall clock, the cycle and its claims.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "meta/DreloDailyReward.h"
#include "meta/GameCurrency.h"
#include "meta/Prefs.h"
#include "tests/meta/ScreenTestSupport.h"

namespace meta {
namespace {

using namespace std::chrono;

// The reward screen is run against a wall clock the tests can set, with times built in UTC from a
// date plus hours and minutes. Whether a reward is offered is decided while the screen starts, so
// clock, zone and stored values have to be in place before `start()`. That call throws the old
// screen away and builds a new one, while the stored index and claim time live on, which is how
// several days are played through in one test. A claim then goes through the entry's button and
// the claim button, and the checks read the coins and the stored values.
eng::UtcTime utc(int y, unsigned m, unsigned d, int h, int min = 0) {
    return eng::UtcTime{duration_cast<eng::Ticks>(sys_days{year{y} / month{m} / day{d}}.time_since_epoch() +
                                                  hours{h} + minutes{min})};
}

// A POSIX zone rule, in which the sign counts west of UTC: CET-1 is one hour ahead of it. Summer
// time runs from the last Sunday of March to the last Sunday of October, so the night before 29
// March 2026 is an hour short.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// The position is the entry's index: entry 0 pays 100 and entry 6, the last, pays 1000.
constexpr int kCoins[] = {100, 200, 300, 400, 500, 600, 1000};

// The pointers kept here belong to the screen built by the latest `start()`. The next one destroys
// those objects, so a pointer taken from an earlier screen must not be used after it.
class DailyRewardTest : public test::ScreenFixture {
protected:
    // The menu scene starts (again) with the daily reward in it.
    DreloDailyReward& start() {
        // The old screen is destroyed and a frame is run before the new one is created, so two
        // daily rewards do not act on the same stored values.
        if (object) object->destroy();
        step();
        object = &scene->createObject("DailyReward");
        auto& r = object->addComponent<DreloDailyReward>();
        panel = &object->createChild("DailyRewardPanel");
        // Hidden at first, so that `offered()` turns true just when the component itself has
        // opened the panel.
        panel->setActive(false);
        r.DailyRewardPanel = panel;
        claimPanel = &panel->createChild("ClaimPanel");
        claimPanel->setActive(false);
        r.ClaimPanel = claimPanel;
        r.CoinText = &claimPanel->createChild("Amount").addComponent<eng::ui::Text>("");
        r.ClaimButton = &claimPanel->createChild("Claim").addComponent<eng::ui::Button>();
        // The coin labels start empty; the component has to write the amounts into them.
        for (int coins : kCoins) {
            eng::SceneObject& entry = panel->createChild("Day");
            r.rewardItems.push_back({&entry.addComponent<eng::ui::Button>(),
                                     &entry.createChild("Coins").addComponent<eng::ui::Text>(""), coins});
        }
        // The component does its start-up work in this frame, so its fields and entries have to be
        // filled in above.
        step();
        reward = &r;
        return r;
    }
    bool offered() const { return panel->activeSelf(); }
    // The entries that can be pressed.
    std::vector<int> pressable() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < reward->rewardItems.size(); ++i)
            if (reward->rewardItems[i].ButtonOject->interactable) out.push_back(int(i));
        return out;
    }
    void pressEntry(int i) { press(*reward->rewardItems[std::size_t(i)].ButtonOject); }
    // Two presses are needed: the entry's button opens the claim panel with the amount, and the
    // claim button pays it.
    void claim(int entry) {
        pressEntry(entry);
        press(*reward->ClaimButton);
    }
    int coins() const { return GameCurrency::GetTotalCurrency(); }
    // The fallback -1 tells an index that was never stored from entry 0.
    int index() { return prefs().getInt(DreloDailyReward::DailyRewardNumber, -1); }
    std::string stored() { return prefs().getString(DreloDailyReward::DateTimePref, "<absent>"); }

    eng::SceneObject* object = nullptr;
    eng::SceneObject* panel = nullptr;
    eng::SceneObject* claimPanel = nullptr;
    DreloDailyReward* reward = nullptr;
};

TEST_F(DailyRewardTest, StoredFormIsLocalMarkedTicksSinceYearOne) {
    // The number is the count of 100 ns ticks, 639028224000000000, with the top bit of the 64-bit
    // value set as the local marker. That bit subtracts 9223372036854775808, hence the negative
    // text.
    EXPECT_EQ(DreloDailyReward::formatStoredTime(utc(2026, 1, 1, 0)), "-8584343812854775808");
    EXPECT_EQ(DreloDailyReward::parseStoredTime("-8584343812854775808"), utc(2026, 1, 1, 0));
    // Without the marker the same ticks read the same moment.
    EXPECT_EQ(DreloDailyReward::parseStoredTime("639028224000000000"), utc(2026, 1, 1, 0));
    // The extra 1234567 ticks are about 0.123 s, so rounding to whole seconds or milliseconds
    // would fail the round trip.
    const eng::UtcTime odd = utc(2031, 7, 9, 17, 3) + eng::Ticks{1234567};
    EXPECT_EQ(DreloDailyReward::parseStoredTime(DreloDailyReward::formatStoredTime(odd)), odd);
    // The whole text must be a number that fits 64 bits: trailing letters, a leading space, a lone
    // sign, a fraction and a 20-digit value are all refused.
    for (const char* bad : {"", "abc", "12x", " -5", "-", "99999999999999999999", "1.5"})
        EXPECT_FALSE(DreloDailyReward::parseStoredTime(bad)) << '"' << bad << '"';
}

TEST_F(DailyRewardTest, FirstStartOffersEntryZeroAndAClaimPaysAndRecords) {
    wall->set(utc(2026, 1, 1, 0));
    start();
    EXPECT_TRUE(offered());
    EXPECT_EQ(pressable(), std::vector<int>{0});
    // The start itself stores 0 for an index that was absent; otherwise this would read -1.
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(reward->rewardItems[6].CoinText->text, "1000");

    pressEntry(0);
    EXPECT_TRUE(claimPanel->activeSelf());
    EXPECT_EQ(reward->CoinText->text, "100");
    press(*reward->ClaimButton);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(index(), 1);
    // The claim stores the moment shown on the clock, midnight of 1 January 2026, in the marked
    // form.
    EXPECT_EQ(stored(), "-8584343812854775808");
    EXPECT_FALSE(offered());
    EXPECT_EQ(recorder.count("gameanalytics", "resource"), 1);
}

TEST_F(DailyRewardTest, DueAfterAWholeDayOfLocalWallClockTime) {
    struct Case {
        const char* what;
        const char* claimZone;
        eng::UtcTime claimAt;
        const char* startZone;
        eng::UtcTime startAt;
        bool due;
    };
    const eng::UtcTime noon = utc(2026, 5, 1, 12);
    const Case cases[] = {
        {"23 h 59 min", "UTC0", noon, "UTC0", noon + hours{23} + minutes{59}, false},
        {"24 h", "UTC0", noon, "UTC0", noon + hours{24}, true},
        {"clock set back", "UTC0", noon, "UTC0", noon - hours{48}, false},
        // Tokyo to New York: the claim is read on the New York clock, so a
        // whole day has passed there too; the Tokyo wall-clock reading of
        // the claim would be 13 h ahead and count no day.
        {"zone change, 23 h 59 min", "JST-9", noon, "EST5EDT,M3.2.0,M11.1.0", noon + hours{23} + minutes{59}, false},
        {"zone change, 24 h", "JST-9", noon, "EST5EDT,M3.2.0,M11.1.0", noon + hours{24}, true},
        // 12:00 CET on 28 March to 12:00 CEST on 29 March: 23 real hours.
        {"spring-forward night", kBerlin, utc(2026, 3, 28, 11), kBerlin, utc(2026, 3, 29, 10), true},
        {"23 h on an ordinary night", kBerlin, utc(2026, 3, 20, 11), kBerlin, utc(2026, 3, 21, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored values carry over from case to case, so the index is put back for the check that
        // entry 0 is on offer.
        prefs().setInt(DreloDailyReward::DailyRewardNumber, 0);
        wall->setZone(eng::TimeZone::named(c.claimZone));
        wall->set(c.claimAt);
        // Stamps the current clock as the claim without a screen or a payout. Zone and time of the
        // claim must therefore be set before it, and those of the start after it.
        DreloDailyReward::SaveTime();
        wall->setZone(eng::TimeZone::named(c.startZone));
        wall->set(c.startAt);
        start();
        EXPECT_EQ(offered(), c.due);
        if (c.due) {
            EXPECT_EQ(pressable(), std::vector<int>{0});
        }
    }
}

TEST_F(DailyRewardTest, NextDayOffersTheNextEntryAndTheCycleWraps) {
    wall->set(utc(2026, 1, 1, 8));
    start();
    claim(0);
    wall->advance(duration_cast<eng::Ticks>(hours{24}));
    start();
    EXPECT_EQ(pressable(), std::vector<int>{1});

    // Jumps to the last entry instead of claiming the days between. The index was 1, as the second
    // day's offer was left unclaimed.
    prefs().setInt(DreloDailyReward::DailyRewardNumber, 6);
    // 24 + 30 = 54 hours have now passed since the last claim. The longer gap neither resets the
    // cycle nor skips an entry: the stored index alone picks it.
    wall->advance(duration_cast<eng::Ticks>(hours{30}));
    start();
    EXPECT_EQ(pressable(), std::vector<int>{6});
    const int before = coins();
    claim(6);
    EXPECT_EQ(coins() - before, 1000);
    // A claim just adds one, so 7, one past the last entry, stays stored until the next start
    // turns it into 0.
    EXPECT_EQ(index(), 7);
    wall->advance(duration_cast<eng::Ticks>(hours{24}));
    start();
    EXPECT_EQ(pressable(), std::vector<int>{0});
    EXPECT_EQ(index(), 0);
}

TEST_F(DailyRewardTest, DoubledRewardKeepsTheIndexAndTheClaimTime) {
    startAds();
    wall->set(utc(2026, 1, 1, 8));
    start();
    claim(0);
    prefs().setInt(DreloDailyReward::DailyRewardNumber, 2);
    // Kept for comparison, since the doubled reward must leave the time of the ordinary claim
    // untouched.
    const std::string claimedAt = stored();
    wall->advance(duration_cast<eng::Ticks>(hours{25}));
    start();
    const int before = coins();

    reward->VideoRewardButtonReward();
    step();
    endRewarded(false);  // closed early: nothing
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(offered());

    runFor(0.2);  // the handler asks for the next ad
    // The first ad has been used up, so the second request needs a newly loaded one; without it
    // the rest of the test would mean nothing.
    ASSERT_TRUE(admob->fillLoad(test::screenAdSettings().AdmobRewardedID));
    step();
    reward->VideoRewardButtonReward();
    step();
    endRewarded(true);
    // Entry 2 is worth 300, and a video watched to its end pays it twice.
    EXPECT_EQ(coins() - before, 2 * 300);
    EXPECT_FALSE(offered());
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(stored(), claimedAt);
    // The clock has not moved. As neither index nor claim time changed, the same entry is due
    // again.
    start();
    EXPECT_EQ(pressable(), std::vector<int>{2});
}

TEST_F(DailyRewardTest, ThreePressesOnTodayPayOneClaim) {
    wall->set(utc(2026, 1, 1, 8));
    start();
    // If each press added its own payout to the claim button, the three would pay 300 instead of
    // 100.
    pressEntry(0);
    pressEntry(0);
    pressEntry(0);
    press(*reward->ClaimButton);
    press(*reward->ClaimButton);  // a second tap before the panel is gone
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(index(), 1);
    // The claim takes its handler off the button, which is why the second tap paid nothing.
    EXPECT_EQ(reward->ClaimButton->onClick.runtimeCount(), 0u);
}

TEST_F(DailyRewardTest, UnparsableClaimTimeCountsAsNeverClaimedAndIsKept) {
    prefs().setString(DreloDailyReward::DateTimePref, "yesterday");
    prefs().setInt(DreloDailyReward::DailyRewardNumber, 3);
    wall->set(utc(2026, 1, 1, 0));
    start();
    EXPECT_TRUE(offered());
    EXPECT_EQ(pressable(), std::vector<int>{3});
    // Stops here if the count is wrong, since the next line reads the first error.
    ASSERT_EQ(log.errorLines().size(), 1u);
    EXPECT_NE(log.errorLines()[0].find("\"yesterday\""), std::string::npos) << log.errorLines()[0];
    EXPECT_EQ(prefs().getString("DateTimePref.corrupt"), "yesterday");

    claim(3);
    EXPECT_EQ(coins(), 400);
    EXPECT_EQ(stored(), "-8584343812854775808");
    // The claim replaced the unreadable time under its own key, while the copy under the second
    // key is still there.
    EXPECT_EQ(prefs().getString("DateTimePref.corrupt"), "yesterday");
}

}  // namespace
}  // namespace meta
