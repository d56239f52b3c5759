// The remote configuration payload: the flat-map parser never throws, and
// on every body nlohmann::json reads as an object it keeps exactly the
// top-level scalar members (the last of a repeated key; nulls, objects and
// arrays dropped), with their values.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "services/remoteconfig/sdk/ConfigBodyParser.h"

namespace {

bool same(const remoteconfig::ConfigValue& got, const nlohmann::json& want) {
    if (want.is_boolean()) return std::holds_alternative<bool>(got) && std::get<bool>(got) == want.get<bool>();
    if (want.is_number_unsigned() && want.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return std::holds_alternative<double>(got) && std::get<double>(got) == double(want.get<std::uint64_t>());
    if (want.is_number_integer())
        return std::holds_alternative<std::int64_t>(got) && std::get<std::int64_t>(got) == want.get<std::int64_t>();
    if (want.is_number_float()) return std::holds_alternative<double>(got) && std::get<double>(got) == want.get<double>();
    if (want.is_string()) return std::holds_alternative<std::string>(got) && std::get<std::string>(got) == want.get<std::string>();
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) return 0;  // bodies are capped well below this before parsing
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const remoteconfig::ConfigBodyParser::Result r = remoteconfig::ConfigBodyParser::parse(body);
    FUZZ_REQUIRE(r.values.has_value() == r.error.empty());

    const nlohmann::json tree = nlohmann::json::parse(body, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) {
        FUZZ_REQUIRE(!r.values);
        return 0;
    }
    if (!r.values) {
        FUZZ_REQUIRE(r.error.find("deeper") != std::string::npos);  // the only refusal of a real object
        return 0;
    }
    std::size_t scalars = 0;
    for (const auto& [key, value] : tree.items()) {
        const auto found = r.values->find(key);
        if (value.is_null() || value.is_object() || value.is_array() || value.is_binary()) {
            FUZZ_REQUIRE(found == r.values->end());
            continue;
        }
        ++scalars;
        FUZZ_REQUIRE(found != r.values->end() && same(found->second, value));
    }
    FUZZ_REQUIRE(r.values->size() == scalars);
    return 0;
}
