#pragma once
// The level controller of a gameplay scene: holds the scene still until the
// tap to continue, spawns the AI planes, the pilot, the selected plane and the
// course, switches the camera brain between the pilot and flight phases,
// counts check points, ends a run once and, five seconds later, shows the
// result: the loss panel, or a win panel with the unlock, stars and coins.
// Also runs the first-run tutorial chain.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Types.h"
#include "shared/GameLevels.h"
#include "shared/GameManagerState.h"

namespace eng {
class Animator;
class AudioSource;
class Camera;
class CameraBrain;
class SceneObject;
}  // namespace eng

namespace play {

class DreloThirdPersonController;
class GameLevel;

class GameManager : public GameManagerState {
public:
    // StarPick, Level and Planes are GameManagerState's; this is its
    // `instance`, read as the level controller itself.
    static constexpr eng::StaticHandleAs<GameManager, GameManagerState::instance> instance{};

    // Fields in declared order (templates and scene references set by the scene builder).
    std::vector<eng::TemplateRef> AIPlanes;
    eng::TemplateRef Player;
    eng::TemplateRef PlayerBound;
    eng::Handle<DreloThirdPersonController> CurrentPlayer;
    eng::Handle<eng::SceneObject> PlaneObject;
    std::vector<GameLevels> gameLevels;
    std::vector<eng::Handle<eng::SceneObject>> AISpownPosition;
    eng::Handle<GameLevel> CurrentGameLevel;
    eng::Handle<eng::Camera> MainCamera;
    eng::Handle<eng::CameraBrain> CamBrain;
    eng::Handle<eng::SceneObject> TutorialObject;
    eng::Handle<eng::Animator> TutorialAnimator;
    int TutoriaInputCheck = 0;
    eng::Handle<eng::AudioSource> EffectSound;
    eng::Handle<eng::SceneObject> ThirdPersonBound;
    int currentcoin = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    void RunGame();
    void OnStart();
    void SpownAIs();
    void CheckPoint();
    bool IsLandingTimeline() const;
    eng::SceneObject* EnableLandingTimeline();
    void PlaneActivated();
    void CallGameEnd(bool condition);
    void GameEnd();

    // The double-coin offer of a win: one rewarded ad that pays the win's coins once more.
    void RewardedDoubleCoin();
    void DoubleCoin();

    // The tutorial chain.
    void ShowTutorial();
    void CheckInput(float yAxis, float xAxis);
    void SecondCheckInput(eng::Vec2 direction);
    void TutorialThridCheck();
    void TutorialFourthCheck();
    void TutorialFifthCheck();
    void TutorialPlaneCheck();

private:
    bool tutorialActive() const;
    void setTutorialPage(int page);
    int tutorialPage() const;
};

}  // namespace play
