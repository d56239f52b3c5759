// The handler's settings as data: the shipped file has every field in its
// form, and a missing or malformed field is a clear error that never shows
// the value.
#include <gtest/gtest.h>

#include <fstream>

#include "services/ads/AdsSettings.h"

namespace {

using services::AdsSettings;

// Reads the shipped settings afresh on each call, so a test can erase or overwrite fields in its
// copy without affecting the next one. The path starts from the source directory given at build
// time, not from the working directory. If the file can't be opened, the parser gets no input and
// throws, which fails the test.
nlohmann::json shipped() {
    std::ifstream in(std::string(SKYRACE_SOURCE_DIR) + "/content/data/services/ads.json");
    return nlohmann::json::parse(in);
}

TEST(AdsSettingsTest, TheShippedFileHoldsPlaceholdersOfTheRightForms) {
    const nlohmann::json data = shipped();
    EXPECT_TRUE(data.at("placeholders").get<bool>()) << "the shipped values say they are placeholders";
    std::string error;
    // The result must be tested before the arrows below dereference it; on failure the reason is
    // in error, which the assertion prints.
    const auto settings = AdsSettings::fromJson(data, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->AppLovinSdkKey.size(), 86u);
    EXPECT_EQ(settings->AdmobBannerID_Right, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(settings->BannerReCallTime, 20);
}

TEST(AdsSettingsTest, AMissingOrMalformedFieldNamesTheFieldButNotTheValue) {
    const struct {
        const char* field;
        // A JSON null serves as the mark for "leave out", so this table can't describe a field
        // that is present with the value null.
        nlohmann::json value;  // null: the field is left out
        const char* error;
    } cases[] = {
        {"AppLovinSdkKey", nullptr, "the ad settings have no \"AppLovinSdkKey\""},
        {"AppLovinSdkKey", std::string(85, 'k'), "\"AppLovinSdkKey\" is not 86 letters, digits, \"-\" or \"_\""},
        {"AppLovinSdkKey", std::string(85, 'k') + "!", "\"AppLovinSdkKey\" is not 86 letters, digits, \"-\" or \"_\""},
        {"AppLovinBannerID", "00000000000000A4", "\"AppLovinBannerID\" is not 16 lowercase hexadecimal digits"},
        {"AppLovinMRECID", 12, "\"AppLovinMRECID\" is not a string"},
        {"AdmobRewardedID", "ca-app-pub-111111111111111/00000000021",
         "\"AdmobRewardedID\" is not \"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits"},
        {"AdmobMRECID", "ca-app-pub-1111111111111111-0000000002",
         "\"AdmobMRECID\" is not \"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits"},
        {"BannerReCallTime", 0, "\"BannerReCallTime\" is not a whole number of seconds from 1 to 86400"},
        {"BannerReCallTime", 2.5, "\"BannerReCallTime\" is not a whole number of seconds from 1 to 86400"},
        {"BannerReCallTime", nullptr, "the ad settings have no \"BannerReCallTime\""},
    };
    // Each case spoils one field of an otherwise valid copy, so the expected error can come from
    // that field alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json data = shipped();
        if (c.value.is_null())
            data.erase(c.field);
        else
            data[c.field] = c.value;
        std::string error;
        EXPECT_FALSE(AdsSettings::fromJson(data, error));
        // Comparing the whole message also proves that the value isn't in it. For example, 85
        // letters "k" plus "!" have the right length of 86 but a wrong character, and the text
        // names just the field and its form.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // An array has no named fields to look up, so the form of the whole document needs its own
    // error, returned in the same way as the others.
    EXPECT_FALSE(AdsSettings::fromJson(nlohmann::json::array(), error));
    EXPECT_EQ(error, "the ad settings are not a JSON object");
}

}  // namespace
