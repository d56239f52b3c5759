/*
 * Runs menu cases frame by frame with no real time, window or ad network. The constructor sets up
 * the engine and fakes and loads an empty boot scene; a case then sets its fields and stored
 * values, optionally starts the ads, and opens the menu, which builds the whole scene from those
 * fields. Loading the menu again builds everything anew and redirects the fixture's pointers, so
 * references into an earlier scene must not be kept. Nothing moves unless a helper steps the
 * engine, and the fake ad networks answer only when told to.
 */
#pragma once
// A small main menu scene built in code, on an engine with a fake clock,
// input and UI, the two ad networks as scriptable fakes behind a started
// AdsHandler (on demand), GameAnalytics recording into memory, and a build
// list:
//
//   0 "Boot"           empty; where the ads handler is started
//   1 "2 - Main Menu"  MainMenu with its four panels and the coin pop-ups,
//                      LevelSelection with `levelCount` buttons (records
//                      leading to "Scene 10 + i", level i), PlayerSelection
//                      with the planes of `planes`
//   2.. "Scene 10" ... a marker object each
//
// Frames are 0.02 s. Every game static starts over before and after a case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "meta/Level.h"
#include "meta/LevelSelection.h"
#include "meta/MainMenu.h"
#include "meta/PlayerSelection.h"
#include "meta/Prefs.h"
#include "services/ads/AdsHandler.h"
#include "services/ads/AdsSettings.h"
#include "tests/support/FakeAdServices.h"
#include "tests/support/FakeClockConfig.h"
#include "tests/support/TestAdSettings.h"
#include "services/analytics/sdk/MemoryRecorder.h"

namespace meta::test {

// Read by `buildGarage`, one entry per plane. Both ways to unlock are set side by side: the coin
// price and the number of ads to watch.
struct PlaneOffer {
    int price = 0;
    int ads = 3;
};

// The pointers to the menu parts are null until the first `openMenu`. The statics are reset at
// both ends, so a case neither inherits state from an earlier test nor leaves any to a later one.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;
    // The number in the scene's name, not its build index: "Scene 10" is entry 2 of the build
    // list.
    static constexpr int kFirstScene = 10;

    MenuFixture() : engine(testsupport::fakeClockConfig()) {
        eng::Log::setConsoleEnabled(false);
        eng::StaticLifetimes::resetAll();
        // Registered before the UI system, which takes it as a constructor argument.
        input = &engine.addSystem<eng::InputSystem>();
        engine.addSystem<eng::ui::UiSystem>(engine, *input);
        std::tie(admob, max) = testsupport::setFakeAdServices(engine, recorder);
        std::vector<eng::SceneEntry> list{{"Boot", [](eng::Scene&) {}},
                                          {"2 - Main Menu", [this](eng::Scene& s) { buildMenu(s); }}};
        // Gives "Scene 10" to "Scene 21". A `levelCount` above 12 would make records that name
        // scenes outside this list.
        for (int i = 0; i < 12; ++i)
            list.push_back({"Scene " + std::to_string(kFirstScene + i),
                            [](eng::Scene& s) { s.createObject("LevelMarker"); }});
        engine.scenes().setBuildList(std::move(list));
        // Loading the boot scene and stepping once leaves an active scene behind, which `startAds`
        // and the loader case need to create their objects in before any menu exists.
        engine.scenes().loadScene(0);
        step();
    }
    ~MenuFixture() override { eng::StaticLifetimes::resetAll(); }

    // ---- stepping and hands ----

    void step() { engine.advance(kFrame); }
    void runFor(double seconds) {
        // Rounds to the nearest whole frame, as a plain cast could lose one when the division
        // comes out just below a whole number: 0.1 s gives 5 frames. Less than half a frame runs
        // none.
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) step();
    }
    void press(eng::ui::Button& button) {
        // Calls the handlers without a pointer or hit test, so a hidden, covered or disabled
        // button reacts as well. Cases that care about that must check `interactable` or `shown`
        // themselves.
        button.onClick.invoke();
        step();
    }
    // An empty handle counts as not shown. An object that is active itself but has an inactive
    // parent is not shown either.
    static bool shown(const eng::Handle<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }
    static bool shown(const eng::SceneObject& o) { return o.activeInHierarchy(); }
    std::string activeName() { return engine.scenes().activeScene()->name(); }

    // ---- the menu ----

    void openMenu() {
        // Two frames pass after the request before a case looks at the menu. Settings such as
        // `levelCount`, `planes` and the first-panel flag must be made before this call.
        engine.scenes().loadScene("2 - Main Menu");
        step();
        step();
    }

    void buildMenu(eng::Scene& s) {
        const eng::ui::UiTheme theme;
        eng::ui::Canvas& canvas = eng::ui::makeCanvas(s, "Canvas");
        eng::SceneObject& root = canvas.object();
        menu = &root.addComponent<MainMenu>();
        // Panels start inactive, so any panel a case finds shown was opened by the menu's own code
        // and not by the builder.
        auto panel = [&](const std::string& name) -> eng::SceneObject& {
            eng::SceneObject& p = eng::ui::makeStretched(root, name).object();
            p.setActive(false);
            return p;
        };
        menu->MainMenuPanel = &panel("MainMenuPanel");
        menu->LevelPanel = &panel("LevelPanel");
        menu->PlaneSelection = &panel("PlaneSelection");
        menu->SettingPanel = &panel("SettingPanel");
        menu->FakePanel = &panel("FakePanel");
        menu->GetMoreCoinPanel = &panel("GetMoreCoinPanel");
        menu->CongratulationPanel = &panel("CongratulationPanel");
        auto button = [&](eng::SceneObject& parent, const std::string& name) -> eng::ui::Button& {
            return eng::ui::makeButton(parent, name, name, theme, {0.5f, 0.5f}, {0, 0}, {200, 100});
        };
        menu->PlaneSelectionButton = &button(*menu->MainMenuPanel, "Garage");
        menu->SettingsPanelButton = &button(*menu->MainMenuPanel, "Settings");
        // The only button that leads back to the main panel here sits on the settings panel.
        menu->MainMenuButtons = {&button(*menu->SettingPanel, "Close")};
        menu->PlusCoins = {&button(*menu->MainMenuPanel, "PlusCoins"), &button(*menu->LevelPanel, "PlusCoins")};
        menu->MoreCoinButton = &button(*menu->GetMoreCoinPanel, "Watch");
        // One coin label on each of three panels, which is why the currency cases compare against
        // three equal texts. The list is reached through a pointer and extended in place.
        for (eng::SceneObject* p : {menu->MainMenuPanel.get(), menu->LevelPanel.get(), menu->PlaneSelection.get()})
            menu->TotalCoins->emplace_back(&eng::ui::makeLabel(*p, "Coins", "", theme, {1, 1}, {0, 0}, {200, 60}, 30));
        menu->TotalNOs->emplace_back(
            &eng::ui::makeLabel(*menu->MainMenuPanel, "Nitros", "", theme, {1, 1}, {0, -60}, {200, 60}, 30));
        // Comes after the panels exist, because the level selection and the garage are components
        // on two of them.
        buildLevelSelection(*menu->LevelPanel, theme);
        buildGarage(*menu->PlaneSelection, theme);
    }

    void buildLevelSelection(eng::SceneObject& panel, const eng::ui::UiTheme& theme) {
        levels = &panel.addComponent<LevelSelection>();
        // The content is 300 wide per level and the view 1200, so about four buttons fit at once.
        // With ten levels button 9 has offset 2720, far outside the unscrolled view, so the snap
        // can really be tested.
        eng::ui::ScrollView& scroll = eng::ui::makeHorizontalScrollView(panel, "Scroll", theme, {0.5f, 0.5f}, {0, 0},
                                                                        {1200, 300}, 300.0f * float(levelCount));
        meta::Mode mode;
        mode.Name = "Career";
        mode.Parent = &scroll.content->object();
        mode.scroll = &scroll;
        for (int i = 0; i < levelCount; ++i) {
            eng::ui::Button& b = eng::ui::makeButton(scroll.content->object(), "Level" + std::to_string(i), "", theme,
                                                     {0, 0.5f}, {20.0f + 300.0f * float(i), 0}, {260, 260});
            eng::SceneObject& o = b.object();
            Level& level = o.addComponent<Level>();
            // On the same object as `Level`, since the cases look the animator up through the
            // level component.
            o.addComponent<eng::Animator>();
            level.LevelButton = &b;
            level.LevelNoText = &eng::ui::makeLabel(o, "Number", "", theme, {0.5f, 1}, {0, 0}, {200, 60}, 30);
            level.Locked = &eng::ui::makeStretched(o, "Locked").object();
            level.CurrentLevelActiveObject = &eng::ui::makeStretched(o, "Current").object();
            level.RewardedButton = &eng::ui::makeButton(o, "Reward", "Unlock", theme, {0.5f, 0}, {0, 0}, {200, 60});
            for (int j = 0; j < 3; ++j) {
                // Offsets -60, 0 and 60 from the centre, in the order in which the stars are
                // filled.
                eng::ui::RectLayout& star = eng::ui::makeElement(o, "Star" + std::to_string(j), {0.5f, 0.5f},
                                                                 {-60.0f + 60.0f * float(j), 0}, {50, 50});
                level.Stars.emplace_back(&star.object().addComponent<eng::ui::Image>());
            }
            // The scene number follows the button, but the level index repeats after three: button
            // 2 gets scene 12 and level 2, button 3 gets scene 13 and level 0. The two can
            // therefore be told apart from the fourth button on.
            levels->Levels.push_back({kFirstScene + i, i % 3, {}});
        }
        // Copies the finished mode into the list, so it has to come after the fields are set.
        // Later changes must go through `levels->Modes[0]`.
        levels->Modes.push_back(mode);
        levels->BackButton = &eng::ui::makeButton(panel, "Back", "Back", theme, {0, 1}, {0, 0}, {200, 100});
    }

    void buildGarage(eng::SceneObject& panel, const eng::ui::UiTheme& theme) {
        garage = &panel.addComponent<PlayerSelection>();
        auto button = [&](const std::string& name) {
            return &eng::ui::makeButton(panel, name, name, theme, {0.5f, 0}, {0, 0}, {200, 100});
        };
        garage->next = button("Next");
        garage->prev = button("Prev");
        garage->buy = button("Buy");
        garage->select = button("Select");
        garage->Back = button("Back");
        garage->PriceObject = &eng::ui::makeStretched(panel, "PriceObject").object();
        garage->price = &eng::ui::makeLabel(*garage->PriceObject, "Price", "", theme, {0.5f, 0.5f}, {0, 0}, {200, 60}, 30);
        eng::SceneObject& notEnough = eng::ui::makeStretched(panel, "NotEnoughCoins").object();
        // Hidden from the start, so a case that finds it shown knows that a refused purchase
        // opened it. The price object stays active and is left to the selection to switch.
        notEnough.setActive(false);
        garage->NotEnoughCoinPanel = &notEnough;
        garage->AdsCounterButton = button("AdsCounter");
        garage->AdsCounterText = &eng::ui::makeLabel(panel, "AdsCount", "", theme, {0.5f, 0}, {0, 0}, {200, 60}, 30);
        garage->PlanePaintText = &eng::ui::makeLabel(panel, "Paint", "", theme, {0.5f, 0}, {0, 0}, {200, 60}, 30);
        garage->specifiction.Name = &eng::ui::makeLabel(panel, "Name", "", theme, {0.5f, 1}, {0, 0}, {200, 60}, 30);
        garage->specifiction.TopSpeed = &eng::ui::makeSlider(panel, "TopSpeed", theme, {0, 1}, {0, 0}, {200, 30});
        garage->specifiction.Acceleration = &eng::ui::makeSlider(panel, "Acceleration", theme, {0, 1}, {0, 0}, {200, 30});
        garage->specifiction.Handling = &eng::ui::makeSlider(panel, "Handling", theme, {0, 1}, {0, 0}, {200, 30});
        // One car per entry of `planes`, so the vector alone decides how many planes there are.
        for (std::size_t p = 0; p < planes.size(); ++p) {
            Car car;
            car.Name = "Plane " + std::to_string(p);
            car.carObject = &panel.createChild("Model" + std::to_string(p));
            car.price = planes[p].price;
            car.AdsCountToUnlock = planes[p].ads;
            // Rises with the index, 0.1 for the first plane and 0.6 for the sixth, so the slider
            // tells which plane is displayed; the other two values are equal for all.
            car.TopSpeed = 0.1f * float(p + 1);
            car.Acceleration = 0.5f;
            car.Handling = 0.25f;
            car.PlaneMaterial = {eng::Material::make({1, 1, 1, 1}), eng::Material::make({1, 1, 1, 1})};
            garage->cars.push_back(std::move(car));
        }
    }

    // ---- ads ----

    static services::AdsSettings adSettings() { return testsupport::adSettings(); }
    // A handler past its launch sequence, kept across scene loads.
    void startAds() {
        auto& handler = engine.scenes().activeScene()->createObject("AdsHandler").addComponent<services::AdsHandler>();
        // The settings go in before the first frame, so the handler never runs a step without its
        // ad unit ids.
        handler.applySettings(adSettings());
        step();
        // Lets the launch sequence run out first. The fake networks then report that they are
        // initialized, and one more frame lets the handler act on it.
        runFor(2.05);
        admob->completeInitialization();
        max->completeInitialization();
        step();
    }
    // A rewarded ad is loaded, requested by `request`, and watched (pays) or closed early.
    void watchRewarded(const std::function<void()>& request, bool watched = true) {
        // Past the handler's pause between two payouts and its reload a frame
        // after an earlier ad closed.
        runFor(0.2);
        // The load must be filled before the request, or there is no ad to show. An assertion that
        // fails here leaves only this helper; the calling case goes on.
        ASSERT_TRUE(admob->fillLoad(adSettings().AdmobRewardedID));
        step();
        request();
        step();
        ASSERT_TRUE(admob->showing());
        // Finishing earns the reward, closing early does not. The frame after it lets the outcome
        // reach the game code before the case checks anything.
        ASSERT_TRUE(watched ? admob->finishShow() : admob->closeShow());
        step();
    }

    eng::Engine engine;
    eng::InputSystem* input = nullptr;
    analytics::MemoryRecorder recorder;
    std::shared_ptr<gma::FakeMobileAds> admob;
    std::shared_ptr<applovin::FakeMaxSdk> max;

    // Read only while the menu is being built; a change afterwards has no effect until the next
    // `openMenu`.
    int levelCount = 10;
    // The first plane costs nothing, and two share the price of 1000, so a price alone does not
    // identify a plane.
    std::vector<PlaneOffer> planes{{0, 3}, {500, 3}, {1000, 3}, {1000, 3}, {2000, 3}, {3000, 3}};
    MainMenu* menu = nullptr;
    LevelSelection* levels = nullptr;
    PlayerSelection* garage = nullptr;
};

}  // namespace meta::test
