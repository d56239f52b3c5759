#pragma once
// The in-game heads-up display: a passive view that the level controller, the
// pilot, the crash handling and the tutorial drive. It owns no state beyond
// what its scene objects show; `TryAgain` is the one static that outlives a
// scene.
#include <array>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"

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

private:
    eng::ui::Button* enterPlaneButton() const;
};

}  // namespace play
