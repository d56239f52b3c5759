#pragma once
// A small world for the menu screens: an engine on a fake clock and a
// fake wall clock, a silent audio system, platform services that only record
// links, GameAnalytics writing to a recorder, and both ad networks as their
// scriptable fakes with a started AdsHandler, so a rewarded ad can be
// watched to the end or closed early. Game statics start over around a case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "services/ads/AdsHandler.h"
#include "services/ads/AdsSettings.h"
#include "tests/support/FakeAdServices.h"
#include "tests/support/FakeClockConfig.h"
#include "tests/support/TestAdSettings.h"
#include "services/analytics/sdk/MemoryRecorder.h"

namespace meta::test {

inline services::AdsSettings screenAdSettings() { return testsupport::adSettings(); }

class ScreenFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    ScreenFixture() : engine(testsupport::fakeClockConfig()) {
        eng::StaticLifetimes::resetAll();
        eng::Log::setConsoleEnabled(false);
        wall = std::make_shared<eng::FakeWallClock>();
        engine.setService<eng::WallClock>(wall);
        platform = std::make_shared<eng::PlatformServices>();
        engine.setService<eng::PlatformServices>(platform);
        audio = &engine.addSystem<eng::AudioSystem>(engine, eng::AudioSystem::Backend::Null);
        std::tie(admob, max) = testsupport::setFakeAdServices(engine, recorder);
        scene = &engine.scenes().createActiveScene("2 - Main Menu");
    }
    ~ScreenFixture() override { eng::StaticLifetimes::resetAll(); }

    void step() { engine.advance(kFrame); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void runFor(double seconds) { steps(static_cast<int>(seconds / kFrame + 0.5)); }

    // A press as the player makes it: nothing happens on a button that is not pressable.
    static void press(eng::ui::Button& button) {
        if (button.interactable) button.onClick.invoke();
    }

    // A started handler with both networks initialised and a rewarded ad ready.
    void startAds() {
        auto& handler = scene->createObject("AdsHandler").addComponent<services::AdsHandler>();
        handler.applySettings(screenAdSettings());
        step();
        runFor(2.05);
        admob->completeInitialization();
        max->completeInitialization();
        step();
        ASSERT_TRUE(admob->fillLoad(screenAdSettings().AdmobRewardedID));
        step();
    }
    // The rewarded ad on screen is watched to the end (pays) or closed early.
    void endRewarded(bool watched) {
        ASSERT_TRUE(admob->showing());
        ASSERT_TRUE(watched ? admob->finishShow() : admob->closeShow());
        step();
    }

    analytics::MemoryRecorder recorder;
    eng::LogCapture log;
    eng::Engine engine;
    std::shared_ptr<eng::FakeWallClock> wall;
    std::shared_ptr<eng::PlatformServices> platform;
    eng::AudioSystem* audio = nullptr;
    std::shared_ptr<gma::FakeMobileAds> admob;
    std::shared_ptr<applovin::FakeMaxSdk> max;
    eng::Scene* scene = nullptr;
};

}  // namespace meta::test
