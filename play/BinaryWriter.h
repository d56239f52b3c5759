#pragma once
// Little-endian byte output for the game's small binary files (replays,
// ghost tracks), independent of the host's byte order. Strings are a 32-bit
// length and their bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace play {

class BinaryWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    void f32(float v);
    void f64(double v);
    void text(std::string_view v);
    void raw(std::string_view v) { bytes_.append(v); }

    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace play
