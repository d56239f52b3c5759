/*
 * Runs one course from the paused start to the result. The continue button leads through RunGame
 * to OnStart, which spawns the pilot, planes and course; PlaneActivated switches to flight, and
 * CallGameEnd schedules GameEnd, which awards stars and coins. Alongside this the tutorial steps
 * through numbered pages, its checks called by different events and changing the page only while
 * the overlay is active. Other components reach this one through the static instance.
 */
#include "play/GameManager.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flight/TouchDragInput.h"
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "meta/LevelSelection.h"
#include "meta/Prefs.h"
#include "meta/SoundManager.h"
#include "play/Activation.h"
#include "play/DreloThirdPersonController.h"
#include "shared/GameLevel.h"
#include "play/HUDHandle.h"
#include "services/ads/AdManager.h"

namespace play {

namespace {
constexpr float kResultDelay = 5.0f;
// Going past this page closes the overlay and stores the tutorial as done.
constexpr int kTutorialLastPage = 6;
}  // namespace

void GameManager::onCreate() {
    engine().time().setTargetFrameRate(60);
    instance = this;
    // True while the run is undecided; CallGameEnd clears it and ignores calls made after that.
    GameStatus = true;
    meta::GameCurrency::AutomaticUpdateTotalCurrencyList(std::make_shared<meta::TextList>());
}

void GameManager::onFirstFrame() {
    HUDHandle* hud = HUDHandle::instance.get();
    if (!hud) return;
    TutorialObject = hud->TutorialObject;
    setActive(TutorialObject, false);
    if (eng::ui::Button* tap = hud->TapToContinue.get()) {
        tap->object().setActive(true);
        tap->onClick.addListener(this, &GameManager::RunGame);
    }
    // Time stands still until the continue button calls RunGame, which restores the scale before
    // OnStart spawns anything.
    engine().time().setTimeScale(0.0f);
}

void GameManager::onDestroy() {
    if (GameLevel* level = CurrentGameLevel.get()) level->destroy();
}

void GameManager::RunGame() {
    engine().time().setTimeScale(1.0f);
    if (HUDHandle* hud = HUDHandle::instance.get())
        if (eng::ui::Button* tap = hud->TapToContinue.get()) tap->object().setActive(false);
    OnStart();
}

void GameManager::OnStart() {
    SpownAIs();
    // StarPick is static and can still hold an earlier run's count, so it is zeroed before check
    // points add to it.
    StarPick = 0;

    MainCamera = eng::Camera::main(engine());
    CamBrain = MainCamera ? MainCamera->getComponent<eng::CameraBrain>() : nullptr;
    if (eng::CameraBrain* brain = CamBrain.get()) {
        // On foot the camera updates in the late tick, after the pilot has moved in the frame
        // tick; PlaneActivated changes this for flight.
        brain->updateMethod = eng::CameraBrain::UpdateMethod::LateTick;
        brain->blendUpdateMethod = eng::CameraBrain::UpdateMethod::LateTick;
    }

    const GameLevels& entry = gameLevels.at(static_cast<std::size_t>(Level));
    const eng::Vec3 pilotPos = entry.PilotPos ? entry.PilotPos->placement().position() : eng::Vec3(0.0f);
    const eng::Quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    eng::SceneObject* pilot = Player ? &scene().instantiate(*Player, pilotPos, identity) : nullptr;
    if (PlayerBound) ThirdPersonBound = &scene().instantiate(*PlayerBound, pilotPos, identity);
    CurrentPlayer = pilot ? pilot->getComponent<DreloThirdPersonController>() : nullptr;

    // A stored plane that does not exist reads as the first one (with an error line), so a run always has a plane.
    const int selected = meta::CarPrefs::SelectedCarWithin(static_cast<int>(Planes->size()));
    // With an empty plane list no index passes this check, and PlaneObject is left as it was.
    if (selected >= 0 && selected < static_cast<int>(Planes->size()) && Planes[static_cast<std::size_t>(selected)]) {
        const eng::Vec3 planePos = entry.PlanePos ? entry.PlanePos->placement().position() : eng::Vec3(0.0f);
        const eng::Quat planeRot = entry.PlanePos ? entry.PlanePos->placement().rotation() : identity;
        PlaneObject = &scene().instantiate(*Planes[static_cast<std::size_t>(selected)], planePos, planeRot);
    }

    HUDHandle* hud = HUDHandle::instance.get();
    if (hud && CurrentPlayer) hud->SetButtonAction(eng::Action(CurrentPlayer.get(), &DreloThirdPersonController::EnterPlanePressed));
    EffectSound = getComponent<eng::AudioSource>();
    if (hud && CurrentPlayer) hud->EnableCharacterUI();

    if (entry.gameLevel) {
        eng::SceneObject& course = scene().instantiate(*entry.gameLevel);
        CurrentGameLevel = course.getComponent<GameLevel>();
        // The landing sequence stays hidden until EnableLandingTimeline shows it at the finish.
        if (GameLevel* level = CurrentGameLevel.get(); level && level->HaveLandingTimeline)
            setActive(level->LandingTimelineObject, false);
    }

    GameLevel* level = CurrentGameLevel.get();
    // The key's presence alone marks the tutorial as done. On a first run the dolly track is
    // hidden while the tutorial is up.
    if (meta::prefs().hasKey("Tutorial")) {
        setActive(TutorialObject, false);
        if (level) setActive(level->DollyTrack, true);
    } else {
        ShowTutorial();
        if (level) setActive(level->DollyTrack, false);
    }
}

void GameManager::SpownAIs() {
    for (std::size_t i = 0; i < AIPlanes.size(); ++i) {
        // Planes and positions are paired by index, and a pair lacking either is skipped: with
        // four planes and three positions the fourth plane does not appear.
        if (!AIPlanes[i] || i >= AISpownPosition.size() || !AISpownPosition[i]) continue;
        const eng::Placement& at = AISpownPosition[i]->placement();
        AiPlanesList.emplace_back(&scene().instantiate(*AIPlanes[i], at.position(), at.rotation()));
    }
}

void GameManager::CheckPoint() {
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->EnterCheckPoint();
    if (eng::AudioSource* sound = EffectSound.get()) sound->play();
}

bool GameManager::IsLandingTimeline() const {
    const GameLevel* level = CurrentGameLevel.get();
    return level && level->HaveLandingTimeline;
}

// Shows the sequence as well as returning its cart. When the result is null, CheckPointHandle
// places no victory plane.
eng::SceneObject* GameManager::EnableLandingTimeline() {
    GameLevel* level = CurrentGameLevel.get();
    if (!level) return nullptr;
    setActive(level->LandingTimelineObject, true);
    return level->CartTransform.get();
}

void GameManager::PlaneActivated() {
    // The plane is a rigid body moved in the physics tick, so the camera now updates in step with
    // it; a different rate would make the plane appear to judder.
    if (eng::CameraBrain* brain = CamBrain.get()) {
        brain->updateMethod = eng::CameraBrain::UpdateMethod::PhysicsTick;
        brain->blendUpdateMethod = eng::CameraBrain::UpdateMethod::PhysicsTick;
    }
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->EnablePlaneUI();
    TutorialPlaneCheck();
    setActive(ThirdPersonBound, false);
}

// The first call settles the player's own outcome: a loss reported during the wait after a finish
// cannot replace the win.
void GameManager::CallGameEnd(bool condition) {
    if (!GameStatus) return;
    gameWon_ = condition;
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->DisableGameUI();
    GameStatus = false;
    invoke(&GameManager::GameEnd, kResultDelay);
}

void GameManager::GameEnd() {
    HUDHandle* hud = HUDHandle::instance.get();
    // The scene's sound manager, where there is one, plays the result's jingle.
    if (meta::SoundManager* sound = meta::SoundManager::instance.get()) sound->GameEnd(gameWon_ && !AiWon);
    // An AI win outweighs the player's finish, so such a run ends here without stars, coins or a
    // raised level total.
    if (!gameWon_ || AiWon) {
        if (hud) hud->OpenLossPanel();
        return;
    }
    eng::SettingsStore& store = meta::prefs();
    // A count of up to 3 opens the won panel and restarts the count at zero; a higher one opens
    // the victory panel and is left unchanged here.
    if (meta::readInt("TryPlanesNumber") <= 3) {
        if (hud) hud->OpenWonPanel();
        store.setInt("TryPlanesNumber", 0);
    } else if (hud) {
        hud->OpenVictoryPanel();
    }

    const int m = meta::LevelSelection::Mode;
    // The saturating addition holds the total at its limit instead of letting it wrap around.
    meta::LevelPrefs::SetTotalLevel(meta::addSaturated(meta::LevelPrefs::GetTotalLevel(m), 1), m);

    const GameLevel* level = CurrentGameLevel.get();
    const int total = level ? level->TotalCheckPoints : 0;
    // Single precision, truncated toward zero, exactly as the star formula is defined.
    const float share = total != 0 ? static_cast<float>(StarPick) / static_cast<float>(total) : 0.0f;
    // Nine of ten check points give 0.9 * 3 = 2.7 and so two stars, while all ten give three. A
    // missing course or a total of zero gives none.
    const int s = static_cast<int>(share * 3.0f);
    meta::LevelPrefs::SetStars(s, m, meta::LevelPrefs::GetSelectedLevel(m));
    if (hud) hud->ActivateStars(s);

    // One random rate is drawn for the whole win: two stars at 270 pay 540 coins, and zero stars
    // pay nothing.
    const int c = s * engine().random().range(250, 300);
    if (hud)
        if (eng::ui::Text* coins = hud->WinCoinText.get()) coins->text = std::to_string(c);
    meta::GameCurrency::AddCurrency(c, "Victory", "1", gameanalytics::GAResourceFlowType::Source);
    // Kept for DoubleCoin, which adds the same sum once more and shows the doubled figure, 1080
    // for a win of 540.
    currentcoin = c;

    if (hud)
        if (eng::ui::Button* twice = hud->DoubleCoin.get()) twice->onClick.addListener(this, &GameManager::RewardedDoubleCoin);
}

void GameManager::RewardedDoubleCoin() {
    // One offer per win, whether or not the ad pays.
    if (HUDHandle* hud = HUDHandle::instance.get())
        if (eng::ui::Button* twice = hud->DoubleCoin.get()) twice->object().setActive(false);
    services::AdManager::ShowRewarded(eng::Action(this, &GameManager::DoubleCoin));
}

void GameManager::DoubleCoin() {
    meta::GameCurrency::AddCurrency(currentcoin, "Victory Double", "2", gameanalytics::GAResourceFlowType::Source);
    if (HUDHandle* hud = HUDHandle::instance.get())
        if (eng::ui::Text* coins = hud->WinCoinText.get()) coins->text = std::to_string(2 * currentcoin);
}

// ---- tutorial ----

bool GameManager::tutorialActive() const {
    const eng::SceneObject* overlay = TutorialObject.get();
    return overlay && overlay->activeSelf();
}

// The animator's integer is the only record of the current page; without an animator it reads as 0
// and setting it does nothing.
int GameManager::tutorialPage() const {
    const eng::Animator* a = TutorialAnimator.get();
    return a ? a->getInteger("Tutorial") : 0;
}

void GameManager::setTutorialPage(int page) {
    if (eng::Animator* a = TutorialAnimator.get()) a->setInteger("Tutorial", page);
}

void GameManager::ShowTutorial() {
    setActive(TutorialObject, true);
    TutorialAnimator = TutorialObject ? TutorialObject->getComponent<eng::Animator>() : nullptr;
    // The first lesson is dragging the view, so the stick is hidden below until CheckInput has
    // counted enough drags.
    flight::TouchDragInput::BindInput(flight::TouchDragInput::Listener(this, &GameManager::CheckInput));
    HUDHandle* hud = HUDHandle::instance.get();
    if (!hud) return;
    hud->SetButtonAction(eng::Action(this, &GameManager::TutorialFourthCheck));
    setActive(hud->StickObject, false);
}

void GameManager::CheckInput(float /*yAxis*/, float /*xAxis*/) {
    ++TutoriaInputCheck;
    // Counts callbacks, not distance: the fiftieth one is the earliest that can move the tutorial
    // on.
    if (TutoriaInputCheck < 50 || !tutorialActive()) return;
    setTutorialPage(1);
    // One lesson hands over to the next here: the drag listener goes, the pilot's move event takes
    // its place, and the stick appears so that the player can use it.
    flight::TouchDragInput::ActiveFreeLookCamera->remove(this, &GameManager::CheckInput);
    if (DreloThirdPersonController* pilot = CurrentPlayer.get())
        pilot->tutorialMoveAction.add(this, &GameManager::SecondCheckInput);
    TutoriaInputCheck = 0;
    if (HUDHandle* hud = HUDHandle::instance.get()) setActive(hud->StickObject, true);
}

void GameManager::SecondCheckInput(eng::Vec2 direction) {
    // The event fires every frame, so the length test waits for a push of more than half before
    // page 2 is shown.
    if (std::sqrt(direction.x * direction.x + direction.y * direction.y) > 0.5f && tutorialActive()) {
        if (DreloThirdPersonController* pilot = CurrentPlayer.get()) pilot->tutorialMoveAction.clear();
        setTutorialPage(2);
    }
}

void GameManager::TutorialThridCheck() {
    if (tutorialActive()) setTutorialPage(3);
}

void GameManager::TutorialFourthCheck() {
    if (!tutorialActive()) return;
    setTutorialPage(4);
    if (HUDHandle* hud = HUDHandle::instance.get()) hud->RemoveButtonAction(eng::Action(this, &GameManager::TutorialFourthCheck));
}

void GameManager::TutorialFifthCheck() {
    if (tutorialActive()) setTutorialPage(5);
}

void GameManager::TutorialPlaneCheck() {
    if (!tutorialActive()) return;
    // Boarding sets page 5 before PlaneActivated calls this, so that call moves to page 6 and
    // keeps the overlay. A further call reaches 7, hides it and stores the key that OnStart tests.
    const int page = tutorialPage() + 1;
    setTutorialPage(page);
    if (page > kTutorialLastPage) {
        setActive(TutorialObject, false);
        meta::prefs().setInt("Tutorial", 1);
    }
}

}  // namespace play
