/*
 * Hashes the unit id to 32 bits and prints eight hex digits; equal ids give equal labels, though
 * different ids can in rare cases collide.
 */
#include "services/ads/sdk/UnitLabel.h"

#include <cstdint>
#include <cstdio>

namespace adsdk {

std::string UnitLabel::of(const std::string& unitId) {
    if (unitId.empty()) return "unit (none)";
    std::uint32_t hash = 2166136261u;  // FNV-1a: stable across runs and machines
    for (unsigned char c : unitId) hash = (hash ^ c) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, "#%08x", hash);
    return std::string("unit ") + text;
}

}  // namespace adsdk
