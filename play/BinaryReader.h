#pragma once
// Reads what BinaryWriter wrote, from bytes that may come from anywhere: every
// read is bounds-checked, and the first one past the end (or a string longer
// than the limit given) puts the reader in a failed state where every later
// read returns zero. Callers check ok() once after a block of reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace play {

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t u8();
    std::uint32_t u32();
    std::uint64_t u64();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    float f32();
    double f64();
    std::string text(std::size_t maxLength);
    std::string_view raw(std::size_t length);

    // A count of records of at least `recordBytes` each, refused (failed
    // state, 0) when that many could not fit in what is left or exceed `max`.
    std::uint32_t count(std::size_t recordBytes, std::uint32_t max);

    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    std::size_t remaining() const { return ok_ ? bytes_.size() - at_ : 0; }
    bool atEnd() const { return ok_ && at_ == bytes_.size(); }

private:
    bool take(std::size_t n);

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace play
