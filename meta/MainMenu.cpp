/*
 * Sets up the menu scene and switches between its panels. Creation publishes the instance, gathers
 * the exclusive panels, fires AwakeEvent and wires the buttons and currency labels; the first
 * frame then opens the starting panel. Other screens reach OpenPanel through the static instance.
 * Rewards are paid in the callbacks handed to ShowRewarded, not at the button press.
 */
#include "meta/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "services/ads/AdManager.h"

namespace meta {

namespace {

void setActive(const eng::Handle<eng::SceneObject>& object, bool active) {
    if (eng::SceneObject* o = object.get()) o->setActive(active);
}

void onPress(const eng::Handle<eng::ui::Button>& button, eng::Action action) {
    if (eng::ui::Button* b = button.get()) b->onClick.addListener(std::move(action));
}

}  // namespace

void MainMenu::onCreate() {
    // Time runs at normal speed from here on, whatever scale was in force before.
    engine().time().setTimeScale(1.0f);
    instance = eng::Handle<MainMenu>(this);
    AddAllPanels();
    AwakeEvent.invoke();
    SetButtonListeners();
    SetTotalCoinListener();
    SetTotalNOsListener();
    SetPlusCoinListener();
    engine().time().setTargetFrameRate(60);
}

void MainMenu::onFirstFrame() {
    OpenPanel(FirstOpenLevelSelection ? LevelPanel : MainMenuPanel);
    // The request holds for one opening only; left set, it would send the next visit to the menu
    // to level selection too.
    FirstOpenLevelSelection = false;
    services::AdManager::ShowBanner(services::AdManager::BannerPosition::Top);
}

void MainMenu::AddAllPanels() {
    // OffAllPanel hides just what is listed here, so a new exclusive panel must be added, and this
    // must run before the first OpenPanel.
    AllPanels = {MainMenuPanel, LevelPanel, PlaneSelection, SettingPanel};
}

void MainMenu::SetButtonListeners() {
    // The callbacks hold a handle instead of the bare pointer and do nothing when it no longer
    // resolves.
    const eng::Handle<MainMenu> self(this);
    onPress(PlaneSelectionButton, eng::Action(this, [self] {
                if (MainMenu* m = self.get()) m->OpenPanel(m->PlaneSelection);
            }));
    onPress(SettingsPanelButton, eng::Action(this, [self] {
                if (MainMenu* m = self.get()) m->OpenPanel(m->SettingPanel);
            }));
    for (const auto& button : MainMenuButtons)
        onPress(button, eng::Action(this, [self] {
                    if (MainMenu* m = self.get()) m->OpenPanel(m->MainMenuPanel);
                }));
}

void MainMenu::SetTotalCoinListener() { GameCurrency::AutomaticUpdateTotalCurrencyList(TotalCoins); }

void MainMenu::SetTotalNOsListener() { GameCurrency::AutomaticUpdateTotalNOsList(TotalNOs); }

void MainMenu::SetPlusCoinListener() {
    for (const auto& button : PlusCoins) onPress(button, eng::Action(this, &MainMenu::OnMoreCoinPanel));
    onPress(MoreCoinButton, eng::Action(this, &MainMenu::GetVideoRewardCoin));
}

void MainMenu::OpenPanel(const eng::Handle<eng::SceneObject>& SelectedPanel) {
    // Hiding comes first because the chosen panel is normally in AllPanels itself; the other order
    // would hide it again.
    OffAllPanel();
    setActive(SelectedPanel, true);
}

void MainMenu::OffAllPanel() {
    for (const auto& panel : AllPanels) setActive(panel, false);
}

void MainMenu::onFakePanel() { setActive(FakePanel, true); }

void MainMenu::Bost_VideoReward_Fun() {
    services::AdManager::ShowRewarded(eng::Action(this, [] { GameCurrency::AddNOs(); }));
}

void MainMenu::interstatialShow() { services::AdManager::ShowInterstitial(); }

void MainMenu::SettinCrosButton() { OpenPanel(MainMenuPanel); }

void MainMenu::OnMoreCoinPanel() { setActive(GetMoreCoinPanel, true); }

void MainMenu::GetVideoRewardCoin() { services::AdManager::ShowRewarded(eng::Action(this, &MainMenu::AddCoins)); }

void MainMenu::AddCoins() {
    GameCurrency::AddCurrency(1000, "VideoReward", "5", gameanalytics::GAResourceFlowType::Source);
    setActive(GetMoreCoinPanel, false);
    setActive(CongratulationPanel, true);
}

}  // namespace meta
