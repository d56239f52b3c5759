/*
 * Assembles the whole menu scene under one canvas whose root carries the MainMenu component. The
 * builder first makes the four exclusive panels and hands them to the menu, then fills them, each
 * screen registering its counters and buttons with the menu as it goes. Pop-ups and the timed
 * cover panel follow as children of the root. The sound manager comes last, because it takes the
 * settings sliders and the list of clicking buttons that the earlier steps collect in the shared
 * MenuWidgets.
 */
#include "content/menu/MenuSceneBuilder.h"

#include "content/game/ContentArt.h"
#include "content/menu/DailyRewardScreen.h"
#include "content/menu/GarageScreen.h"
#include "content/menu/LevelSelectionScreen.h"
#include "content/menu/MenuWidgets.h"
#include "content/menu/RateUsScreen.h"
#include "content/menu/SettingsScreen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "meta/MainMenu.h"
#include "meta/MoreGames.h"
#include "meta/RewardCoins.h"
#include "meta/SoundManager.h"
#include "play/FakeLoadingScript.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

// Indices count from 0 and names from 1, so levelName(0) is "Level 1". Use these four functions
// wherever such an object is named or looked up, so that both sides agree.
std::string levelName(int index) { return "Level " + std::to_string(index + 1); }
std::string levelButtonName(int index) { return "Level Button " + std::to_string(index + 1); }
std::string dayButtonName(int index) { return "Day " + std::to_string(index + 1); }
std::string rateStarButtonName(int index) { return "Rate Star Button " + std::to_string(index + 1); }

namespace {

// Takes a pointer to a member of the menu instead of the panel itself, so the panel is read at
// click time and may be assigned after the action is made. The handle makes a click do nothing
// once the menu is gone.
eng::Action openPanel(meta::MainMenu& menu, eng::Handle<SceneObject> meta::MainMenu::*panel) {
    return eng::Action(std::function<void()>([self = eng::Handle<meta::MainMenu>(&menu), panel] {
        if (meta::MainMenu* m = self.get()) m->OpenPanel(m->*panel);
    }));
}

SceneObject& exclusivePanel(MenuWidgets& w, SceneObject& root, const char* name) {
    SceneObject& panel = w.group(root, name);
    panel.setActive(false);  // the menu's first frame opens one
    return panel;
}

void buildMainPanel(MenuWidgets& w, meta::MainMenu& menu, SceneObject& panel) {
    ui::Text& title = w.label(panel, "Title", w.text("title"), "main.title");
    title.outlineWidth = w.theme.textOutlineWidth * 2.0f;
    title.shadowOffset = {0.0f, -8.0f};
    w.label(panel, "Subtitle", w.text("subtitle"), "main.subtitle", false);

    ui::Button& play = w.button(panel, kMenuPlayButtonName, w.text("play"), "main.play", ui::ButtonStyle::Success);
    play.onClick.addConfigured(openPanel(menu, &meta::MainMenu::LevelPanel));
    ui::Button& garage = w.button(panel, kGarageButtonName, w.text("garage"), "main.garage");
    // The hangar's short timed panel covers the switch to the garage.
    garage.onClick.addConfigured(eng::Action(&menu, &meta::MainMenu::onFakePanel));
    menu.PlaneSelectionButton = &garage;
    menu.SettingsPanelButton = &w.button(panel, kSettingsButtonName, w.text("settings"), "main.settings");
    // This button and the rate button get no action here. The builder finds both by name later and
    // passes them to their own screens.
    w.button(panel, kDailyRewardButtonName, w.text("dailyReward"), "main.daily", ui::ButtonStyle::Secondary);
    w.button(panel, kRateUsButtonName, w.text("rateUs"), "main.rateUs", ui::ButtonStyle::Secondary);
    ui::Button& more = w.button(panel, kMoreGamesButtonName, w.text("moreGames"), "main.moreGames", ui::ButtonStyle::Secondary);
    more.object().addComponent<meta::MoreGames>();

    const MenuWidgets::CoinHeader header = w.coinHeader(panel, "Main");
    menu.TotalCoins->emplace_back(header.coins);
    menu.PlusCoins.emplace_back(header.plus);

    const MenuRect& n = w.data.rect("header.nitros");
    ui::Image& pill = ui::makePanel(panel, "Nitro Counter", w.theme, n.anchor, n.at, n.size);
    pill.color = w.data.color("header");
    pill.cornerRadius = n.size.y * 0.5f;
    pill.raycastTarget = false;
    ui::Text& nitroIcon = ui::makeLabel(pill.object(), "Icon", "N2O", w.theme, {0.0f, 0.5f}, {18.0f, 0.0f}, {120.0f, n.size.y},
                                        w.theme.bodySize * 0.8f, true);
    nitroIcon.color = w.data.color("nitro");
    ui::Text& nitros = ui::makeLabel(pill.object(), "Nitros", "0", w.theme, {1.0f, 0.5f}, {-24.0f, 0.0f},
                                     {n.size.x - 160.0f, n.size.y}, w.theme.bodySize * 1.1f, true);
    nitros.alignment = ui::TextAlign::Right;
    nitros.color = w.data.color("nitro");
    // Entries go in through TotalNOs, as they do through TotalCoins above, so the menu must
    // already have both lists when the panels are built.
    menu.TotalNOs->emplace_back(&nitros);
    ui::Button& nitroAd = w.button(panel, kNitroRewardButtonName, w.text("nitroOffer"), "main.nitroOffer", ui::ButtonStyle::Secondary);
    nitroAd.onClick.addConfigured(eng::Action(&menu, &meta::MainMenu::Bost_VideoReward_Fun));
}

// Both pop-ups hang under the root instead of under a panel, so they can appear over whichever
// panel is open.
void buildCoinPopups(MenuWidgets& w, meta::MainMenu& menu, SceneObject& root) {
    SceneObject& offer = w.popup(root, kGetMoreCoinsPanelName, w.text("getMoreCoinsTitle"));
    SceneObject& offerPanel = MenuWidgets::panelOf(offer);
    w.label(offerPanel, "Text", w.text("getMoreCoinsText"), "popup.text", false);
    // The confirming button is left without an action here and handed to the menu; the closing
    // buttons only have to hide their pop-up.
    menu.MoreCoinButton = &w.button(offerPanel, kMoreCoinsButtonName, w.text("watchAd"), "popup.confirm", ui::ButtonStyle::Success);
    w.button(offerPanel, "More Coins Close Button", w.text("noThanks"), "popup.dismiss", ui::ButtonStyle::Secondary)
        .onClick.addConfigured(MenuWidgets::show(offer, false));
    menu.GetMoreCoinPanel = &offer;

    SceneObject& congratulation = w.popup(root, kCongratulationPanelName, w.text("congratulationTitle"));
    SceneObject& congratulationPanel = MenuWidgets::panelOf(congratulation);
    w.label(congratulationPanel, "Text", w.text("congratulationText"), "popup.text", false);
    w.button(congratulationPanel, "Congratulation OK Button", w.text("ok"), "popup.single", ui::ButtonStyle::Success)
        .onClick.addConfigured(MenuWidgets::show(congratulation, false));
    menu.CongratulationPanel = &congratulation;
}

// The button lives on the main panel, but its pop-up hangs under the root and so does not depend
// on that panel being active. RewardCoins sits on the button's object and is given the button, the
// pop-up and the amount text.
void buildFreeCoins(MenuWidgets& w, SceneObject& mainPanel, SceneObject& root) {
    SceneObject& reward = w.popup(root, kRewardCoinsPanelName, w.text("rewardCoinsTitle"));
    SceneObject& rewardPanel = MenuWidgets::panelOf(reward);
    ui::Text& amount = w.label(rewardPanel, "Reward Coins Amount", "", "popup.amount");
    amount.color = w.data.color("coins");
    ui::Text& line = w.label(rewardPanel, "Text", w.text("rewardCoinsText"), "popup.text", false);
    line.alignment = ui::TextAlign::Bottom;
    w.button(rewardPanel, "Reward Coins OK Button", w.text("ok"), "popup.single", ui::ButtonStyle::Success)
        .onClick.addConfigured(MenuWidgets::show(reward, false));

    ui::Button& button = w.button(mainPanel, kFreeCoinsButtonName, w.text("freeCoins"), "main.freeCoins", ui::ButtonStyle::Success);
    auto& coins = button.object().addComponent<meta::RewardCoins>();
    coins.btn = &button;
    coins.RewardPanel = &reward;
    coins.CoinsText = &amount;
}

void buildFakePanel(MenuWidgets& w, meta::MainMenu& menu, SceneObject& root) {
    SceneObject& fake = w.group(root, kFakePanelName);
    fake.addComponent<ui::Image>().color = w.data.color("background");
    ui::Text& title = ui::makeLabel(fake, "Title", w.text("fakePanelTitle"), w.theme, {0.5f, 0.5f}, {0.0f, 90.0f},
                                    {1600.0f, 120.0f}, w.theme.titleSize, true);
    title.wrap = false;
    const MenuRect& b = w.data.rect("fake.bar");
    ui::Slider& bar = ui::makeSlider(fake, "Fake Bar", w.theme, b.anchor, b.at, b.size);
    bar.interactable = false;
    bar.showHandle = false;
    ui::Text& percentage = w.label(fake, "Fake Percentage", "0%", "fake.percentage");
    auto& script = fake.addComponent<play::FakeLoadingScript>();
    script.Loading_Dely = w.data.fakePanelSeconds;
    script.PercentageText = &percentage;
    // Starts hidden, once the script has its duration and text, and is reached through the menu's
    // FakePanel.
    fake.setActive(false);
    menu.FakePanel = &fake;
}

// Has to stay the last step: it needs the sliders that SettingsScreen::build returns and a click
// list to which the screens have finished adding.
void buildSound(MenuWidgets& w, const SettingsScreen::Sliders& sliders) {
    SceneObject& object = w.scene.createObject(kSoundManagerName);
    auto& sound = object.addComponent<meta::SoundManager>();
    sound.WillLoop = true;
    sound.Music_Slider = sliders.music;
    sound.VFX_Slider = sliders.sound;
    // Without an audio system (some tests) the menu is silent.
    if (eng::AudioSystem* audio = w.scene.engine().system<eng::AudioSystem>()) {
        for (const MenuMusic& m : w.data.music) sound.Musics.push_back({audio->clips().get(m.clip), m.automatic});
        for (const MenuEffect& e : w.data.effects) sound.VFXs.push_back({e.name, audio->clips().get(e.clip), 1.0f});
    }
    // The reader has checked that buttonSound names one of the effects, so with an audio system
    // present this entry matches one in VFXs.
    sound.buttonAddListeners.push_back({w.data.buttonSound, w.clickButtons});
}

}  // namespace

void MenuSceneBuilder::build(eng::Scene& scene) const {
    ui::UiTheme theme;
    // Without a UI system the default theme is kept, so the menu can still be built.
    if (ui::UiSystem* system = scene.engine().system<ui::UiSystem>()) theme = system->theme();
    // One MenuWidgets serves all the screens, so the buttons they add to clickButtons end up in
    // one list for buildSound.
    MenuWidgets w(scene, *library_, data_, theme);

    ui::Canvas& canvas = ui::makeCanvas(scene, kMenuCanvasName);
    SceneObject& root = canvas.object();
    // Added before any panel, because the screens write their counters and buttons into it while
    // they are being built.
    auto& menu = root.addComponent<meta::MainMenu>();
    root.addComponent<ui::Image>().color = data_.color("background");
    // The sky paling towards the horizon, in soft bands.
    eng::Color haze = data_.color("backgroundLow");
    haze.a *= 0.3f;
    // The bands all start at the bottom edge and are 600, 460, 320 and 180 high, so they overlap:
    // one layer at the top of the haze, four in the lowest 180. That is why the alpha is cut to
    // 0.3 first. Starting from full alpha, four layers cover 1 - 0.7^4, about 76 percent.
    for (int band = 0; band < 4; ++band) {
        ui::RectLayout& r = ui::makeElement(root, "Horizon " + std::to_string(band + 1), {0.5f, 0.0f}, {0.0f, 0.0f},
                                            {1920.0f * 2.0f, 600.0f - 140.0f * float(band)});
        auto& image = r.object().addComponent<ui::Image>();
        image.color = haze;
        image.raycastTarget = false;
    }

    SceneObject& mainPanel = exclusivePanel(w, root, kMainMenuPanelName);
    SceneObject& levelPanel = exclusivePanel(w, root, kLevelPanelName);
    SceneObject& garagePanel = exclusivePanel(w, root, kPlaneSelectionPanelName);
    SceneObject& settingsPanel = exclusivePanel(w, root, kSettingsPanelName);
    // The menu knows all four panels before any of them is filled, so the screens may refer to
    // each other's panels through it.
    menu.MainMenuPanel = &mainPanel;
    menu.LevelPanel = &levelPanel;
    menu.PlaneSelection = &garagePanel;
    menu.SettingPanel = &settingsPanel;

    buildMainPanel(w, menu, mainPanel);
    LevelSelectionScreen::build(w, menu, levelPanel);
    GarageScreen::build(w, menu, garagePanel);
    const SettingsScreen::Sliders sliders = SettingsScreen::build(w, menu, settingsPanel);

    // Made after the panels so that, as later children of the root, they are drawn on top of them.
    buildCoinPopups(w, menu, root);
    buildFreeCoins(w, mainPanel, root);
    // Depends on buildMainPanel having run: the results of findChild and getComponent are used
    // directly, so the button must exist under exactly this name. The same holds for the rate
    // button.
    DailyRewardScreen::build(w, root, *mainPanel.findChild(kDailyRewardButtonName)->getComponent<ui::Button>());
    RateUsScreen::build(w, root, *mainPanel.findChild(kRateUsButtonName)->getComponent<ui::Button>());
    buildFakePanel(w, menu, root);
    buildSound(w, sliders);
}

}  // namespace content
