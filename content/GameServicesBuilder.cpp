/*
 * Puts the analytics, ads and remote config components on three scene objects. FBAnalytics goes on
 * before FirebaseInit on the object they share, and the ad settings are applied as soon as
 * AdsHandler exists, within the same call.
 */
#include "content/GameServicesBuilder.h"

#include "engine/core/SceneObject.h"
#include "services/ads/AdsHandler.h"
#include "services/analytics/FBAnalytics.h"
#include "services/analytics/FirebaseInit.h"
#include "services/remoteconfig/RemoteCheck.h"

namespace content {

void GameServicesBuilder::build(eng::Scene& scene, const services::AdsSettings& ads) {
    eng::SceneObject& analytics = scene.createObject(kAnalyticsObjectName);
    analytics.addComponent<services::FBAnalytics>();
    analytics.addComponent<services::FirebaseInit>();
    scene.createObject(kAdsHandlerObjectName).addComponent<services::AdsHandler>().applySettings(ads);
    scene.createObject(kRemoteConfigObjectName).addComponent<services::RemoteCheck>();
}

}  // namespace content
