/*
 * Shows and hides the panels and control sets of a run on request, and carries out the buttons
 * that pause, restart or leave it. Other components reach it through the static instance set on
 * creation. The nitro offer spans two runs: a retry raises TryAgain, and the next switch to the
 * character controls starts the delayed routine that reads and clears it.
 */
#include "play/HUDHandle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "flight/ChangeCamera.h"
#include "meta/GameCurrency.h"
#include "meta/MainMenu.h"
#include "play/Activation.h"
#include "play/GameManager.h"
#include "shared/SceneLoader.h"
#include "services/ads/AdManager.h"

namespace play {

void HUDHandle::onCreate() {
    instance = this;
    setActive(BoundaryWarning, false);
}

void HUDHandle::onEnable() {
    // Enabled again after a switch-off: one listener each, not one more per time.
    if (eng::ui::Button* watch = NitroPanelbutton.get()) {
        watch->onClick.removeListener(this, &HUDHandle::WatchNitroAd);
        watch->onClick.addListener(this, &HUDHandle::WatchNitroAd);
    }
    if (eng::ui::Button* decline = NitroPanelNoThanksbutton.get()) {
        decline->onClick.removeListener(this, &HUDHandle::NoThanksButton);
        decline->onClick.addListener(this, &HUDHandle::NoThanksButton);
    }
}

void HUDHandle::onFirstFrame() { services::AdManager::ShowBanner(services::AdManager::BannerPosition::Top); }

void HUDHandle::Pause() {
    engine().time().setTimeScale(0.0f);
    setActive(PausePanel, true);
}

void HUDHandle::Resume() {
    engine().time().setTimeScale(1.0f);
    setActive(PausePanel, false);
}

void HUDHandle::PlaneCanGetIn(bool condition) { setActive(EnterPlaneButton, condition); }

eng::ui::Button* HUDHandle::enterPlaneButton() const {
    eng::SceneObject* o = EnterPlaneButton.get();
    return o ? o->getComponent<eng::ui::Button>() : nullptr;
}

// Adds to the button's listeners and does not replace them, so whoever sets an action must pass an
// equal one to RemoveButtonAction when done. Without a button the action is dropped.
void HUDHandle::SetButtonAction(eng::Action action) {
    if (eng::ui::Button* b = enterPlaneButton()) b->onClick.addListener(std::move(action));
}

void HUDHandle::RemoveButtonAction(const eng::Action& action) {
    if (eng::ui::Button* b = enterPlaneButton()) b->onClick.removeListener(action);
}

void HUDHandle::EnableCharacterUI() {
    // Off comes before on, so an object listed in both sets ends up shown. EnablePlaneUI keeps the
    // same order for the same reason.
    setAllActive(PlaneUI, false);
    setAllActive(CharacterUI, true);
    startRoutine(onNitroPanel());
}

void HUDHandle::DisableCharacterUI() { setAllActive(CharacterUI, false); }

void HUDHandle::EnablePlaneUI() {
    setAllActive(CharacterUI, false);
    setAllActive(PlaneUI, true);
}

void HUDHandle::DisableGameUI() {
    setAllActive(PlaneUI, false);
    setAllActive(CharacterUI, false);
}

void HUDHandle::EnterCheckPoint() {
    if (eng::Animator* banner = CheckPoint.get()) banner->play("Check Point", 0, 0.0f);
}

// The names cross: this shows VictoryPanel, while OpenVictoryPanel shows WonPanel and also hides
// planeTryButton.
void HUDHandle::OpenWonPanel() { setActive(VictoryPanel, true); }

void HUDHandle::OpenVictoryPanel() {
    setActive(WonPanel, true);
    setActive(planeTryButton, false);
}

void HUDHandle::OpenLossPanel() { setActive(FailedPanel, true); }

void HUDHandle::ActivateStars(int starAmount) {
    setAllActive(Stars, false);
    // All stars are off at this point, so a second call with fewer stars shows the lower count.
    // With three stars, an amount of 5 lights three, and zero or less lights none.
    for (int i = 0; i < starAmount && i < static_cast<int>(Stars.size()); ++i) setActive(Stars[static_cast<std::size_t>(i)], true);
}

void HUDHandle::TutorialNextButton() {
    if (GameManager* gm = GameManager::instance.get()) gm->TutorialPlaneCheck();
}

void HUDHandle::CameraModeChange() {
    GameManager* gm = GameManager::instance.get();
    eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    if (!plane || plane->destroyRequested()) return;  // crashed, or crashing this step
    if (auto* cameras = plane->getComponent<flight::ChangeCamera>()) cameras->Change();
}

void HUDHandle::Restart() {
    services::AdManager::HideBanner();
    meta::GameCurrency::TryPlane = false;
    SceneLoader::reloadActive(engine());
}

// Raises the flag and nothing else; reloading the level is Restart's work.
void HUDHandle::LevelFailRestart() { TryAgain = true; }

void HUDHandle::OpenMainMenu(bool OpenLevelSelection) {
    SceneLoader::loadByName(engine(), kMainMenuScene);
    // With false, both flags keep their values; with true, the menu's level selection flag is
    // raised and TryPlane is cleared.
    if (OpenLevelSelection) {
        meta::GameCurrency::TryPlane = false;
        meta::MainMenu::FirstOpenLevelSelection = true;
    }
}

eng::Routine HUDHandle::onNitroPanel() {
    co_await eng::WaitSeconds{kNitroOfferDelay};
    // Tested after the wait, so a flag raised during that half second still counts. Clearing it
    // limits one retry to one offer, though this routine starts each time the character controls
    // are enabled.
    if (TryAgain) {
        setActive(NitoPanel, true);
        TryAgain = false;
    }
}

// Nothing is granted here; AddNitro is handed over as the reward action and does the paying.
void HUDHandle::WatchNitroAd() { services::AdManager::ShowRewarded(eng::Action(this, &HUDHandle::AddNitro)); }

void HUDHandle::AddNitro() {
    eng::SettingsStore& store = engine().settings();
    // A count not yet stored reads as 0, so the first reward stores 1. The panel is then closed
    // through the same path as a refusal.
    store.setInt(meta::GameCurrency::PlaneNos, store.getInt(meta::GameCurrency::PlaneNos, 0) + 1);
    NoThanksButton();
}

void HUDHandle::NoThanksButton() { setActive(NitoPanel, false); }

}  // namespace play
