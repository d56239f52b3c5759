/*
 * Turns each game event into a fixed Firebase event name and passes it through one of two log
 * overloads. Both test fbStatus first and look the service up on every call, so callers need no
 * checks of their own.
 */
#include "services/analytics/FBAnalytics.h"

#include "engine/core/Engine.h"
#include "services/analytics/sdk/firebase/FirebaseAnalytics.h"

namespace services {

void FBAnalytics::onCreate() {
    // A live earlier logger wins; returning here keeps Instance pointing at it while this object
    // is removed.
    if (Instance.get()) {
        object().destroy();
        return;
    }
    Instance = eng::Handle<FBAnalytics>(this);
    object().keepAcrossScenes();
}

void FBAnalytics::log(const char* name) {
    if (!fbStatus) return;
    if (auto* firebase = engine().service<firebase::FirebaseAnalytics>()) firebase->LogEvent(name);
}

// The level text travels as the parameter "ID": LevelStart("12") logs level_start with ID = "12".
void FBAnalytics::log(const char* name, const std::string& id) {
    if (!fbStatus) return;
    if (auto* firebase = engine().service<firebase::FirebaseAnalytics>()) firebase->LogEvent(name, "ID", id);
}

void FBAnalytics::LevelStart(const std::string& levelD) { log("level_start", levelD); }
void FBAnalytics::LevelComplete(const std::string& levelD) { log("level_complete", levelD); }
void FBAnalytics::LevelFail(const std::string& levelD) { log("level_failed", levelD); }
void FBAnalytics::FirstOpen() { log("first_open"); }
void FBAnalytics::BannerAdImpression() { log("banner_ad_impression"); }
void FBAnalytics::InterstialAdImpression() { log("interstitial_ad_impression"); }
void FBAnalytics::RewardedAdImpression() { log("rewarded_ad_impression"); }
void FBAnalytics::MRECAdImpression() { log("mrec_ad_impression"); }
void FBAnalytics::AppOpenAdImpression() { log("app_open_ad_impression"); }

}  // namespace services
