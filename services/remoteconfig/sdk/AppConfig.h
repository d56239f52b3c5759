#pragma once
// The app configuration the last fetch delivered: a JSON object read by key
// with a default. A missing key, or a key whose value has another type (or an
// integer outside the 32-bit range), reads as the default.
#include <nlohmann/json.hpp>

#include <string>

namespace remoteconfig {

class AppConfig {
public:
    AppConfig() = default;
    explicit AppConfig(nlohmann::json values);  // anything but an object gives an empty configuration

    bool GetBool(const std::string& key, bool defaultValue = false) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    bool HasKey(const std::string& key) const;

    const nlohmann::json& values() const { return values_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace remoteconfig
