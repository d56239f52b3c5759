#pragma once
// The parts of a plane record beyond its colours, physics and tuning: the
// model's shape ("shape") and the garage's offer ("price", "adsToUnlock",
// "bars") and the player's stick range ("controls"). Every key is optional;
// absent ones keep PlaneData's defaults.
#include "engine/data/DataNode.h"

namespace content {

struct PlaneData;

class PlaneDataReader {
public:
    // The keys read here, for the plane record's list of allowed keys.
    static constexpr const char* kShape = "shape";
    static constexpr const char* kPrice = "price";
    static constexpr const char* kAdsToUnlock = "adsToUnlock";
    static constexpr const char* kBars = "bars";
    static constexpr const char* kControls = "controls";

    // Throws eng::DataError.
    static void read(const eng::DataNode& plane, PlaneData& out);
};

}  // namespace content
