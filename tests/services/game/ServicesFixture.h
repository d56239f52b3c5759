#pragma once
// A small world for the game's service components: an engine on a fake
// clock with an active scene, and every outside SDK as its scriptable fake
// in the services slot (both ad networks, Firebase's check, the two
// analytics services writing to one in-memory recorder, the remote
// configuration, a Java bridge answering the memory check). Game statics
// start over before and after every case.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/JavaBridgeFake.h"
#include "services/ads/AdsHandler.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/sdk/applovin/FakeMaxSdk.h"
#include "services/ads/sdk/gma/FakeMobileAds.h"
#include "services/analytics/FBAnalytics.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "services/analytics/sdk/firebase/DesktopFirebaseAnalytics.h"
#include "services/analytics/sdk/firebase/FakeFirebaseApp.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"
#include "services/remoteconfig/sdk/FakeRemoteConfig.h"
#include "tests/support/TestAdSettings.h"

namespace servicestest {

// Ad settings of the right forms, with the banner re-called every 20 s.
inline services::AdsSettings testSettings() {
    services::AdsSettings s = testsupport::adSettings();
    s.BannerReCallTime = 20;
    return s;
}

class ServicesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        eng::StaticLifetimes::resetAll();
        eng::Log::setConsoleEnabled(false);
        eng::EngineConfig config;
        config.clock = std::make_unique<eng::FakeClock>();
        engine = std::make_unique<eng::Engine>(std::move(config));
        scene = &engine->scenes().createActiveScene("Test");
        auto& queue = engine->dispatch();
        admob = std::make_shared<gma::FakeMobileAds>(queue);
        max = std::make_shared<applovin::FakeMaxSdk>(queue);
        firebaseApp = std::make_shared<firebase::FakeFirebaseApp>(queue);
        remote = std::make_shared<remoteconfig::FakeRemoteConfig>(queue);
        java = std::make_shared<eng::JavaBridgeFake>();
        engine->setService<gma::MobileAds>(admob);
        engine->setService<applovin::MaxSdk>(max);
        engine->setService<firebase::FirebaseApp>(firebaseApp);
        engine->setService<firebase::FirebaseAnalytics>(
            std::make_shared<firebase::DesktopFirebaseAnalytics>(recorder, [] { return 0.0; }));
        auto ga = std::make_shared<gameanalytics::DesktopGameAnalytics>(recorder, [] { return 0.0; });
        ga->Initialize();
        engine->setService<gameanalytics::GameAnalytics>(ga);
        engine->setService<remoteconfig::RemoteConfigService>(remote);
        engine->setService<eng::JavaBridge>(java);
        scriptMemory(34, 4096LL << 20, 512LL << 20, 256LL << 20, 128LL << 20);
    }
    void TearDown() override {
        engine.reset();
        eng::StaticLifetimes::resetAll();
    }

    // The Android figures the memory check reads: API level, available RAM
    // and the runtime's maximum, reserved and free heap, all in bytes.
    void scriptMemory(int api, std::int64_t availMem, std::int64_t maxHeap, std::int64_t total, std::int64_t free) {
        java->addClass("android.os.Build$VERSION");
        java->setStaticField("android.os.Build$VERSION", "SDK_INT", std::int32_t(api));
        java->addClass("java.lang.Runtime");
        java->setStaticMethod("java.lang.Runtime", "getRuntime", java->makeObject("java.lang.Runtime"));
        java->setMethod("java.lang.Runtime", "maxMemory", maxHeap);
        java->setMethod("java.lang.Runtime", "totalMemory", total);
        java->setMethod("java.lang.Runtime", "freeMemory", free);
        java->addClass(eng::kJavaPlayerClass);
        java->setStaticField(eng::kJavaPlayerClass, "currentActivity", java->makeObject("android.app.Activity"));
        java->setMethod("android.app.Activity", "getSystemService", java->makeObject("android.app.ActivityManager"));
        java->setMethod("android.app.ActivityManager", "getMemoryInfo", eng::JavaValue{});
        java->addClass("android.app.ActivityManager$MemoryInfo");
        java->setField("android.app.ActivityManager$MemoryInfo", "availMem", availMem);
    }

    void frame(double seconds = kFrame) { engine->advance(seconds); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void seconds(double total) { frames(static_cast<int>(total / kFrame + 0.5)); }

    services::AdsHandler& makeHandler(const std::string& name = "AdsHandler") {
        auto& handler = scene->createObject(name).addComponent<services::AdsHandler>();
        handler.applySettings(testSettings());
        return handler;
    }
    // A handler past its launch sequence with both networks initialised.
    services::AdsHandler& startedHandler() {
        auto& handler = makeHandler();
        frame();
        seconds(2.05);
        admob->completeInitialization();
        max->completeInitialization();
        frame();
        return handler;
    }
    services::FBAnalytics& makeLogger() { return scene->createObject("FBAnalytics").addComponent<services::FBAnalytics>(); }

    int firebaseCount(const std::string& name) const { return recorder.count("firebase", name); }

    analytics::MemoryRecorder recorder;  // first: outlives the services writing to it
    eng::LogCapture log;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;
    std::shared_ptr<gma::FakeMobileAds> admob;
    std::shared_ptr<applovin::FakeMaxSdk> max;
    std::shared_ptr<firebase::FakeFirebaseApp> firebaseApp;
    std::shared_ptr<remoteconfig::FakeRemoteConfig> remote;
    std::shared_ptr<eng::JavaBridgeFake> java;
};

}  // namespace servicestest
