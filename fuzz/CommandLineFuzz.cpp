// The command line: any argument list parses or is refused with status 2
// (0 for --help), and what parses holds only values in their ranges.
#include <cmath>

#include "fuzz/FuzzCheck.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments are separated by NUL bytes.
    std::vector<std::string> args{"skyrace"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    // The last argument has no NUL after it, so it is added here. Bytes "a", NUL, "b" give two
    // arguments after the program name; empty input gives one empty argument.
    args.push_back(current);

    const app::ParseResult r = app::parseCommandLine(args);
    if (!r.options) {
        FUZZ_REQUIRE(r.exitCode == 0 || r.exitCode == 2);
        FUZZ_REQUIRE(!(r.message.empty()));
        return 0;
    }
    const app::Options& o = *r.options;
    FUZZ_REQUIRE(!(r.exitCode != 0));
    // -1 is the one value accepted outside 1 to 100000000.
    FUZZ_REQUIRE(!(o.frames != -1 && (o.frames < 1 || o.frames > 100000000)));
    FUZZ_REQUIRE(!(o.screenshotFrame < 1 || o.screenshotFrame > 100000000));
    // Finiteness is tested separately because NaN compares false against both bounds and would
    // otherwise slip through.
    for (double latency : {o.admobLatency, o.maxLatency})
        FUZZ_REQUIRE(!(!std::isfinite(latency) || latency < 0.0 || latency > 60.0));
    for (double fill : {o.admobFill, o.maxFill})
        FUZZ_REQUIRE(!(!std::isfinite(fill) || fill < 0.0 || fill > 1.0));
    FUZZ_REQUIRE(!(!std::isfinite(o.adDuration) || o.adDuration < 0.5 || o.adDuration > 300.0));
    // A non-zero soak time is accepted only together with headless mode; zero is valid either way.
    FUZZ_REQUIRE(o.soakSeconds >= 0 && o.soakSeconds <= 10000000 && (o.soakSeconds == 0 || o.headless));
    FUZZ_REQUIRE(o.soakEvery >= 1 && o.soakEvery <= 100000);
    FUZZ_REQUIRE(!(o.autoplayStrategy != "race" && o.autoplayStrategy != "wait-for-ai"));
    return 0;
}
