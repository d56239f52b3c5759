// The saved-key table reading arbitrary stored values: whatever a settings
// file holds under a key (any kind, storage class, width or bytes), it is
// stored and read back exactly, and the check yields a value of the key's
// type inside its range, or the default.
#include <bit>
#include <cmath>

#include "fuzz/FuzzCheck.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"
#include "meta/SavedKeys.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    std::string rest() { return std::string(reinterpret_cast<const char*>(data_), size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A key for table entry `entry`: the pattern with its '#' filled from `n`.
std::string keyFor(std::string_view pattern, std::int32_t n) {
    std::string key;
    for (char c : pattern) key += c == '#' ? std::to_string(n) : std::string(1, c);
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<eng::SettingsStore> store = eng::SettingsStore::inMemory();
    using Type = eng::StoredValue::Type;
    using Verdict = meta::CheckedValue::Verdict;

    Input in(data, size);
    const auto keys = meta::SavedKeys::all();
    const meta::SavedKey& entry = keys[in.take<std::uint8_t>() % keys.size()];
    const std::int32_t number = in.take<std::int32_t>();
    const std::int32_t lo = in.take<std::int32_t>(), hi = in.take<std::int32_t>();
    const bool narrowed = (in.take<std::uint8_t>() & 1) != 0;

    eng::StoredValue v;
    const std::uint8_t type = in.take<std::uint8_t>();
    v.kind = (type & 0x80) ? in.take<std::int64_t>() : std::int64_t((type >> 4) & 3);
    switch (type % 4) {
    case 0: v.type = Type::Integer; v.integer = in.take<std::int64_t>(); break;
    case 1: v.type = Type::Real; v.real = in.take<double>(); break;
    case 2: v.type = Type::Text; v.bytes = in.rest(); break;
    default: v.type = Type::Blob; v.bytes = in.rest(); break;
    }
    if (v.type == Type::Real && std::isnan(v.real)) v.type = Type::Integer;  // SQLite keeps NaN as NULL

    const std::string key = keyFor(entry.pattern, number);
    FUZZ_REQUIRE(meta::SavedKeys::find(key) != nullptr);
    store->setStored(key, v);
    const eng::StoredValue back = store->stored(key);
    FUZZ_REQUIRE(!(back.type != v.type || back.kind != v.kind || back.bytes != v.bytes));
    FUZZ_REQUIRE(!(v.type == Type::Integer && back.integer != v.integer));
    FUZZ_REQUIRE(!(v.type == Type::Real && std::bit_cast<std::uint64_t>(back.real) != std::bit_cast<std::uint64_t>(v.real) &&
        !(back.real == 0.0 && v.real == 0.0)));
    FUZZ_REQUIRE(back.describe().size() <= 400);  // 60 shown bytes, each at most 4 wide

    const meta::CheckedValue c = narrowed ? meta::SavedKeys::check(entry, back, lo, hi) : meta::SavedKeys::check(entry, back);
    FUZZ_REQUIRE(!(c.verdict == Verdict::Missing));
    FUZZ_REQUIRE(!(c.repaired() == c.reason.empty()));
    switch (entry.type) {
    case meta::SavedType::Int: {
        std::int32_t min = entry.intMin, max = entry.intMax;
        if (narrowed) {
            min = std::max(min, lo);
            max = std::max(min, std::min(max, hi));
        }
        FUZZ_REQUIRE(c.integer >= min && c.integer <= max);
        FUZZ_REQUIRE(!(c.verdict == Verdict::Valid && (!back.asInteger() || *back.asInteger() != c.integer)));
        break;
    }
    case meta::SavedType::Float:
        FUZZ_REQUIRE(!(std::isnan(c.real) || c.real < entry.floatMin || c.real > entry.floatMax));
        FUZZ_REQUIRE(!(c.verdict == Verdict::Valid && back.asFloat() != c.real));
        break;
    case meta::SavedType::String:
        FUZZ_REQUIRE(!(c.verdict == Verdict::Valid && back.asText() != c.text));
        FUZZ_REQUIRE(!(c.verdict != Verdict::Valid && !c.text.empty()));
        break;
    }

    // Arbitrary key texts: whatever the table finds must match whole.
    const std::string any = v.bytes.substr(0, 64);
    if (const meta::SavedKey* found = meta::SavedKeys::find(any)) FUZZ_REQUIRE(meta::SavedKeys::matches(found->pattern, any));
    store->deleteKey(key);  // one input's key must not outlive it
    return 0;
}
