#pragma once
// Plays a level the way a player would, only through the player's inputs:
// taps to continue, drags to look and pushes the joystick while the tutorial
// asks for it, walks the pilot to the plane with the walking joystick,
// presses the enter-plane button, then flies the check points in order with
// the flight joystick and the throttle. It never moves anything itself.
//
// Started in the start scene, it first goes the way a player comes in:
// accepts the consent panel, closes the daily reward, presses the menu's PLAY
// button and the current level's button and waits while
// the loading panel is up; the level phases begin once the level's HUD is
// there.
//
// Strategy "race" flies as soon as it has boarded; "wait-for-ai" boards, then
// waits on the runway until an AI plane has reached the finish. The others
// prove the ways out of a run:
//   "crash"         dives into the ground once airborne (the loss panel follows);
//   "boundary"      flies at the course's west wall (the warning, then the reload);
//   "retry"         crashes, presses Retry on the loss panel and plays on to
//                   the next run's nitro offer;
//   "double-coins"  wins, presses the double-coin offer and closes the rewarded ad;
//   "menu"          wins and presses Menu.
// "campaign" plays the game from a fresh start: through the menus (the daily
// reward claimed, level selection), each level in turn won and left by the
// result panel's Menu button, one summary line per level and per reward.
// "garage" goes from the menu to the garage, buys the first plane on sale
// that the coins pay for, selects it and wins level 1 with it.
// Each records in the summary when the moments it waits for happened.
//
// Its skill (bot/skills.json) sets how well it flies: reaction time, how
// coarse the stick is, the throttle; the seed varies a clumsy bot's errors.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotSkill.h"
#include "app/PointerDriver.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng {
class Engine;
class Scene;
class SceneObject;
namespace ui {
class UiElement;
}
}  // namespace eng

namespace play {
class GameManager;
class HUDHandle;
}

namespace flight {
class AeroplaneController;
class AeroplaneUserControl4Axis;
class HandleTiltMovement;
class ThrottleControl;
}  // namespace flight

namespace app {

class AutoplayBot {
public:
    enum class Strategy { Race, WaitForAi, Crash, Boundary, Retry, DoubleCoins, Menu, Campaign, Garage };
    enum class Phase { Consent, Menu, Loading, WaitForTap, Look, Walk, Board, Tutorial, Fly, Finished };

    AutoplayBot(eng::Engine& engine, Strategy strategy, BotSkill skill = {}, unsigned seed = 1);
    ~AutoplayBot();

    // The strategy of a command-line name (unknown names: Race).
    static Strategy strategyNamed(const std::string& name);
    static const std::vector<std::string>& strategyNames();

    // Campaign: where its per-level lines go, and how many levels to play
    // (0: every level level selection lists).
    void setReport(std::function<void(const nlohmann::json&)> report) { report_ = std::move(report); }
    void setCampaignLevels(int count) { campaignLimit_ = count; }

    // Inject this frame's inputs; call before every engine step.
    void beforeFrame();
    bool finished() const { return done_ && (phase_ == Phase::Finished || menus_ != nullptr); }
    Phase phase() const { return phase_; }
    // result ("win", "loss" or "none"), stars, coins, check points passed,
    // whether an AI plane finished first, simulated seconds, the skill, the
    // finish time from the tap, and the bot's and the first AI plane's flight
    // times from boarding (the AI's when it finished within the run).
    nlohmann::json summary() const;

    static const char* phaseName(Phase phase);

private:
    // The way into the level; false once the level's HUD is there.
    bool startPath();
    bool tapButtonNamed(const char* name);
    bool tapCurrentLevel();
    void waitForTap();
    void look();
    void walk();
    void board();
    void tutorialPages();
    void fly();
    void trace(const eng::SceneObject& plane, const eng::SceneObject* target) const;
    void traceAi(const play::GameManager& gm) const;
    void steerTowards(const eng::SceneObject& plane, eng::Vec3 target);
    bool terrainAhead(const eng::SceneObject& plane) const;
    void setThrottle(float value);
    void holdThrottleAt(const eng::SceneObject& plane, float target);
    // The skill between what the bot wants and the stick: late, coarse, shaky.
    eng::Vec2 skilled(eng::Vec2 wanted);
    bool waitedToStart();  // a clumsy player's pause before a press that starts something
    void noteFinish(double now);
    bool resultShown() const;
    static bool hudShown(const play::HUDHandle& hud);
    eng::SceneObject* nextTarget() const;
    void enter(Phase phase);

    // ---- the strategies that leave a run ----
    void watchRun();            // every frame: notes crash, warning, reload and offer times
    void afterResult();         // in Finished: the strategy's press on the result panel
    bool tapNamed(eng::SceneObject* panel, const std::string& button);
    void startNextRun();        // the scene came back: play it again from the tap
    void campaignResult();      // in Finished: the level's line, then Menu
    int campaignWanted() const;
    void closeFullScreenAd();   // an interstitial between scenes: closed as soon as it lets
    void emit(const nlohmann::json& line) const;
    void flyOut(const eng::SceneObject& plane);   // crash or boundary instead of the course
    nlohmann::json runSummary() const;

    // What the bot looks up every frame, kept as weak handles: searched again
    // only once the target is gone or the active scene has changed.
    template <class T>
    struct Found {
        eng::Handle<T> handle;
        const void* where = nullptr;  // the scene or object it was found in
    };
    template <class T>
    T* findInScene(Found<T>& cache) const;
    template <class T>
    static T* findOn(Found<T>& cache, const eng::SceneObject& object);

    eng::Engine& engine_;
    Strategy strategy_;
    BotSkill skill_;
    std::mt19937 random_;
    int traceEvery_;  // frames between flight traces (SKYRACE_BOT_TRACE: more often)
    std::vector<eng::Vec2> stickHistory_;  // ring of the last wanted deflections (reaction delay)
    std::size_t stickAt_ = 0;
    eng::Vec2 decided_{0.0f};
    double decidedAt_ = -1.0;
    double startWaitUntil_ = -1.0;
    // Seconds from the tap to the finish, and from boarding (when the AI
    // planes get their engines) to the bot's and to the first AI plane's finish.
    std::optional<double> finishTime_, boardTime_, flightTime_, aiFlightTime_;
    bool leftCourse_ = false;  // the run ended in a reload (the boundary)
    Phase phase_ = Phase::Consent;
    PointerDriver tapFinger_;
    PointerDriver leftThumb_;
    PointerDriver rightThumb_;
    PointerDriver throttleFinger_;
    int lookDrags_ = 0;
    int framesInPhase_ = 0;
    bool menuTapPause_ = false;  // the menu step waits a frame after each tap
    bool extending_ = false;  // flying away from a target too close to turn onto
    bool done_ = true;
    const void* runScene_ = nullptr;  // the scene the current run plays in
    int runs_ = 1;
    bool pressed_ = false;            // the strategy's result-panel press is made
    int framesAfterPress_ = 0;
    std::optional<double> tapTime_, crashTime_, lossTime_, warningTime_, reloadRequestTime_, reloadTime_, offerTime_;
    bool loadingPanelShown_ = false;
    bool offerInFirstRun_ = false;
    int coinsBefore_ = 0;
    std::string requestedScene_;
    class RequestWatch;
    std::shared_ptr<RequestWatch> requests_;
    std::unique_ptr<class MenuNavigator> menus_;
    std::function<void(const nlohmann::json&)> report_;
    int campaignLevel_ = 0;   // 0-based: the level being played or sought
    int campaignLimit_ = 0;
    int campaignWon_ = 0;
    int campaignTotal_ = 0;   // the levels level selection lists
    bool campaignReported_ = false;
    bool backInMenu_ = false;
    std::string campaignStop_;  // why the campaign ended early
    int adFrames_ = 0;
    std::string spawnedPlane_;  // the plane the level put on the runway
    mutable Found<flight::HandleTiltMovement> tilt_;
    Found<flight::ThrottleControl> lever_;
    mutable Found<flight::AeroplaneController> model_;
    Found<flight::AeroplaneUserControl4Axis> control_;
    Found<eng::ui::UiElement> stick_;  // the flight joystick's widget, on tilt_'s object
};

}  // namespace app
