#pragma once
// Turns a fetched body into the flat configuration the game reads, without
// ever building a JSON tree: a SAX pass over the text keeps the scalar
// members of the top-level object and skips nested values, and gives up on
// input nested deeper than kMaxDepth. Nothing here recurses or throws, so a
// hostile body costs at most its (already capped) length in time.
#include "services/remoteconfig/sdk/AppConfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace remoteconfig {

class ConfigBodyParser {
public:
    static constexpr int kMaxDepth = 64;

    struct Result {
        std::optional<ConfigValues> values;  // set when the body is a JSON object
        std::string error;                   // why not, otherwise
    };

    static Result parse(std::string_view body);
};

}  // namespace remoteconfig
