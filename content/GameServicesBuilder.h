#pragma once
// The game's own layer over the outside SDKs, as scene objects: "Analytics"
// (FBAnalytics with FirebaseInit; the logger keeps its object across scene
// loads), "Ads Handler" (AdsHandler with the content's settings; it keeps its
// object once registered) and "Remote Config" (RemoteCheck, which belongs to
// its scene and fetches once per visit). Later copies of the persistent ones
// remove themselves, so every scene that may start the game can carry them.
#include "engine/core/Scene.h"
#include "services/ads/AdsSettings.h"

namespace content {

inline constexpr const char* kAnalyticsObjectName = "Analytics";
inline constexpr const char* kAdsHandlerObjectName = "Ads Handler";
inline constexpr const char* kRemoteConfigObjectName = "Remote Config";

class GameServicesBuilder {
public:
    static void build(eng::Scene& scene, const services::AdsSettings& ads);
};

}  // namespace content
