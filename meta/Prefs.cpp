/*
 * Reads saved values through the key table and repairs what does not pass. The public readers
 * differ only in type and range and all end in readChecked, which asks SavedKeys for a verdict,
 * keeps a damaged original under a spare key and writes the usable value back. All of it works on
 * the store of the running engine, so no call may come before the engine exists.
 */
#include "meta/Prefs.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "meta/SavedKeys.h"

namespace meta {

namespace {

// Spare keys run from ".corrupt" to ".corrupt9"; once all are taken, the ninth is overwritten by
// each newer original.
constexpr int kAsideSlots = 9;

// The first free "<key>.corrupt", "<key>.corrupt2", ...; the last slot when all are taken.
std::string asideKey(eng::SettingsStore& store, std::string_view key) {
    std::string aside;
    for (int n = 1; n <= kAsideSlots; ++n) {
        aside = std::string(key) + ".corrupt" + (n == 1 ? "" : std::to_string(n));
        if (!store.hasKey(aside)) break;
    }
    return aside;
}

CheckedValue readChecked(std::string_view key, SavedType type, int intMin, int intMax) {
    eng::SettingsStore& store = prefs();
    const SavedKey* entry = SavedKeys::find(key);
    if (!entry || entry->type != type) {
        // A programming error: every key the game reads belongs in the table.
        eng::Log::error("PREFS: '{}' is not a known key of this type", key);
        // Reads past the table with plain defaults and fills all three fields, so whichever one
        // the caller takes is set. Nothing is repaired or written on this path.
        CheckedValue c;
        c.integer = store.getInt(key, 0);
        c.real = store.getFloat(key, 0.0f);
        c.text = store.getString(key, "");
        return c;
    }
    const eng::StoredValue stored = store.stored(key);
    CheckedValue c = SavedKeys::check(*entry, stored, intMin, intMax);
    if (!c.repaired()) return c;

    const std::string aside = asideKey(store, key);
    // The copy must come before the switch below, which overwrites the key.
    store.setStored(aside, stored);
    std::string now;
    switch (type) {
    case SavedType::Int:
        store.setInt(key, c.integer);
        now = std::to_string(c.integer);
        break;
    case SavedType::Float:
        store.setFloat(key, c.real);
        now = fmt::format("{}", c.real);
        break;
    case SavedType::String:
        store.setString(key, c.text);
        now = "\"" + c.text + "\"";
        break;
    }
    eng::Log::error("PREFS: '{}' held {} ({}); it now reads {}, the original is kept under '{}'", key,
                    stored.describe(), c.reason, now, aside);
    return c;
}

}  // namespace

eng::SettingsStore& prefs() {
    eng::Engine* engine = eng::Engine::current();
    assert(engine && "the saved state is used only while the engine runs");
    return engine->settings();
}

int readInt(std::string_view key) {
    // The full int range means the caller adds no narrowing of its own.
    return readChecked(key, SavedType::Int, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).integer;
}

int readInt(std::string_view key, int intMin, int intMax) {
    return readChecked(key, SavedType::Int, intMin, intMax).integer;
}

float readFloat(std::string_view key) { return readChecked(key, SavedType::Float, 0, 0).real; }

std::string readString(std::string_view key) { return readChecked(key, SavedType::String, 0, 0).text; }

}  // namespace meta
