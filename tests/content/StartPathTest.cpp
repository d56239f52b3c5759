// The way into a level as the build list makes it: build index 0 asks for
// consent (its texts from scenes/start.json), the persistent loader's panel
// covers the screen above everything while it loads build index 1, the
// splash, which moves on to the menu; there the daily reward is closed,
// PLAY opens level selection and the first level's button loads the Test
// Course, and the level reports its start and the presses on its HUD
// buttons. A second launch skips the panel.
#include <gtest/gtest.h>

#include <memory>

#include "content/BuildList.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/StartSceneBuilder.h"
#include "content/game/TestCourseHud.h"
#include "content/sounds/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "play/GameInitializer.h"
#include "play/HUDHandle.h"
#include "shared/SceneLoader.h"
#include "services/ads/AdsHandler.h"
#include "services/analytics/FBAnalytics.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"

namespace content::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

eng::EngineConfig fakeClock() {
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    config.headless = true;
    return config;
}

class StartPath : public ::testing::Test {
protected:
    StartPath() : engine(fakeClock()) {
        eng::StaticLifetimes::resetAll();
        input = &engine.addSystem<eng::InputSystem>();
        engine.addSystem<eng::ui::UiSystem>(engine, *input);
        engine.addSystem<eng::PhysicsWorld>();
        engine.addSystem<eng::AudioSystem>(engine, eng::AudioSystem::Backend::Null, GameSounds::library());
        engine.addSystem<eng::CameraRegistry>();
        engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
        engine.setService<gameanalytics::GameAnalytics>(
            std::make_shared<gameanalytics::DesktopGameAnalytics>(recorder, [] { return 0.0; }));
        library = ContentLibrary::load(eng::DataFolder::sourceFolder());
        engine.scenes().setBuildList(buildList(library));
    }
    ~StartPath() override { eng::StaticLifetimes::resetAll(); }

    void launch() {
        engine.scenes().loadScene(0);
        engine.advance(kFrame);
        engine.advance(kFrame);
    }
    eng::SceneObject* find(const char* name) { return engine.scenes().activeScene()->find(name); }
    std::string active() { return engine.scenes().activeScene()->name(); }
    void press(const char* name) {
        eng::SceneObject* o = find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        const eng::Rect r = o->getComponent<eng::ui::Button>()->screenRect();
        const eng::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        input->pointerDown(1, at);
        engine.advance(kFrame);
        input->pointerUp(1, at);
        engine.advance(kFrame);
        for (double t = 0; t < 0.35; t += kFrame) engine.advance(kFrame);  // what opens settles
    }
    // Frames until the loader's pass is over; false after `seconds`.
    bool finishLoad(double seconds = 12.0) {
        for (double t = 0; t < seconds && play::SceneLoader::instance->isLoading(); t += kFrame) engine.advance(kFrame);
        return !play::SceneLoader::instance->isLoading();
    }
    // Through the splash into the menu: false when the menu is not there in time.
    bool reachMenu() {
        if (!finishLoad() || active() != "Splash") return false;
        for (double t = 0; t < 10.0 && !play::SceneLoader::instance->isLoading(); t += kFrame) engine.advance(kFrame);
        if (!finishLoad() || active() != "2 - Main Menu") return false;
        // The menu's first frames, and its pop-up's entrance.
        for (double t = 0; t < 0.4; t += kFrame) engine.advance(kFrame);
        return true;
    }

    analytics::MemoryRecorder recorder;
    eng::Engine engine;
    eng::InputSystem* input = nullptr;
    std::shared_ptr<const ContentLibrary> library;
};

TEST_F(StartPath, FirstLaunchAsksForConsentThenGoesThroughTheMenuIntoTheTestCourse) {
    launch();
    ASSERT_EQ(active(), "Start");
    eng::SceneObject* consent = find(kConsentPanelName);
    ASSERT_TRUE(consent && consent->activeInHierarchy());
    EXPECT_EQ(consent->findDescendant("Consent Text")->getComponent<eng::ui::Text>()->text,
              library->startScene("scenes/start.json").consentText);
    play::SceneLoader* loader = play::SceneLoader::instance.get();
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->LoadingPanel->activeSelf());
    EXPECT_EQ(loader->getComponent<eng::ui::Canvas>()->sortOrder, kLoadingSortOrder);
    EXPECT_TRUE(services::FBAnalytics::Instance.get());

    press(kAcceptButtonName);
    EXPECT_TRUE(engine.settings().hasKey(play::GameInitializer::kConsentKey));
    ASSERT_TRUE(loader->isLoading());
    eng::SceneObject& panel = *loader->LoadingPanel;
    EXPECT_TRUE(panel.activeInHierarchy());
    // The panel covers the screen and takes the pointer: nothing behind it is pressed.
    const auto* cover = panel.getComponent<eng::ui::Image>();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->raycastTarget);
    const eng::Rect r = cover->screenRect();
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.w, static_cast<float>(engine.screen().width));
    EXPECT_EQ(r.h, static_cast<float>(engine.screen().height));

    ASSERT_TRUE(reachMenu());
    EXPECT_FALSE(panel.activeInHierarchy());
    EXPECT_TRUE(services::AdsHandler::Singleton.get()) << "the handler stays across the loads";

    // A first start: the daily reward is offered over the menu.
    press(kDailyRewardCloseButtonName);
    press(kMenuPlayButtonName);
    press(levelButtonName(0).c_str());
    ASSERT_TRUE(finishLoad());
    ASSERT_EQ(active(), "Scene 1");  // level selection's first level
    EXPECT_TRUE(play::HUDHandle::instance.get());
    engine.advance(kFrame);
    EXPECT_EQ(recorder.count("gameanalytics", "progression"), 1) << "the level's start";

    const int designs = recorder.count("gameanalytics", "design");
    press(game::kTapButtonName);
    EXPECT_EQ(recorder.count("gameanalytics", "design"), designs + 1) << "the tap button's press";
}

TEST_F(StartPath, ASecondLaunchSkipsTheConsentPanel) {
    engine.settings().setInt(play::GameInitializer::kConsentKey, 1);
    launch();
    EXPECT_FALSE(find(kConsentPanelName)->activeSelf());
    ASSERT_TRUE(play::SceneLoader::instance->isLoading());
    EXPECT_TRUE(reachMenu());
}

}  // namespace
}  // namespace content::test
