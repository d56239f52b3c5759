#pragma once
// How an ad-unit id appears in a log line: never the id itself (ids are
// settings of the app and stay out of logs), but a short fingerprint that
// tells the units of one run apart: "unit #1a2b3c4d".
#include <string>

namespace adsdk {

class UnitLabel {
public:
    static std::string of(const std::string& unitId);
};

}  // namespace adsdk
