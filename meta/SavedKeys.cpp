/*
 * Builds the table of persisted keys at compile time and judges stored values against its rows.
 * Small builder functions fill the rows, a lookup matches a concrete key against each row's
 * pattern, and the check switches on the row's type to return a value together with a verdict. The
 * numeric defaults are put in the result first, so every early exit already carries something
 * usable. Nothing is written back to the store: acting on a repaired value is up to the caller.
 */
#include "meta/SavedKeys.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace meta {

namespace {

// Used as "no upper limit": such a key is still held to what 32 bits can carry.
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

constexpr SavedKey intKey(std::string_view pattern, std::int32_t def, std::int32_t lo, std::int32_t hi,
                          bool clamp = true) {
    SavedKey k;
    k.pattern = pattern;
    k.type = SavedType::Int;
    k.intDefault = def;
    k.intMin = lo;
    k.intMax = hi;
    k.clamp = clamp;
    return k;
}

// The flag is for readers of the table; check() does not look at it.
constexpr SavedKey presenceKey(std::string_view pattern, SavedType type) {
    SavedKey k;
    k.pattern = pattern;
    k.type = type;
    k.presenceOnly = true;
    return k;
}

// The default is set to 1 here because the struct's own 0 would make a volume that was never set
// silent.
constexpr SavedKey volumeKey(std::string_view pattern) {
    SavedKey k;
    k.pattern = pattern;
    k.type = SavedType::Float;
    k.floatDefault = 1.0f;
    k.floatMin = 0.0f;
    k.floatMax = 1.0f;
    return k;
}

constexpr SavedKey textKey(std::string_view pattern) {
    SavedKey k;
    k.pattern = pattern;
    k.type = SavedType::String;
    return k;
}

// Every persisted key. A plane index out of range reads as the first plane:
// a clamped one would pick an arbitrary plane.
constexpr SavedKey kKeys[] = {
    intKey("TotalCurrency", 0, 0, kIntMax),
    intKey("PlaneNOs", 0, 0, kIntMax),
    intKey("UnlckedLevel#", 0, 0, SavedKeys::kMaxLevels),
    intKey("SelectedLevel#", 0, 0, SavedKeys::kMaxLevels - 1),
    intKey("Stars # #", 0, 0, 3),
    intKey("SelectedCar", 0, 0, SavedKeys::kMaxPlanes - 1, /*clamp=*/false),
    intKey("LastCar", 0, 0, SavedKeys::kMaxPlanes - 1, /*clamp=*/false),
    presenceKey("Car#", SavedType::String),
    intKey("Car#CarAdsCount", 0, 0, kIntMax),
    intKey("LevelUnlockNumber", 0, 0, SavedKeys::kMaxPlanes - 1),
    intKey("TryPlanesNumber", 0, 0, kIntMax),
    presenceKey("Tutorial", SavedType::Int),
    presenceKey("PrivacyPolicySet", SavedType::Int),
    intKey("DailyRewardNumber", 0, 0, 1000),
    textKey("DateTimePref"),
    volumeKey("VFX Volume"),
    volumeKey("Music Volume"),
    intKey("ShowGhost", 1, 0, 1),
};

std::string formatFloat(float f) { return fmt::format("{}", f); }

}  // namespace

std::span<const SavedKey> SavedKeys::all() { return kKeys; }

// Walks pattern and key side by side without backtracking: '#' takes the whole run of digits.
// "Car12CarAdsCount" does not match "Car#", since the walk stops after "Car12" with key text left
// over, but it does match "Car#CarAdsCount".
bool SavedKeys::matches(std::string_view pattern, std::string_view key) {
    std::size_t k = 0;
    for (char p : pattern) {
        if (p != '#') {
            if (k >= key.size() || key[k] != p) return false;
            ++k;
            continue;
        }
        // Plain decimal as the keys are written: an optional minus, then digits.
        if (k < key.size() && key[k] == '-') ++k;
        const std::size_t digits = k;
        while (k < key.size() && key[k] >= '0' && key[k] <= '9') ++k;
        // At least one digit is required, so neither "Car" nor "Car-" matches "Car#".
        if (k == digits) return false;
    }
    return k == key.size();
}

// The pointer leads into the constant table, so it stays valid for the whole run.
const SavedKey* SavedKeys::find(std::string_view key) {
    for (const SavedKey& k : kKeys)
        if (matches(k.pattern, key)) return &k;
    return nullptr;
}

CheckedValue SavedKeys::check(const SavedKey& key, const eng::StoredValue& stored) {
    return check(key, stored, key.intMin, key.intMax);
}

CheckedValue SavedKeys::check(const SavedKey& key, const eng::StoredValue& stored, std::int32_t intMin,
                              std::int32_t intMax) {
    using Verdict = CheckedValue::Verdict;
    CheckedValue c;
    // A caller can only narrow the range: asking for 0..5000 on "SelectedLevel#" still gives
    // 0..999.
    intMin = std::max(intMin, key.intMin);
    intMax = std::min(intMax, key.intMax);
    // A caller with no levels may pass 0..-1. The range then shrinks to 0..0, because std::clamp
    // is undefined when its upper bound lies below the lower one.
    if (intMax < intMin) intMax = intMin;
    // The default too must lie in a range the caller narrowed.
    c.integer = std::clamp(key.intDefault, intMin, intMax);
    c.real = key.floatDefault;
    if (stored.type == eng::StoredValue::Type::Missing) return c;

    auto defaulted = [&](std::string reason) {
        c.verdict = Verdict::Defaulted;
        c.reason = std::move(reason);
        return c;
    };
    const char* wanted = key.type == SavedType::Int ? "an integer" : key.type == SavedType::Float ? "a float" : "a text";

    switch (key.type) {
    case SavedType::Int: {
        // A whole number of the integer kind, or a real under it (as a hand
        // edit of the file would leave it): both are numbers to range-check.
        double number = 0.0;
        std::int64_t whole = 0;
        bool isReal = false;
        if (auto i = stored.asInteger()) {
            whole = *i;
        } else if (stored.kind == int(eng::SettingsStore::Kind::Int) && stored.type == eng::StoredValue::Type::Real) {
            // NaN compares false with both bounds, so it would pass as in range and reach an
            // undefined conversion to integer.
            if (std::isnan(stored.real)) return defaulted("not a number");
            number = stored.real;
            isReal = true;
        } else {
            return defaulted(fmt::format("not {}", wanted));
        }
        // The comparison happens before any narrowing: a stored 5000000000 is seen as too large
        // here instead of wrapping in the 32-bit cast.
        const bool below = isReal ? number < double(intMin) : whole < intMin;
        const bool above = isReal ? number > double(intMax) : whole > intMax;
        if (!below && !above && !isReal) {
            c.verdict = Verdict::Valid;
            c.integer = std::int32_t(whole);
            return c;
        }
        // A real within range loses its fraction and counts as repaired even when nothing was
        // lost: 3.7 gives 3 as "not a whole number", 3.0 gives 3 as "stored as a real".
        if (!below && !above) {
            c.verdict = Verdict::Clamped;
            c.integer = std::int32_t(std::trunc(number));
            c.reason = c.integer == number ? "stored as a real" : "not a whole number";
            return c;
        }
        // With a range narrowed to 0..4, a stored 7 reads as 0 for "SelectedCar" but as 4 for
        // "UnlckedLevel#".
        if (!key.clamp) return defaulted(fmt::format("outside {}..{}", intMin, intMax));
        c.verdict = Verdict::Clamped;
        c.integer = below ? intMin : intMax;
        c.reason = below ? fmt::format("below {}", intMin) : fmt::format("above {}", intMax);
        return c;
    }
    case SavedType::Float: {
        const std::optional<float> f = stored.asFloat();
        if (!f) return defaulted(fmt::format("not {}", wanted));
        // NaN fails both range comparisons below and would otherwise be returned as valid.
        if (std::isnan(*f)) return defaulted("not a number");
        if (*f < key.floatMin || *f > key.floatMax) {
            c.verdict = Verdict::Clamped;
            c.real = std::clamp(*f, key.floatMin, key.floatMax);
            c.reason = fmt::format("outside {}..{}", formatFloat(key.floatMin), formatFloat(key.floatMax));
            return c;
        }
        c.verdict = Verdict::Valid;
        c.real = *f;
        return c;
    }
    case SavedType::String: {
        // Any text is accepted, an empty one included; whether it makes sense is for the reader of
        // the key to decide.
        std::optional<std::string> t = stored.asText();
        if (!t) return defaulted(fmt::format("not {}", wanted));
        c.verdict = Verdict::Valid;
        c.text = std::move(*t);
        return c;
    }
    }
    return c;
}

}  // namespace meta
