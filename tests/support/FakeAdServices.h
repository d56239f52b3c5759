#pragma once
// GameAnalytics recording into memory and both ad networks as their
// scriptable fakes, set as an engine's services.
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "services/ads/sdk/applovin/FakeMaxSdk.h"
#include "services/ads/sdk/gma/FakeMobileAds.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"

namespace testsupport {

// The two fakes, AdMob's first: `std::tie(admob, max) = setFakeAdServices(...)`.
inline std::pair<std::shared_ptr<gma::FakeMobileAds>, std::shared_ptr<applovin::FakeMaxSdk>> setFakeAdServices(
    eng::Engine& engine, analytics::MemoryRecorder& recorder) {
    auto ga = std::make_shared<gameanalytics::DesktopGameAnalytics>(recorder, [] { return 0.0; });
    ga->Initialize();
    engine.setService<gameanalytics::GameAnalytics>(ga);
    auto admob = std::make_shared<gma::FakeMobileAds>(engine.dispatch());
    auto max = std::make_shared<applovin::FakeMaxSdk>(engine.dispatch());
    engine.setService<gma::MobileAds>(admob);
    engine.setService<applovin::MaxSdk>(max);
    return {admob, max};
}

}  // namespace testsupport
