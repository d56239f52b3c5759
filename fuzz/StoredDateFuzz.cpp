// The daily reward's stored claim time read from arbitrary text: text that
// parses writes back to a form that parses to the same moment, and any moment
// it yields can be read on the local clock of a few zones without failing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/TimeZone.h"
#include "fuzz/FuzzCheck.h"
#include "meta/DreloDailyReward.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto moment = meta::DreloDailyReward::parseStoredTime(text);
    if (!moment) return 0;
    const std::string again = meta::DreloDailyReward::formatStoredTime(*moment);
    const auto reread = meta::DreloDailyReward::parseStoredTime(again);
    FUZZ_REQUIRE(reread.has_value());
    FUZZ_REQUIRE(*reread == *moment);
    for (const char* tz : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
        const eng::LocalDateTime local = eng::TimeZone::named(tz).toLocal(*moment);
        FUZZ_REQUIRE(local.month() >= 1u && local.month() <= 12u);
    }
    return 0;
}
