#pragma once
// The app configuration the last fetch delivered: a flat map from key to a
// scalar value, read by key with a default. A missing key, or a key whose
// value has another type (or an integer outside the 32-bit range), reads as
// the default. Nested values never reach it: the game reads only scalars.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace remoteconfig {

// An integer that does not fit 64 signed bits is kept as a double (so it is
// not an int for GetInt).
using ConfigValue = std::variant<bool, std::int64_t, double, std::string>;
using ConfigValues = std::map<std::string, ConfigValue>;

class AppConfig {
public:
    AppConfig() = default;
    explicit AppConfig(ConfigValues values) : values_(std::move(values)) {}
    // The scalar members of a JSON object; anything but an object gives an
    // empty configuration. Arrays, objects and nulls are left out.
    static AppConfig fromJson(const nlohmann::json& object);

    bool GetBool(const std::string& key, bool defaultValue = false) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    bool HasKey(const std::string& key) const { return values_.contains(key); }

    const ConfigValues& values() const { return values_; }

private:
    ConfigValues values_;
};

}  // namespace remoteconfig
