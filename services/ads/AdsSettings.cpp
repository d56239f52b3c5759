/*
 * Turns parsed JSON into an AdsSettings record, accepting it only when each field has the required
 * form. The three public form checks pair an exact length with character tests, and fromJson hands
 * them to one local helper that looks up, checks and copies a text field. The error string doubles
 * as the helper's state: once it is filled, the remaining fields are skipped, so the caller gets
 * the first problem in field order and no partly filled record.
 */
#include "services/ads/AdsSettings.h"

#include <algorithm>

namespace services {

namespace {

// Tests the half-open range [from, to) without a bounds check, so callers compare the text's size
// first and rely on && to stop before this runs.
bool allOf(const std::string& text, std::size_t from, std::size_t to, bool (*ok)(char)) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to), ok);
}
bool digit(char c) { return c >= '0' && c <= '9'; }
bool lowerHex(char c) { return digit(c) || (c >= 'a' && c <= 'f'); }
bool keyChar(char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'; }

}  // namespace

bool AdsSettings::isSdkKey(const std::string& text) { return text.size() == 86 && allOf(text, 0, 86, keyChar); }

bool AdsSettings::isAppLovinUnit(const std::string& text) { return text.size() == 16 && allOf(text, 0, 16, lowerHex); }

// The prefix takes indexes 0 to 10, the 16 digits 11 to 26, the slash 27 and the last 10 digits 28
// to 37, which makes 11 + 27 = 38 characters.
bool AdsSettings::isAdmobUnit(const std::string& text) {
    static const std::string prefix = "ca-app-pub-";
    return text.size() == prefix.size() + 27 && text.starts_with(prefix) && allOf(text, 11, 27, digit) &&
           text[27] == '/' && allOf(text, 28, 38, digit);
}

std::optional<AdsSettings> AdsSettings::fromJson(const nlohmann::json& data, std::string& error) {
    // Clearing comes first because the helper below does nothing while error holds text; a message
    // left from an earlier call would skip the fields.
    error.clear();
    if (!data.is_object()) {
        error = "the ad settings are not a JSON object";
        return std::nullopt;
    }
    AdsSettings s;
    auto text = [&](const char* field, std::string& out, bool (*valid)(const std::string&), const char* form) {
        if (!error.empty()) return;
        auto it = data.find(field);
        if (it == data.end())
            error = std::string("the ad settings have no \"") + field + "\"";
        else if (!it->is_string())
            error = std::string("\"") + field + "\" is not a string";
        else if (!valid(it->get_ref<const std::string&>()))
            error = std::string("\"") + field + "\" is not " + form;
        else
            out = it->get<std::string>();
    };
    const char* keyForm = "86 letters, digits, \"-\" or \"_\"";
    const char* maxForm = "16 lowercase hexadecimal digits";
    const char* admobForm = "\"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits";
    text("AppLovinSdkKey", s.AppLovinSdkKey, isSdkKey, keyForm);
    text("AppLovinOpenAppID", s.AppLovinOpenAppID, isAppLovinUnit, maxForm);
    text("AppLovinInterstitialID", s.AppLovinInterstitialID, isAppLovinUnit, maxForm);
    text("AppLovinRewardedID", s.AppLovinRewardedID, isAppLovinUnit, maxForm);
    text("AppLovinBannerID", s.AppLovinBannerID, isAppLovinUnit, maxForm);
    text("AppLovinMRECID", s.AppLovinMRECID, isAppLovinUnit, maxForm);
    text("AdmobOpenAppID", s.AdmobOpenAppID, isAdmobUnit, admobForm);
    text("AdmobInterstitialID", s.AdmobInterstitialID, isAdmobUnit, admobForm);
    text("AdmobRewardedID", s.AdmobRewardedID, isAdmobUnit, admobForm);
    text("AdmobBannerID", s.AdmobBannerID, isAdmobUnit, admobForm);
    text("AdmobBannerID_Right", s.AdmobBannerID_Right, isAdmobUnit, admobForm);
    text("AdmobMRECID", s.AdmobMRECID, isAdmobUnit, admobForm);
    if (!error.empty()) return std::nullopt;

    auto it = data.find("BannerReCallTime");
    if (it == data.end()) {
        error = "the ad settings have no \"BannerReCallTime\"";
        return std::nullopt;
    }
    // The type test must come first, since get would throw on a string. A value such as 20.0 is
    // stored as floating point and is refused too. The upper bound is one day in seconds, so the
    // later conversion to int cannot overflow.
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 86400) {
        error = "\"BannerReCallTime\" is not a whole number of seconds from 1 to 86400";
        return std::nullopt;
    }
    s.BannerReCallTime = it->get<int>();
    return s;
}

}  // namespace services
