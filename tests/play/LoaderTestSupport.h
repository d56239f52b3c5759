#pragma once
// The level-play world of PlayTestSupport.h grown by what start-up, scene
// loading and the HUD's ads need: both ad networks as their scriptable fakes
// in the services slot (with an AdsHandler to start on demand), a fresh
// GameAnalytics that has not been initialised yet, and a build list:
//
//   0 "Start"          the persistent SceneLoader (panel with bar and
//                      percentage text) and the consent panel
//   1 "Scene 1"        a marker object and `levelLoadSteps` load steps; with
//                      `playableLevel` the whole gameplay scene of PlayFixture
//                      with a nitro offer on its HUD
//   2 "2 - Main Menu"  a marker object
//
// Each build is counted. Every game static starts over before and after a case.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/ui/Slider.h"
#include "play/GameInitializer.h"
#include "shared/SceneLoader.h"
#include "services/ads/AdsCalling.h"
#include "services/ads/AdsHandler.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/sdk/applovin/FakeMaxSdk.h"
#include "services/ads/sdk/gma/FakeMobileAds.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/support/TestAdSettings.h"

namespace play::test {

inline services::AdsSettings adSettings() { return testsupport::adSettings(); }

class LoaderFixture : public PlayFixture {
protected:
    static constexpr const char* kInterstitialLine = "show initersitjiotji";

    LoaderFixture() {
        eng::StaticLifetimes::resetAll();
        admob = std::make_shared<gma::FakeMobileAds>(engine.dispatch());
        max = std::make_shared<applovin::FakeMaxSdk>(engine.dispatch());
        engine.setService<gma::MobileAds>(admob);
        engine.setService<applovin::MaxSdk>(max);
        analytics = std::make_shared<gameanalytics::DesktopGameAnalytics>(recorder, [] { return 0.0; });
        engine.setService<gameanalytics::GameAnalytics>(analytics);
        engine.scenes().setBuildList({
            {"Start", [this](eng::Scene& s) { buildStart(s); }},
            {"Scene 1", [this](eng::Scene& s) { buildLevelScene(s); }},
            {"2 - Main Menu",
             [this](eng::Scene& s) {
                 ++menuBuilds;
                 s.createObject("MenuMarker");
             }},
        });
    }
    ~LoaderFixture() override { eng::StaticLifetimes::resetAll(); }

    // ---- the scenes ----

    void buildStart(eng::Scene& s) {
        ++startBuilds;
        auto loaderTemplate = eng::makeTemplate("SceneLoader", [](eng::SceneObject& root) {
            SceneLoader& l = root.addComponent<SceneLoader>();
            eng::SceneObject& panel = root.createChild("LoadingPanel");
            l.LoadingPanel = &panel;
            l.LoadingSlider = &panel.createChild("Bar").addComponent<eng::ui::Slider>();
            l.PersentageText = &panel.createChild("Percentage").addComponent<eng::ui::Text>("");
        });
        s.instantiate(*loaderTemplate);
        s.createObject("ConsentPanel").addComponent<GameInitializer>();
    }

    void buildLevelScene(eng::Scene& s) {
        ++levelBuilds;
        if (playableLevel) {
            scene = &s;
            buildLevel();
            addNitroOffer();
            return;
        }
        s.createObject("LevelMarker");
        for (int i = 0; i < levelLoadSteps; ++i) s.addLoadStep([](eng::Scene& sc) { sc.createObject("Piece"); });
    }

    // The nitro offer on the HUD just built, before the HUD comes to life.
    void addNitroOffer() {
        eng::SceneObject& root = hud->object();
        const eng::ui::UiTheme theme;
        eng::SceneObject& panel = root.createChild("NitroOffer");
        panel.setActive(false);
        hud->NitoPanel = &panel;
        hud->NitroPanelbutton = &eng::ui::makeButton(panel, "Watch", "Watch", theme, {0.5f, 0.5f}, {-200.0f, 0.0f},
                                                     {300.0f, 150.0f});
        hud->NitroPanelNoThanksbutton = &eng::ui::makeButton(panel, "NoThanks", "No thanks", theme, {0.5f, 0.5f},
                                                             {200.0f, 0.0f}, {300.0f, 150.0f});
    }

    // The app starts in build index 0 and runs its first frame.
    void launch() {
        engine.scenes().loadScene(0);
        steps(2);
        scene = engine.scenes().activeScene();
    }

    SceneLoader& loader() const { return *SceneLoader::instance.get(); }
    eng::SceneObject& loadingPanel() const { return *loader().LoadingPanel; }
    std::string percentage() const { return loader().PersentageText->text; }
    std::string activeName() { return engine.scenes().activeScene()->name(); }

    // Steps until the loader's pass is over (the panel is gone); false if it never ends.
    bool finishLoad(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && loader().isLoading(); ++i) step();
        if (loader().isLoading()) return false;
        scene = engine.scenes().activeScene();
        return true;
    }

    // ---- ads ----

    // A handler past its launch sequence with both networks initialised; it
    // keeps itself across scene loads.
    services::AdsHandler& startAds() {
        auto& handler = scene->createObject("AdsHandler").addComponent<services::AdsHandler>();
        handler.applySettings(adSettings());
        step();
        runFor(2.05);
        admob->completeInitialization();
        max->completeInitialization();
        step();
        return handler;
    }
    services::AdsHandler& ads() const { return *services::AdsHandler::Singleton.get(); }
    // The next rewarded request finds an AdMob ad ready.
    void rewardedReady() {
        ASSERT_TRUE(admob->fillLoad(adSettings().AdmobRewardedID));
        step();
    }
    // The rewarded ad on screen is watched to the end (pays) or closed early (declined).
    void endRewarded(bool watched) {
        ASSERT_TRUE(admob->showing());
        ASSERT_EQ(admob->showing()->format, adsdk::AdFormat::Rewarded);
        ASSERT_TRUE(watched ? admob->finishShow() : admob->closeShow());
        step();
    }
    int interstitials() const { return log.count(kInterstitialLine); }

    eng::LogCapture log;
    std::shared_ptr<gma::FakeMobileAds> admob;
    std::shared_ptr<applovin::FakeMaxSdk> max;
    std::shared_ptr<gameanalytics::DesktopGameAnalytics> analytics;
    int startBuilds = 0;
    int levelBuilds = 0;
    int menuBuilds = 0;
    int levelLoadSteps = 0;
    bool playableLevel = false;
};

}  // namespace play::test
