#pragma once
// The in-game heads-up display: a passive view that the level controller, the
// pilot, the crash handling and the tutorial drive, plus the commands of its
// buttons that leave the run (restart, main menu, camera mode) and the ads
// around it (the top banner, the nitro offer after a failed level). It owns
// no state beyond what its scene objects show; `TryAgain` is the one static
// that outlives a scene: raised by a failed run's retry, it opens the nitro
// offer half a second into the next run.
#include <array>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"

namespace eng {
namespace ui { class Button; }
namespace ui { class Text; }
class Animator;
class SceneObject;
}  // namespace eng

namespace play {

class HUDHandle : public eng::Component {
public:
    static inline eng::SceneStatic<eng::Handle<HUDHandle>> instance;
    static inline eng::AppStatic<bool> TryAgain{false};
    static constexpr const char* kMainMenuScene = "2 - Main Menu";
    static constexpr float kNitroOfferDelay = 0.5f;

    // Scene references, in declared order (set by the scene builder).
    eng::Handle<eng::ui::Button> TapToContinue;
    eng::Handle<eng::ui::Button> DoubleCoin;
    eng::Handle<eng::SceneObject> EnterPlaneButton;
    eng::Handle<eng::SceneObject> VictoryPanel;
    eng::Handle<eng::SceneObject> WonPanel;
    eng::Handle<eng::SceneObject> FailedPanel;
    eng::Handle<eng::SceneObject> PausePanel;
    eng::Handle<eng::SceneObject> TutorialObject;
    eng::Handle<eng::SceneObject> StickObject;
    eng::Handle<eng::SceneObject> BoundaryWarning;
    eng::Handle<eng::ui::Text> WinCoinText;
    std::vector<eng::Handle<eng::SceneObject>> CharacterUI;
    std::vector<eng::Handle<eng::SceneObject>> PlaneUI;
    eng::Handle<eng::Animator> CheckPoint;
    std::vector<eng::Handle<eng::SceneObject>> Stars = std::vector<eng::Handle<eng::SceneObject>>(3);
    eng::Handle<eng::SceneObject> planeTryButton;
    eng::Handle<eng::SceneObject> NitoPanel;
    eng::Handle<eng::ui::Button> NitroPanelbutton;
    eng::Handle<eng::ui::Button> NitroPanelNoThanksbutton;

    void onCreate() override;
    void onEnable() override;
    void onFirstFrame() override;

    void Pause();
    void Resume();
    void PlaneCanGetIn(bool condition);
    void SetButtonAction(eng::Action action);
    void RemoveButtonAction(const eng::Action& action);
    void EnableCharacterUI();
    void DisableCharacterUI();
    void EnablePlaneUI();
    void DisableGameUI();
    void EnterCheckPoint();
    void OpenWonPanel();
    void OpenVictoryPanel();
    void OpenLossPanel();
    void ActivateStars(int starAmount);
    void TutorialNextButton();
    // Cycles the plane's flight cameras; nothing once the plane is gone.
    void CameraModeChange();

    // ---- commands that leave the run, and the nitro offer ----
    void Restart();
    void LevelFailRestart();
    void OpenMainMenu(bool OpenLevelSelection);
    eng::Routine onNitroPanel();
    void AddNitro();
    void NoThanksButton();

private:
    // The nitro offer's watch-ad button.
    void WatchNitroAd();
    eng::ui::Button* enterPlaneButton() const;
};

}  // namespace play
