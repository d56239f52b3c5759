/*
 * Decodes little-endian numbers, length-prefixed text and raw slices from a byte view. Reads ask
 * take() for room and move at_ only when it is granted, so at_ never passes the end.
 */
#include "play/BinaryReader.h"

#include <bit>

namespace play {

bool BinaryReader::take(std::size_t n) {
    // Subtracting cannot wrap since at_ is at most the size, while at_ + n could overflow.
    if (!ok_ || bytes_.size() - at_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t BinaryReader::u8() {
    if (!take(1)) return 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::uint32_t BinaryReader::u32() {
    if (!take(4)) return 0;
    std::uint32_t v = 0;
    // The unsigned cast keeps bytes from 0x80 up from sign-extending over the higher ones.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
    return v;
}

std::uint64_t BinaryReader::u64() {
    if (!take(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
    return v;
}

float BinaryReader::f32() { return std::bit_cast<float>(u32()); }

double BinaryReader::f64() { return std::bit_cast<double>(u64()); }

std::string BinaryReader::text(std::size_t maxLength) {
    const std::uint32_t length = u32();
    if (length > maxLength) {
        ok_ = false;
        return {};
    }
    return std::string(raw(length));
}

// The view points into the caller's bytes and is valid only as long as they are.
std::string_view BinaryReader::raw(std::size_t length) {
    if (!take(length)) return {};
    const std::string_view out = bytes_.substr(at_, length);
    at_ += length;
    return out;
}

std::uint32_t BinaryReader::count(std::size_t recordBytes, std::uint32_t max) {
    const std::uint32_t n = u32();
    // Dividing avoids an overflowing product: 100 bytes left and 12-byte records allow at most 8.
    if (!ok_ || n > max || (recordBytes > 0 && n > remaining() / recordBytes)) {
        ok_ = false;
        return 0;
    }
    return n;
}

}  // namespace play
