/*
 * Filters a JSON object down to typed scalars in fromJson, which the getters then look up without
 * converting between types. A number written as 3.0 is stored as a double, so GetInt gives the
 * default for it, not 3.
 */
#include "services/remoteconfig/sdk/AppConfig.h"

#include <limits>

namespace remoteconfig {

AppConfig AppConfig::fromJson(const nlohmann::json& object) {
    ConfigValues values;
    if (!object.is_object()) return AppConfig();
    for (const auto& [key, value] : object.items()) {
        if (value.is_boolean())
            values[key] = value.get<bool>();
        else if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            // Past the signed maximum a cast would wrap to a negative number, so
            // 9223372036854775808 is kept as a double.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                values[key] = static_cast<std::int64_t>(u);
            else
                values[key] = static_cast<double>(u);
        } else if (value.is_number_integer())
            values[key] = value.get<std::int64_t>();
        else if (value.is_number_float())
            values[key] = value.get<double>();
        else if (value.is_string())
            values[key] = value.get<std::string>();
    }
    return AppConfig(std::move(values));
}

bool AppConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const bool* value = std::get_if<bool>(&it->second);
    return value ? *value : defaultValue;
}

int AppConfig::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::int64_t* value = std::get_if<std::int64_t>(&it->second);
    // Out-of-range values are refused rather than cut down: 2147483648 gives the default.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*value);
}

}  // namespace remoteconfig
