// Saved state read from a store that holds values the game never wrote:
// out of range, of another type, too wide. Each is clamped or defaulted with
// one error line, the original is kept beside it, and counters saturate.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "meta/Prefs.h"
#include "meta/SavedKeys.h"
#include "meta/SoundManagerPrefs.h"

namespace meta {
namespace {

using Type = eng::StoredValue::Type;

// Plants raw values in the engine's settings store, reads them through the typed readers and the
// game's pref classes, and checks the repair. A bad value is replaced by a usable one, reported
// once, and copied to the same key with a .corrupt suffix. The helpers build StoredValue records
// field by field, so a case can pair any kind with any type. The store belongs to the fixture's
// engine, and LogCapture objects count the error lines.
eng::StoredValue raw(std::int64_t kind, Type type, std::int64_t integer = 0, double real = 0.0, std::string bytes = {}) {
    eng::StoredValue v;
    v.kind = kind;
    v.type = type;
    v.integer = integer;
    v.real = real;
    v.bytes = std::move(bytes);
    return v;
}
eng::StoredValue storedInt(std::int64_t i) { return raw(0, Type::Integer, i); }
// A float is kept as its 32-bit pattern inside the integer. Going through an unsigned type keeps
// the sign bit from spreading: -0.5 is stored as 3204448256, not as a negative number.
eng::StoredValue storedFloat(float f) { return raw(1, Type::Integer, std::int64_t(std::bit_cast<std::uint32_t>(f))); }
eng::StoredValue storedText(std::string s) { return raw(2, Type::Text, 0, 0.0, std::move(s)); }

// NaN never equals itself, so two NaN reals are counted as equal here; a plain comparison would
// report a kept NaN as lost.
bool sameValue(const eng::StoredValue& a, const eng::StoredValue& b) {
    return a.type == b.type && a.kind == b.kind && a.integer == b.integer && a.bytes == b.bytes &&
           (a.real == b.real || (std::isnan(a.real) && std::isnan(b.real)));
}

class StoredValueCheckTest : public ::testing::Test {
protected:
    // The flag is static and outlives a case, so each case sets it again.
    StoredValueCheckTest() { LevelPrefs::CanUnlockLevel = true; }
    eng::SettingsStore& store() { return engine.settings(); }
    eng::Engine engine;
};

struct BadValue {
    const char* name;
    std::string key;
    eng::StoredValue stored;
    // The alternative held here also picks the reader: int, float or string.
    std::variant<int, float, std::string> reads;
};

TEST_F(StoredValueCheckTest, BadValuesAreClampedOrDefaultedOnceWithTheOriginalKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Too large a count is clamped to its limit, and a selected level to kMaxLevels - 1 because it
    // is a zero-based index. A selected plane out of range falls back to 0 instead, and so do
    // coins stored as text or a blob.
    const BadValue cases[] = {
        {"CoinsTooWideFor32Bits", "TotalCurrency", storedInt(std::int64_t(1) << 40), INT_MAX},
        {"CoinsAsARealNumber", "TotalCurrency", raw(0, Type::Real, 0, 1e300), INT_MAX},
        {"CoinsAsText", "TotalCurrency", storedText("12000"), 0},
        {"CoinsNegative", "TotalCurrency", storedInt(-5), 0},
        {"CoinsAsABlob", "TotalCurrency", raw(0, Type::Blob, 0, 0.0, std::string("\x01\x02", 2)), 0},
        {"CoinsOfAnUnknownKind", "TotalCurrency", raw(7, Type::Integer, 40), 0},
        {"NitroAsAFloat", "PlaneNOs", storedFloat(3.0f), 0},
        {"UnlockedCountAtIntMax", "UnlckedLevel0", storedInt(INT_MAX), SavedKeys::kMaxLevels},
        {"SelectedLevelHuge", "SelectedLevel0", storedInt(1000000000), SavedKeys::kMaxLevels - 1},
        {"SelectedLevelNegative", "SelectedLevel0", storedInt(-1000000000), 0},
        {"StarsAboveThree", "Stars 0 4", storedInt(7), 3},
        {"SelectedPlaneHugeIsTheFirst", "SelectedCar", storedInt(1000000000), 0},
        {"SelectedPlaneNegative", "SelectedCar", storedInt(-1), 0},
        {"AdCountNegative", "Car12CarAdsCount", storedInt(-3), 0},
        {"VolumeAboveOne", "Music Volume", storedFloat(2.5f), 1.0f},
        {"VolumeBelowZero", "VFX Volume", storedFloat(-0.5f), 0.0f},
        {"VolumeNaN", "VFX Volume", storedFloat(nan), 1.0f},
        {"VolumeAsInteger", "Music Volume", storedInt(1), 1.0f},
        {"DateAsInteger", "DateTimePref", storedInt(20240305), std::string()},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the .corrupt copy of the round before. Several rounds use TotalCurrency, and
        // with an old copy in place the new original would go under another suffix.
        store().deleteAll();
        store().setStored(c.key, c.stored);
        eng::LogCapture log;
        auto read = [&]() -> std::variant<int, float, std::string> {
            if (std::holds_alternative<int>(c.reads)) return readInt(c.key);
            if (std::holds_alternative<float>(c.reads)) return readFloat(c.key);
            return readString(c.key);
        };
        EXPECT_EQ(read(), c.reads);
        // Asserted, since the next line indexes the first error.
        ASSERT_EQ(log.errorLines().size(), 1u);
        EXPECT_NE(log.errorLines()[0].find("'" + c.key + "'"), std::string::npos) << log.errorLines()[0];
        EXPECT_TRUE(sameValue(store().stored(c.key + ".corrupt"), c.stored)) << "the original is kept beside it";

        EXPECT_EQ(read(), c.reads) << "the repaired value reads the same";
        EXPECT_EQ(log.errorLines().size(), 1u) << "and is not reported again";
    }
}

TEST_F(StoredValueCheckTest, GoodValuesReadAsStoredWithoutAWord) {
    eng::LogCapture log;
    // INT_MAX coins and three stars sit exactly on the upper limits, which are therefore
    // inclusive.
    store().setInt("TotalCurrency", INT_MAX);
    store().setInt("Stars 0 4", 3);
    store().setInt("SelectedCar", 2);
    store().setFloat("Music Volume", 0.25f);
    store().setString("DateTimePref", "2024-03-05 07:08:09");
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), INT_MAX);
    EXPECT_EQ(LevelPrefs::GetStars(0, 4), 3);
    EXPECT_EQ(CarPrefs::GetSelectedCar(), 2);
    EXPECT_FLOAT_EQ(SoundManagerPrefs::GetVolume(SoundManagerPrefs::Music_Volume), 0.25f);
    EXPECT_FLOAT_EQ(SoundManagerPrefs::GetVolume(SoundManagerPrefs::VFX_Volume), 1.0f) << "never set";
    EXPECT_EQ(readString("DateTimePref"), "2024-03-05 07:08:09");
    EXPECT_TRUE(log.errorLines().empty());
    EXPECT_FALSE(store().hasKey("TotalCurrency.corrupt"));
}

TEST_F(StoredValueCheckTest, ALaterBadValueDoesNotReplaceTheFirstOneKept) {
    store().setString("TotalCurrency", "first");
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 0);
    // The first read repaired the entry, so this write counts as a new bad value and gets a copy
    // of its own.
    store().setString("TotalCurrency", "second");
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 0);
    EXPECT_EQ(store().getString("TotalCurrency.corrupt"), "first");
    EXPECT_EQ(store().getString("TotalCurrency.corrupt2"), "second");
}

TEST_F(StoredValueCheckTest, CountersSaturateInsteadOfOverflowing) {
    // This is 100 below INT_MAX, so adding 789 would overflow an int; the sum stops at INT_MAX.
    store().setInt("TotalCurrency", 2147483547);
    GameCurrency::AddCurrency(789, "Victory", "1", gameanalytics::GAResourceFlowType::Source);
    EXPECT_EQ(store().getInt("TotalCurrency"), INT_MAX);
    // The amount is signed: INT_MAX + INT_MIN is -1, which is raised to 0.
    GameCurrency::AddCurrency(INT_MIN, "t", "i", gameanalytics::GAResourceFlowType::Sink);
    EXPECT_EQ(store().getInt("TotalCurrency"), 0) << "a balance never turns into a debt";

    store().setInt("PlaneNOs", INT_MAX);
    GameCurrency::AddNOs();
    EXPECT_EQ(store().getInt("PlaneNOs"), INT_MAX);

    store().setInt("Car3CarAdsCount", INT_MAX);
    CarPrefs::AddCarAdCount(3);
    EXPECT_EQ(store().getInt("Car3CarAdsCount"), INT_MAX);

    LevelPrefs::SetTotalLevel(INT_MAX, 0);
    EXPECT_EQ(store().getInt("UnlckedLevel0"), SavedKeys::kMaxLevels);
}

TEST_F(StoredValueCheckTest, LevelAndPlaneIndicesStayWithinWhatExists) {
    store().setInt("SelectedLevel0", INT_MAX);
    // Five levels have indices 0 to 4, so the selection moves to the last one, and the corrected
    // index is written back.
    EXPECT_EQ(LevelPrefs::SelectedLevelWithin(0, 5), 4);
    EXPECT_EQ(store().getInt("SelectedLevel0"), 4);
    store().setInt("SelectedCar", 3);
    // Two planes have indices 0 and 1. Unlike a level, 3 becomes the first plane rather than the
    // last.
    EXPECT_EQ(CarPrefs::SelectedCarWithin(2), 0) << "a plane that does not exist reads as the first";
    EXPECT_EQ(store().getInt("SelectedCar"), 0);

    eng::LogCapture log;
    // An index outside the range is refused rather than clamped, as a clamped write would land on
    // another level's stars. Each refusal logs one line.
    LevelPrefs::SetStars(2, 0, 1000000000);
    LevelPrefs::SetStars(2, 0, -1);
    EXPECT_FALSE(store().hasKey("Stars 0 1000000000"));
    EXPECT_FALSE(store().hasKey("Stars 0 -1"));
    EXPECT_EQ(log.errorLines().size(), 2u);
}

TEST_F(StoredValueCheckTest, EveryKeyFormFindsItsOwnTableEntry) {
    // Each # matches one number. Car12 and Car12CarAdsCount begin alike and must still find
    // different entries.
    const std::pair<std::string, std::string_view> forms[] = {
        {LevelPrefs::starsKey(0, 4), "Stars # #"},     {LevelPrefs::UnlckedLevel + "0", "UnlckedLevel#"},
        {LevelPrefs::SelectedLevel + "12", "SelectedLevel#"}, {CarPrefs::boughtKey(12), "Car#"},
        {CarPrefs::adCountKey(12), "Car#CarAdsCount"}, {CarPrefs::SelectedCar, "SelectedCar"},
        {SoundManagerPrefs::VFX_Volume, "VFX Volume"}, {GameCurrency::TotalCurrency, "TotalCurrency"},
    };
    for (const auto& [key, pattern] : forms) {
        const SavedKey* entry = SavedKeys::find(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->pattern, pattern) << key;
    }
    // Near misses: a missing or non-numeric index, a suffix and a doubled space must not match.
    for (const char* unknown : {"Stars 0", "Stars 0 x", "Car", "CarCarAdsCount", "TotalCurrency.corrupt", "Stars  0 4"})
        EXPECT_EQ(SavedKeys::find(unknown), nullptr) << unknown;
}

}  // namespace
}  // namespace meta
