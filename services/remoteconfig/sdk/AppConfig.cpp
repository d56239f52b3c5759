#include "services/remoteconfig/sdk/AppConfig.h"

#include <limits>

namespace remoteconfig {

AppConfig::AppConfig(nlohmann::json values) {
    if (values.is_object()) values_ = std::move(values);
}

bool AppConfig::HasKey(const std::string& key) const { return values_.contains(key); }

bool AppConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

int AppConfig::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                                      : defaultValue;
    }
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? static_cast<int>(value)
                   : defaultValue;
    }
    return defaultValue;
}

}  // namespace remoteconfig
