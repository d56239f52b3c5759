#pragma once
// The one table of persisted keys: each key's name (or pattern), value type,
// default and valid range, and the check that every saved-state read passes
// a stored value through. A settings file may hold anything (edited by hand,
// written by an older build, damaged): a value outside its range is clamped
// into it (or replaced by the default where a clamped value would mean
// nothing, as for the selected plane), a value of the wrong type reads as
// the default.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"

namespace meta {

enum class SavedType { Int, Float, String };

struct SavedKey {
    // A key name; '#' stands for a decimal integer, as in "Stars # #".
    std::string_view pattern;
    SavedType type = SavedType::Int;
    std::int32_t intDefault = 0;
    std::int32_t intMin = 0;
    std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    float floatDefault = 0.0f;
    float floatMin = 0.0f;
    float floatMax = 0.0f;
    // Out of range: true clamps into the range, false reads the default.
    bool clamp = true;
    // Only ever tested for presence; its value is never read.
    bool presenceOnly = false;
};

// What a check made of a stored value.
struct CheckedValue {
    enum class Verdict {
        Missing,    // absent: the default
        Valid,      // as stored
        Clamped,    // out of range, brought into it
        Defaulted,  // wrong type, unusable or out of range without clamping: the default
    };
    Verdict verdict = Verdict::Missing;
    std::int32_t integer = 0;  // Int keys
    float real = 0.0f;         // Float keys
    std::string text;          // String keys
    std::string reason;        // why a value was not valid, for the error line

    bool repaired() const { return verdict == Verdict::Clamped || verdict == Verdict::Defaulted; }
};

class SavedKeys {
public:
    // Sane bounds where the real count is known only to the scene.
    static constexpr std::int32_t kMaxLevels = 1000;
    static constexpr std::int32_t kMaxPlanes = 1000;
    static constexpr std::int32_t kMaxModes = 100;

    static std::span<const SavedKey> all();
    // The table entry whose pattern matches `key` whole; null for an unknown key.
    static const SavedKey* find(std::string_view key);
    static bool matches(std::string_view pattern, std::string_view key);

    // Checks `stored` against `key`. For Int keys the range may be narrowed
    // by a caller that knows the real bound (the number of levels or planes).
    static CheckedValue check(const SavedKey& key, const eng::StoredValue& stored);
    static CheckedValue check(const SavedKey& key, const eng::StoredValue& stored, std::int32_t intMin,
                              std::int32_t intMax);
};

}  // namespace meta
