#pragma once
// "2 - Main Menu" as the game builds it from the shipped data, in an engine
// on a fake clock with the systems a level load needs (input, UI, physics,
// silent audio with the game's sounds, cameras), a fake wall clock, platform
// services that only record links, GameAnalytics into memory and both ad
// networks as scriptable fakes behind a started AdsHandler. Windowed: a
// 1280 x 720 window and the renderer first (`renderer` null and
// `windowError` set without a display). Presses go through the pointer at a
// widget's screen rectangle, as a player's do. Game statics start over
// around a case.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "content/menu/MenuSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/data/DataFolder.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElement.h"
#include "services/ads/AdsHandler.h"
#include "services/ads/sdk/applovin/FakeMaxSdk.h"
#include "services/ads/sdk/gma/FakeMobileAds.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "tests/content/FixtureEngine.h"
#include "tests/support/FakeClockConfig.h"
#include "tests/support/FakeAdServices.h"
#include "tests/support/TestAdSettings.h"

namespace content::test {

// Public, so that the cases' tables of lambdas can drive it.
class MenuSceneFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kFinger = 1;
    static constexpr double kSettle = 0.35;

    explicit MenuSceneFixture(bool windowed = false) : engine(testsupport::fakeClockConfig(windowed)) {
        eng::StaticLifetimes::resetAll();
        eng::Log::setConsoleEnabled(false);
        if (windowed) {
            renderer = openWindow(engine, &windowError);
            if (!renderer) return;
        }
        input = addGameSystems(engine).input;
        engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
        wall = std::make_shared<eng::FakeWallClock>();
        engine.setService<eng::WallClock>(wall);
        platform = std::make_shared<eng::PlatformServices>();
        engine.setService<eng::PlatformServices>(platform);
        std::tie(admob, max) = testsupport::setFakeAdServices(engine, recorder);
        engine.scenes().setBuildList(buildList(library()));
    }
    ~MenuSceneFixture() override { eng::StaticLifetimes::resetAll(); }

    static const std::shared_ptr<const ContentLibrary>& library() {
        static const std::shared_ptr<const ContentLibrary> shared = ContentLibrary::load(eng::DataFolder::sourceFolder());
        return shared;
    }
    const MenuSceneData& data() const { return library()->menuScene("scenes/main-menu.json"); }

    void step() { engine.advance(kFrame); }
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) step();
    }
    void openMenu() {
        engine.scenes().loadScene("2 - Main Menu");
        step();  // the scene activates at the end of this step
        step();  // first frames
        run(kSettle);
    }
    // The ad handler past its start-up, kept across scene loads.
    void startAds() {
        eng::SceneObject& o = engine.scenes().activeScene()->createObject("AdsHandler");
        o.addComponent<services::AdsHandler>().applySettings(testsupport::adSettings());
        step();
        run(2.05);
        admob->completeInitialization();
        max->completeInitialization();
        step();
    }
    // A rewarded ad ready to show the next time one is asked for.
    void fillRewarded() {
        run(0.2);
        ASSERT_TRUE(admob->fillLoad(testsupport::adSettings().AdmobRewardedID));
        step();
    }

    std::string active() { return engine.scenes().activeScene()->name(); }
    eng::SceneObject& find(const std::string& name) {
        eng::SceneObject* o = engine.scenes().activeScene()->find(name);
        if (!o) throw std::runtime_error("no object named '" + name + "'");
        return *o;
    }
    bool shown(const std::string& name) { return find(name).activeInHierarchy(); }
    template <class T>
    T& get(const std::string& name) {
        T* c = find(name).getComponent<T>();
        if (!c) throw std::runtime_error("'" + name + "' has no such component");
        return *c;
    }
    // A press and release at the centre of a shown widget, then the time a
    // player gives what opens to settle (the entrance tweens).
    void press(const std::string& name) {
        pressAt(name, 0.5f, 0.5f);
        run(kSettle);
    }
    void pressAt(const std::string& name, float fx, float fy) {
        eng::SceneObject& o = find(name);
        ASSERT_TRUE(o.activeInHierarchy()) << name << " is not shown";
        const eng::Rect r = o.getComponent<eng::ui::UiElement>()->screenRect();
        const eng::Vec2 at{r.x + r.w * fx, r.y + r.h * fy};
        input->pointerDown(kFinger, at);
        step();
        input->pointerUp(kFinger, at);
        step();
    }

    analytics::MemoryRecorder recorder;
    eng::Engine engine;
    eng::Renderer* renderer = nullptr;
    std::string windowError;
    eng::InputSystem* input = nullptr;
    std::shared_ptr<eng::FakeWallClock> wall;
    std::shared_ptr<eng::PlatformServices> platform;
    std::shared_ptr<gma::FakeMobileAds> admob;
    std::shared_ptr<applovin::FakeMaxSdk> max;
};

}  // namespace content::test
