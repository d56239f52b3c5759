#pragma once
// The ad handler's settings kept as data (content/data/services/ads.json):
// the AppLovin SDK key, the eleven ad-unit ids and BannerReCallTime, each
// checked for its form. Errors name the field and the form it needs, never
// the value: the key and the ids are not written to any log.
//
//   AppLovinSdkKey   86 letters, digits, "-" or "_"
//   AppLovin*ID      16 lowercase hexadecimal digits
//   Admob*ID         "ca-app-pub-" + 16 digits + "/" + 10 digits
//   BannerReCallTime a whole number of seconds, at least 1
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace services {

struct AdsSettings {
    std::string AppLovinSdkKey;
    std::string AppLovinOpenAppID;
    std::string AppLovinInterstitialID;
    std::string AppLovinRewardedID;
    std::string AppLovinBannerID;
    std::string AppLovinMRECID;
    std::string AdmobOpenAppID;
    std::string AdmobInterstitialID;
    std::string AdmobRewardedID;
    std::string AdmobBannerID;
    std::string AdmobBannerID_Right;
    std::string AdmobMRECID;
    int BannerReCallTime = 20;

    // `data` is the parsed file: a JSON object with every field above. On a
    // missing or malformed field: nullopt, and `error` says which and why.
    static std::optional<AdsSettings> fromJson(const nlohmann::json& data, std::string& error);

    static bool isSdkKey(const std::string& text);
    static bool isAppLovinUnit(const std::string& text);
    static bool isAdmobUnit(const std::string& text);
};

}  // namespace services
