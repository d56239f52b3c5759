/*
 * Plays the game through simulated fingers and measures what happens, for a JSON summary.
 * beforeFrame() drives it once per frame: startPath() gets through consent, menus and loading
 * until a HUD exists, watchRun() notes events and scene changes, and the current phase then does
 * one step, from the first tap through walking, boarding and flying to the result panel. The
 * strategies share those phases and part ways in fly(), watchRun() and afterResult(). Many waits
 * are counted in frames, and optional time stamps keep the first sighting of an event until
 * startNextRun() clears those that belong to a single run.
 */
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/StartSceneBuilder.h"
#include "flight/ThrottleControl.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/Text.h"
#include "app/AdOverlay.h"
#include "app/CommandLine.h"
#include "app/SceneSearch.h"
#include "app/MenuNavigator.h"
#include "meta/CarPrefs.h"
#include "meta/LevelPrefs.h"
#include "meta/LevelSelection.h"
#include "app/RunResult.h"
#include "meta/GameCurrency.h"
#include "shared/SceneLoader.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/HandleTiltMovement.h"
#include "flight/TouchDragInput.h"
#include "play/DreloThirdPersonController.h"
#include "shared/GameLevel.h"
#include "play/GameManager.h"
#include "play/GameInitializer.h"
#include "play/HUDHandle.h"

namespace app {

namespace {

// Separate finger ids let a tap, the steering stick and the throttle lever be down at the same
// time. closeFullScreenAd() uses the tap finger's id directly.
constexpr int kTapFinger = 1;
constexpr int kLeftThumb = 2;
constexpr int kRightThumb = 3;
constexpr int kThrottleFinger = 4;
constexpr float kTakeOffAltitude = 12.0f;
constexpr float kSafeAltitude = 25.0f;
constexpr float kTurnRoom = 300.0f;              // about the plane's turning circle at speed
constexpr float kOffAxis = 35.0f * eng::kDeg2Rad;
constexpr float kOffNose = 60.0f * eng::kDeg2Rad;
constexpr float kLookAheadSeconds = 1.5f;
constexpr float kEscapeClimb = 40.0f * eng::kDeg2Rad;
// Turns the reaction time into a number of frames: 0.2 seconds become 12 frames of delay.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kMenuSceneName = "2 - Main Menu";

bool active(const eng::Handle<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

eng::ui::UiElement* elementOn(eng::SceneObject* o) { return o ? o->getComponent<eng::ui::UiElement>() : nullptr; }

// Dereferenced unchecked, so the engine must already have its input system when the bot is
// constructed.
eng::InputSystem& inputOf(eng::Engine& engine) { return *engine.system<eng::InputSystem>(); }

}  // namespace

template <class T>
T* AutoplayBot::findInScene(Found<T>& cache) const {
    const eng::Scene* scene = engine_.scenes().activeScene();
    // A hit needs both a live handle and the scene it was found in, so a scene change forces a new
    // search. A failed search is not remembered and runs again on the next call.
    if (T* t = cache.handle.get(); t && cache.where == scene) return t;
    T* t = searchScene<T>(engine_);
    cache.handle = t;
    cache.where = scene;
    return t;
}

template <class T>
T* AutoplayBot::findOn(Found<T>& cache, const eng::SceneObject& object) {
    // The object's address serves only as an identity: when a new run brings another plane, the
    // key differs and the component is looked up afresh.
    if (T* t = cache.handle.get(); t && cache.where == &object) return t;
    T* t = object.getComponent<T>();
    cache.handle = t;
    cache.where = &object;
    return t;
}

// Notes the scene a load was asked for when the engine refuses it (a name
// missing from the build list), so a press that leads nowhere still shows
// what it asked for.
class AutoplayBot::RequestWatch : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::string refused() {
        // base_sink holds this same mutex while it calls sink_it_, so the name can't be read while
        // a log call on another thread is writing it.
        std::lock_guard<std::mutex> lock(mutex_);
        return refused_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view text(msg.payload.data(), msg.payload.size());
        // Has to match the wording of the engine's log message. From a payload containing "no
        // scene named 'Shop'" the name Shop is kept, and a later refusal replaces it.
        constexpr std::string_view lead = "no scene named '";
        const auto at = text.find(lead);
        if (at == std::string_view::npos) return;
        const auto from = at + lead.size();
        const auto end = text.find('\'', from);
        if (end != std::string_view::npos) refused_ = std::string(text.substr(from, end - from));
    }
    void flush_() override {}

private:
    std::string refused_;
};

AutoplayBot::AutoplayBot(eng::Engine& engine, Strategy strategy, BotSkill skill, unsigned seed)
    : engine_(engine),
      strategy_(strategy),
      skill_(std::move(skill)),
      random_(seed * 2654435761u + 0x5eedu),
      traceEvery_(std::getenv("SKYRACE_BOT_TRACE") ? 10 : 120),
      tapFinger_(inputOf(engine), kTapFinger),
      leftThumb_(inputOf(engine), kLeftThumb),
      rightThumb_(inputOf(engine), kRightThumb),
      throttleFinger_(inputOf(engine), kThrottleFinger) {
    // Sized once: the flight loop allocates nothing per frame.
    const auto delayFrames = static_cast<std::size_t>(std::lround(skill_.reactionSeconds / kFrameSeconds));
    // A ring of past stick positions, one per frame of delay, filled with a centred stick. A
    // single slot means no delay, see skilled().
    stickHistory_.assign(std::max<std::size_t>(1, delayFrames), eng::Vec2(0.0f));
    // These three have no steps of their own after the result, so they count as done from the
    // start. That doesn't stop them from playing: beforeFrame() returns early on done_ only when
    // there is a menu navigator.
    done_ = strategy == Strategy::Race || strategy == Strategy::WaitForAi || strategy == Strategy::Crash;
    if (strategy == Strategy::Campaign || strategy == Strategy::Garage) {
        done_ = false;
        menus_ = std::make_unique<MenuNavigator>(engine, tapFinger_);
    }
    if (strategy == Strategy::Menu) {
        requests_ = std::make_shared<RequestWatch>();
        // The logger shares ownership of the watch, so the destructor has to take it out of the
        // sinks again or it would go on collecting after the bot is gone.
        eng::Log::errorLogger().sinks().push_back(requests_);
    }
}

AutoplayBot::~AutoplayBot() {
    if (!requests_) return;
    auto& sinks = eng::Log::errorLogger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), requests_), sinks.end());
}

const std::vector<std::string>& AutoplayBot::strategyNames() { return autoplayStrategyNames(); }

AutoplayBot::Strategy AutoplayBot::strategyNamed(const std::string& name) {
    // Must stay in the order of strategyNames(), since the index of a name picks the entry.
    // runSummary() indexes the names by the enum's value, so the enum has to keep that order too.
    // An unknown name falls back to Race.
    const Strategy all[] = {Strategy::Race,  Strategy::WaitForAi,   Strategy::Crash, Strategy::Boundary,
                            Strategy::Retry, Strategy::DoubleCoins, Strategy::Menu,  Strategy::Campaign,
                            Strategy::Garage};
    const auto& names = strategyNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return all[i];
    return Strategy::Race;
}

const char* AutoplayBot::phaseName(Phase phase) {
    switch (phase) {
        case Phase::Consent: return "consent";
        case Phase::Menu: return "menu";
        case Phase::Loading: return "loading";
        case Phase::WaitForTap: return "wait-for-tap";
        case Phase::Look: return "look";
        case Phase::Walk: return "walk";
        case Phase::Board: return "board";
        case Phase::Tutorial: return "tutorial";
        case Phase::Fly: return "fly";
        case Phase::Finished: return "finished";
    }
    return "?";
}

void AutoplayBot::enter(Phase phase) {
    phase_ = phase;
    // The count restarts even when the phase stays the same, which is why callers that may repeat
    // themselves compare phase_ first.
    framesInPhase_ = 0;
}

void AutoplayBot::beforeFrame() {
    tapFinger_.beginFrame();
    ++framesInPhase_;
    if (menus_) {
        if (done_) return;
        closeFullScreenAd();
    }
    if (startPath()) {
        // A run's own reload behind the loading panel is still part of the run.
        if (phase_ == Phase::Loading && runScene_) watchRun();
        return;
    }
    watchRun();
    // A result can come up in any phase, for instance by a crash in mid-flight, so the fingers are
    // let go here and not in the single phases.
    if (phase_ != Phase::Finished && resultShown()) {
        leftThumb_.release();
        rightThumb_.release();
        throttleFinger_.release();
        enter(Phase::Finished);
    }
    switch (phase_) {
        case Phase::Consent:
        case Phase::Menu:
        // The HUD exists by now, so the way here is over, and the fallthrough lets waitForTap()
        // run in the same frame.
        case Phase::Loading: enter(Phase::WaitForTap); [[fallthrough]];
        case Phase::WaitForTap: waitForTap(); break;
        case Phase::Look: look(); break;
        case Phase::Walk: walk(); break;
        case Phase::Board: board(); break;
        case Phase::Tutorial: tutorialPages(); break;
        case Phase::Fly: fly(); break;
        case Phase::Finished: afterResult(); break;
    }
}

// True means that an active button of that name was there, whether or not the tap went through.
// tapNamed() reports the tap itself.
bool AutoplayBot::tapButtonNamed(const char* name) {
    eng::Scene* scene = engine_.scenes().activeScene();
    eng::SceneObject* o = scene ? scene->find(name) : nullptr;
    auto* button = o && o->activeInHierarchy() ? o->getComponent<eng::ui::Button>() : nullptr;
    if (!button) return false;
    tapFinger_.tap(*button);
    return true;
}

bool AutoplayBot::tapCurrentLevel() {
    eng::Scene* scene = engine_.scenes().activeScene();
    // Levels are looked up by number from 0 until a name is missing, so a gap in the numbering
    // would end the search. The one with an active marker is the level to play.
    for (int i = 0; scene; ++i) {
        eng::SceneObject* level = scene->find(content::levelName(i));
        if (!level) return false;
        eng::SceneObject* marker = level->findChild(content::kLevelCurrentMarkerName);
        if (marker && marker->activeInHierarchy()) return tapButtonNamed(content::levelButtonName(i).c_str());
    }
    return false;
}

bool AutoplayBot::startPath() {
    // Returning true means the run hasn't begun and the phases are skipped. Once finished the
    // answer stays false, so afterResult() keeps running even while something loads.
    if (phase_ == Phase::Finished) return false;
    const play::SceneLoader* loader = play::SceneLoader::instance.get();
    if (loader && loader->isLoading()) {
        // The loading panel covers the screen: nothing to press until it goes.
        if (phase_ != Phase::Loading) enter(Phase::Loading);
        return true;
    }
    if (play::HUDHandle::instance.get()) return false;
    if (tapButtonNamed(content::kAcceptButtonName)) {
        if (phase_ != Phase::Consent) enter(Phase::Consent);
    } else if (menus_) {
        // A menu without level selection (the bare one) has only PLAY.
        const bool garage = strategy_ == Strategy::Garage;
        // The navigator goes first, and the plain play button is tried only when it reports no
        // menu. Garage leaves that button alone, as it would start a run before the purchase steps
        // are through.
        const bool inMenu = menus_->step(campaignLevel_, garage) || (!garage && tapButtonNamed(content::kMenuPlayButtonName));
        if (inMenu && phase_ != Phase::Menu) enter(Phase::Menu);
        if (auto line = menus_->takeEvent()) emit(*line);
        // Any reason the navigator gives for being stuck ends the whole strategy and ends up in
        // the summary.
        if (!menus_->blocked().empty()) {
            campaignStop_ = menus_->blocked();
            done_ = true;
        }
    } else if (menuTapPause_) {
        // A tap's release is seen the frame after it: tapping again at once
        // would land on whatever the first tap uncovered.
        menuTapPause_ = false;
    } else if (tapButtonNamed(content::kDailyRewardCloseButtonName) || tapCurrentLevel() ||
               tapButtonNamed(content::kMenuPlayButtonName)) {
        // Past the daily reward (closed unclaimed), PLAY, then the current level.
        menuTapPause_ = true;
        if (phase_ != Phase::Menu) enter(Phase::Menu);
    }
    return true;
}

void AutoplayBot::waitForTap() {
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    eng::ui::Button* tap = hud ? hud->TapToContinue.get() : nullptr;
    if (!tap || !tap->object().activeInHierarchy()) {
        // The button being gone is not enough: walking needs a player, so the phase changes only
        // once one exists.
        if (hud && play::GameManager::instance && play::GameManager::instance->CurrentPlayer) enter(Phase::Look);
        return;
    }
    if (!waitedToStart()) return;
    // Set by each tap that goes through, so if the button stays up and is tapped again, the finish
    // time counts from the last tap.
    if (tapFinger_.tap(*tap)) tapTime_ = engine_.time().time();
}

void AutoplayBot::look() {
    // The tutorial waits for the player to look around by dragging; without
    // the tutorial one short look does no harm.
    play::GameManager* gm = play::GameManager::instance.get();
    const bool tutorial = gm && gm->TutorialObject && gm->TutorialObject->activeSelf();
    // With the tutorial up, 60 frames of dragging are made; without it the first call goes
    // straight on to Walk.
    const int wanted = tutorial ? 60 : 0;
    eng::ui::UiElement* area = nullptr;
    if (auto* drag = searchScene<flight::TouchDragInput>(engine_)) area = elementOn(&drag->object());
    if (lookDrags_ >= wanted || !area) {
        rightThumb_.release();
        enter(Phase::Walk);
        return;
    }
    // Small sideways strokes: each frame of movement is one drag event.
    const float sweep = (lookDrags_ % 20 < 10) ? 0.3f : -0.3f;
    rightThumb_.hold(*area, {sweep * static_cast<float>(lookDrags_ % 10) / 10.0f, 0.0f});
    ++lookDrags_;
}

void AutoplayBot::walk() {
    play::GameManager* gm = play::GameManager::instance.get();
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    if (!gm || !hud) return;
    if (active(hud->EnterPlaneButton)) {
        leftThumb_.release();
        enter(Phase::Board);
        return;
    }
    if (!hudShown(*hud)) {
        leftThumb_.release();  // a press on a hidden HUD reaches no widget
        return;
    }
    play::DreloThirdPersonController* pilot = gm->CurrentPlayer.get();
    eng::SceneObject* plane = gm->PlaneObject.get();
    eng::ui::UiElement* stick = elementOn(hud->StickObject.get());
    if (!pilot || !plane || !stick || !hud->StickObject->activeInHierarchy()) return;

    // The stick works relative to the camera, so the camera's yaw is taken off the heading to the
    // plane. With the plane due east (90 degrees) and a camera yaw of 90 the stick goes straight
    // up; with a yaw of 0 it goes fully right, both scaled by the walking speed.
    const eng::Vec3 to = plane->placement().position() - pilot->placement().position();
    const float worldHeading = std::atan2(to.x, to.z) * eng::kRad2Deg;
    eng::Camera* cam = eng::Camera::main(engine_);
    const float camHeading = cam ? cam->placement().eulerAngles().y : 0.0f;
    const float a = (worldHeading - camHeading) * eng::kDeg2Rad;
    leftThumb_.hold(*stick, eng::Vec2(std::sin(a), std::cos(a)) * skill_.walkSpeed);
}

void AutoplayBot::board() {
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    if (!hud) return;
    if (active(hud->EnterPlaneButton)) {
        // The wait starts when the button is first seen. The phase lasts until the button
        // disappears, so a tap without effect is followed by another wait and another tap.
        if (!waitedToStart()) return;
        if (auto* button = elementOn(hud->EnterPlaneButton.get()))
            if (tapFinger_.tap(*button)) boardTime_ = engine_.time().time();
        return;
    }
    enter(Phase::Tutorial);
}

void AutoplayBot::tutorialPages() {
    // After boarding the overlay waits for its next button (twice) in flight.
    play::GameManager* gm = play::GameManager::instance.get();
    const bool tutorial = gm && gm->TutorialObject && gm->TutorialObject->activeSelf();
    const bool flying = gm && gm->PlaneObject && gm->PlaneObject->getComponent<flight::AeroplaneUserControl4Axis>() &&
                        gm->PlaneObject->getComponent<flight::AeroplaneUserControl4Axis>()->CanControl;
    if (!flying) return;
    if (!tutorial) {
        enter(Phase::Fly);
        return;
    }
    // One button at most is pressed every 20 frames, the first that accepts the tap.
    if (framesInPhase_ % 20 != 0) return;  // a player reads the page first
    for (eng::ui::Button* b : gm->TutorialObject->getComponentsInChildren<eng::ui::Button>())
        if (tapFinger_.tap(*b)) break;
}

eng::SceneObject* AutoplayBot::nextTarget() const {
    play::GameManager* gm = play::GameManager::instance.get();
    const play::GameLevel* level = gm ? gm->CurrentGameLevel.get() : nullptr;
    if (!level) return nullptr;
    // A check point counts as passed once its own object is inactive, so the first active one in
    // the list's order is next. With none left, the finish is the target.
    for (const auto& point : level->CheckPoints)
        if (point && point->activeSelf()) return point.get();
    return engine_.scenes().findWithTag("Finish Point");
}

void AutoplayBot::fly() {
    play::GameManager* gm = play::GameManager::instance.get();
    eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    if (!plane || !plane->activeInHierarchy()) return;
    // Retry fails on purpose in its first run only; from the second on it flies the course like a
    // race.
    const bool outOfCourse = strategy_ == Strategy::Crash || strategy_ == Strategy::Boundary || (strategy_ == Strategy::Retry && runs_ == 1);
    if (outOfCourse) {
        flyOut(*plane);
        return;
    }
    // Lever closed and stick free until an AI has won; after that the same code flies the course
    // normally.
    if (strategy_ == Strategy::WaitForAi && !gm->AiWon) {
        setThrottle(-1.0f);
        rightThumb_.release();
        if (framesInPhase_ % 300 == 0) traceAi(*gm);
        return;
    }
    holdThrottleAt(*plane, skill_.throttle);
    eng::SceneObject* target = nextTarget();
    if (target) steerTowards(*plane, target->placement().position());
    if (framesInPhase_ % traceEvery_ == 0) trace(*plane, target);
}

void AutoplayBot::traceAi(const play::GameManager& gm) const {
    for (const auto& ai : gm.AiPlanesList) {
        const eng::SceneObject* o = ai.get();
        const auto* steer = o ? o->getComponent<flight::AeroplaneAiControl>() : nullptr;
        const auto* model = o ? o->getComponent<flight::AeroplaneController>() : nullptr;
        if (!steer || !model) continue;
        const eng::Vec3 p = o->placement().position();
        eng::Log::debug("AUTOPLAY: AI '{}' at ({:.0f}, {:.0f}, {:.0f}) altitude {:.1f} speed {:.1f} power {:.0f}, "
                        "aiming at check point {}",
                        o->name(), p.x, p.y, p.z, model->Altitude(), model->ForwardSpeed(), model->m_MaxEnginePower,
                        steer->CheckPointNumber);
    }
}

void AutoplayBot::trace(const eng::SceneObject& plane, const eng::SceneObject* target) const {
    const auto* model = findOn(model_, plane);
    const eng::Vec3 p = plane.placement().position();
    const eng::Vec3 t = target ? target->placement().position() : eng::Vec3(0.0f);
    const auto* tilt = findInScene(tilt_);
    // The pair (9, 9) in the trace marks that no tilt control or input was found, as distinct from
    // a centred stick.
    const eng::Vec2 stick = tilt && tilt->inputs ? tilt->inputs->direction() : eng::Vec2(9.0f);
    eng::Log::debug("AUTOPLAY: stick ({:.2f}, {:.2f}) pitch input {:.2f}", stick.x, stick.y, model ? model->PitchInput() : 0.0f);
    eng::Log::debug("AUTOPLAY: at ({:.0f}, {:.0f}, {:.0f}) altitude {:.1f} speed {:.1f} throttle {:.2f} roll {:.2f} "
                    "pitch {:.2f}; aiming at '{}' ({:.0f}, {:.0f}, {:.0f})",
                    p.x, p.y, p.z, model ? model->Altitude() : 0.0f, model ? model->ForwardSpeed() : 0.0f,
                    model ? model->Throttle() : 0.0f, model ? model->RollAngle() : 0.0f,
                    model ? model->PitchAngle() : 0.0f, target ? target->name() : "nothing", t.x, t.y, t.z);
}

void AutoplayBot::steerTowards(const eng::SceneObject& plane, eng::Vec3 target) {
    const auto* model = findOn(model_, plane);
    const auto* control = findOn(control_, plane);
    auto* tilt = findInScene(tilt_);
    eng::ui::UiElement* stick = tilt ? findOn(stick_, tilt->object()) : nullptr;
    if (!model || !control || !stick || !tilt->object().activeInHierarchy()) return;

    // The stick asks for an attitude (full deflection: maxRollAngle of bank,
    // maxPitchAngle of pitch), so the bot asks for the pitch that puts the
    // nose on the target and a bank toward it; wings level until airborne.
    const eng::Vec3 local = plane.placement().inverseTransformPoint(target);
    // Zero is dead ahead and positive is to the right: a target 100 right and 100 ahead is at 45
    // degrees.
    const float yawAngle = std::atan2(local.x, local.z);
    const float maxClimb = skill_.maxClimbDegrees * eng::kDeg2Rad;
    const float maxBank = skill_.maxBankDegrees * eng::kDeg2Rad;
    // Ahead, the nose is put on the target; well off the nose (a turn back)
    // the climb is taken in the world's frame, since the banked plane's own
    // frame reads a target behind as far below and dives into the turn.
    float pitch = 0.0f;
    if (std::fabs(yawAngle) < kOffNose) {
        // Negative pitch is nose up. For a level plane and a target 100 ahead and 20 above this
        // gives 0 - 0.197, a climb of about 11 degrees; the plane's present pitch is added because
        // the target is measured in its own tilted frame.
        pitch = model->PitchAngle() - std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
    } else {
        const eng::Vec3 to = target - plane.placement().position();
        pitch = -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z));
    }
    pitch = std::clamp(pitch, -maxClimb, maxClimb);
    float roll = std::clamp(yawAngle, -maxBank, maxBank);
    // A target too close to turn onto: fly on, wings level, and come back round from further out.
    const float distance = glm::length(target - plane.placement().position());
    // Starts within 300 units when the target is more than 35 degrees off, and then holds until
    // the plane is 600 units away. The wider exit distance keeps the bot from switching back and
    // forth at the edge. flyOut() uses the same flag to mean diving.
    if (extending_ || (distance < kTurnRoom && std::fabs(yawAngle) > kOffAxis)) {
        extending_ = distance < 2.0f * kTurnRoom;
        if (extending_) {
            roll = 0.0f;
            pitch = 0.0f;
        }
    }
    // Below take-off height the stick is set without it, so no ray is cast there.
    const bool takingOff = model->Altitude() < kTakeOffAltitude;
    if (!takingOff && terrainAhead(plane)) {
        // A hillside or a mesa in the way: pull up over it, wings near level.
        pitch = -kEscapeClimb;
        roll = 0.0f;
    }
    // Up is negative, so min() asks for at least 0.15 radians of climb and leaves a steeper one
    // alone.
    if (model->Altitude() < kSafeAltitude) pitch = std::min(pitch, -0.15f);  // never fly into the ground
    // Comes last because it replaces whatever was worked out above. It depends on height alone, so
    // a low pass later in the flight is handled like a take-off too.
    if (takingOff) {
        roll = 0.0f;
        pitch = model->ForwardSpeed() > 20.0f ? -0.2f : 0.0f;  // rotate once there is flying speed
    }
    // Turns angles into stick travel: with a maximum roll of 45 degrees, a wanted bank of 22.5
    // degrees is half deflection. Larger demands are cut to full deflection in the next step.
    const eng::Vec2 deflection{roll / (control->maxRollAngle * eng::kDeg2Rad),
                               pitch / (control->maxPitchAngle * eng::kDeg2Rad)};
    const eng::Vec2 wanted{std::clamp(deflection.x, -1.0f, 1.0f), std::clamp(deflection.y, -1.0f, 1.0f)};
    rightThumb_.hold(*stick, skilled(wanted));
}

bool AutoplayBot::terrainAhead(const eng::SceneObject& plane) const {
    // What a pilot sees through the windscreen: fixed ground on the flight
    // path within the next seconds (triggers, such as the rings, aside).
    const auto* body = plane.getComponent<eng::RigidBody>();
    const eng::PhysicsWorld* world = body ? body->world() : nullptr;
    if (!world) return false;
    const eng::Vec3 velocity = body->velocity();
    const float speed = glm::length(velocity);
    // Also keeps the division below away from a zero speed.
    if (speed < 20.0f) return false;
    const eng::Vec3 direction = velocity / speed;
    eng::RayHit hit;
    // The ray starts 4 units ahead of the plane's position and grows with speed, 90 units at a
    // speed of 60. A hit on something with a rigid body doesn't count as terrain.
    return world->raycast(plane.placement().position() + direction * 4.0f, direction, speed * kLookAheadSeconds, hit,
                          eng::kDefaultRaycastLayers, eng::TriggerQuery::Ignore) &&
           !hit.rigidBody;
}

eng::Vec2 AutoplayBot::skilled(eng::Vec2 wanted) {
    const double now = engine_.time().time();
    // A new decision is made on the first call, when the interval has passed, or when the clock
    // has gone back. In between the old one is held, so slow deciders steer in steps.
    if (skill_.decideEverySeconds <= 0.0f || decidedAt_ < 0.0 || now - decidedAt_ >= skill_.decideEverySeconds ||
        now < decidedAt_) {
        eng::Vec2 v = wanted * skill_.steeringGain;
        if (skill_.aimJitter > 0.0f) {
            std::uniform_real_distribution<float> error(-skill_.aimJitter, skill_.aimJitter);
            v += eng::Vec2(error(random_), error(random_));
        }
        // Rounding comes after the jitter, so a small error either vanishes or moves the stick by
        // a whole step. With steps of 0.25, 0.6 becomes 0.5.
        if (skill_.steeringStep > 0.0f) v = glm::round(v / skill_.steeringStep) * skill_.steeringStep;
        decided_ = glm::clamp(v, eng::Vec2(-1.0f), eng::Vec2(1.0f));
        decidedAt_ = now;
    }
    if (stickHistory_.size() <= 1) return decided_;
    // The slot is read before it is overwritten, so a decision comes out as many calls later as
    // the ring has slots. The delay is right only with one call per frame.
    const eng::Vec2 late = stickHistory_[stickAt_];
    stickHistory_[stickAt_] = decided_;
    stickAt_ = (stickAt_ + 1) % stickHistory_.size();
    return late;
}

bool AutoplayBot::waitedToStart() {
    const double now = engine_.time().realtimeSinceStartup();
    // A negative deadline means no wait is running. The first call draws one, later calls answer
    // false until it passes, and then it is cleared so the next button gets a wait of its own.
    // With no delay and no jitter the first call already succeeds.
    if (startWaitUntil_ < 0.0) {
        // The upper bound is held at zero or more, because the distribution requires its limits to
        // be in order.
        std::uniform_real_distribution<float> jitter(0.0f, std::max(0.0f, skill_.startDelayJitterSeconds));
        startWaitUntil_ = now + skill_.startDelaySeconds + (skill_.startDelayJitterSeconds > 0.0f ? jitter(random_) : 0.0f);
    }
    if (now < startWaitUntil_) return false;
    startWaitUntil_ = -1.0;
    return true;
}

void AutoplayBot::setThrottle(float value) {
    // The throttle lever: held above its middle it opens the throttle, below it closes it.
    auto* lever = findInScene(lever_);
    if (!lever || !lever->object().activeInHierarchy()) return;
    // Full throttle puts the finger at 95% of the lever's half height, just inside its edge.
    throttleFinger_.hold(*lever, {0.0f, value * 0.95f});
}

void AutoplayBot::holdThrottleAt(const eng::SceneObject& plane, float target) {
    // The lever moves the throttle while held off its middle; a part throttle
    // is reached by holding it open, then letting it sit in the detent.
    const auto* model = findOn(model_, plane);
    if (target >= 0.999f || !model) {
        setThrottle(1.0f);
        return;
    }
    const float now = model->Throttle();
    // For a target of 0.6 the lever is held open below 0.58, closed above 0.62 and left in the
    // middle between them. Without that band it would swing back and forth round the target.
    setThrottle(now < target - 0.02f ? 1.0f : (now > target + 0.02f ? -1.0f : 0.0f));
}

bool AutoplayBot::hudShown(const play::HUDHandle& hud) {
    // A camera sequence switches the HUD's canvas off while it runs.
    const eng::ui::Canvas* canvas = hud.getComponent<eng::ui::Canvas>();
    // A HUD without a canvas of its own counts as shown.
    return !canvas || canvas->isLive();
}

bool AutoplayBot::resultShown() const {
    const play::HUDHandle* hud = play::HUDHandle::instance.get();
    return hud && (active(hud->VictoryPanel) || active(hud->WonPanel) || active(hud->FailedPanel));
}

// ---- the strategies that leave a run ----

void AutoplayBot::flyOut(const eng::SceneObject& plane) {
    setThrottle(1.0f);
    const auto* model = findOn(model_, plane);
    auto* tilt = findInScene(tilt_);
    eng::ui::UiElement* stick = tilt ? findOn(stick_, tilt->object()) : nullptr;
    if (!model || !stick || !tilt->object().activeInHierarchy()) return;
    const eng::Vec3 p = plane.placement().position();
    if (framesInPhase_ % 60 == 0)
        eng::Log::debug("AUTOPLAY: out of the course at ({:.0f}, {:.0f}, {:.0f}) altitude {:.1f} speed {:.1f} pitch {:.2f}{}", p.x, p.y,
                        p.z, model->Altitude(), model->ForwardSpeed(), model->PitchAngle(), extending_ ? ", diving" : "");
    if (strategy_ == Strategy::Boundary) {
        // Straight at the west wall, well above the hills.
        steerTowards(plane, {-5000.0f, p.y < 120.0f ? 160.0f : p.y, p.z});
        return;
    }
    // Climb clear of the runway, then glide nose down into the ground: a
    // shallow dive, since a near-vertical one passes through the height field.
    if (model->Altitude() < 40.0f && !extending_) {
        // The aim point lies 500 ahead and 120 above, a climb of about 13 degrees from where the
        // nose points, recomputed each frame so the plane never reaches it.
        steerTowards(plane, p + plane.placement().forward() * 500.0f + eng::Vec3(0.0f, 120.0f, 0.0f));
        return;
    }
    // Latched, because the plane soon drops below 40 again and would otherwise go back to
    // climbing.
    extending_ = true;  // from here on: diving
    // Overrides the full throttle set at the top of this call.
    setThrottle(-1.0f);
    // Positive is nose down. This bypasses skilled(), so the dive is the same at each skill level.
    rightThumb_.hold(*stick, {0.0f, 0.35f});
}

void AutoplayBot::watchRun() {
    const double now = engine_.time().time();
    const eng::Scene* scene = engine_.scenes().activeScene();
    if (!runScene_) runScene_ = scene;
    // A changed scene means the level was reloaded or left. What follows depends on the strategy
    // and on whether the bot pressed a button for it; the checks further down wait for the next
    // frame.
    if (scene != runScene_) {
        runScene_ = scene;
        if (!reloadTime_) reloadTime_ = now;
        if (strategy_ == Strategy::Boundary) {
            enter(Phase::Finished);
            done_ = true;
        } else if (strategy_ == Strategy::Retry && pressed_ && runs_ == 1) {
            startNextRun();
        } else if (strategy_ == Strategy::Campaign && pressed_) {
            if (campaignWon_ >= campaignWanted()) {
                backInMenu_ = scene && scene->name() == kMenuSceneName;
                if (campaignLimit_ == 0 && campaignTotal_ == 0) campaignStop_ = "the menu showed no level selection";
                done_ = true;
                return;
            }
            // Must come after the test for the last level. startNextRun() clears pressed_ and
            // leaves the phase at WaitForTap, so the Menu phase is entered after it.
            ++campaignLevel_;
            startNextRun();
            enter(Phase::Menu);
        } else if (strategy_ == Strategy::Campaign && tapTime_) {
            startNextRun();  // the boundary sent the level back to its start: played again
        } else if (strategy_ == Strategy::Menu && pressed_) {
            requestedScene_ = scene ? scene->name() : "";
            done_ = true;
        } else if ((strategy_ == Strategy::Race || strategy_ == Strategy::WaitForAi) && tapTime_) {
            leftCourse_ = true;  // flown out of the course: the level started again
            enter(Phase::Finished);
        }
        return;
    }
    const play::SceneLoader* loader = play::SceneLoader::instance.get();
    // Requested when the loader takes it on (it starts the engine's load a little later).
    if (!reloadRequestTime_ && warningTime_ && (engine_.scenes().loading() || (loader && loader->isLoading())))
        reloadRequestTime_ = now;
    if (loader && loader->isLoading() && active(loader->LoadingPanel)) loadingPanelShown_ = true;
    play::GameManager* gm = play::GameManager::instance.get();
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    if (!gm || !hud) return;
    // A crash shows as the plane object being gone in flight while the game status is off.
    if (!crashTime_ && tapTime_ && phase_ == Phase::Fly && !gm->PlaneObject && !gm->GameStatus) crashTime_ = now;
    if (spawnedPlane_.empty() && gm->PlaneObject) spawnedPlane_ = gm->PlaneObject->name();
    // Counted from boarding, like the player's own flight time, so the two can be compared.
    if (!aiFlightTime_ && boardTime_ && gm->AiWon) aiFlightTime_ = now - *boardTime_;
    if (!finishTime_ && tapTime_ && !gm->GameStatus && gm->GameWon()) noteFinish(now);
    if (!lossTime_ && active(hud->FailedPanel)) lossTime_ = now;
    if (!warningTime_ && active(hud->BoundaryWarning)) warningTime_ = now;
    if (!offerTime_ && active(hud->NitoPanel)) {
        offerTime_ = now;
        // Kept apart because startNextRun() clears offerTime_, and the summary tells an offer in
        // the first run from a later one.
        if (runs_ == 1) offerInFirstRun_ = true;
        // The second run exists only to see the offer, so the strategy ends there without flying.
        if (strategy_ == Strategy::Retry && runs_ > 1) {
            enter(Phase::Finished);
            done_ = true;
        }
    }
}

void AutoplayBot::noteFinish(double now) {
    // The caller has checked tapTime_. With the tap at 10, boarding at 30 and the finish at 95,
    // the finish time is 85 and the flight time 65.
    finishTime_ = now - *tapTime_;
    if (boardTime_) flightTime_ = now - *boardTime_;
}

void AutoplayBot::startNextRun() {
    // Clears what belongs to one run. An event is recorded only while its time stamp is empty, so
    // a new per-run stamp left out here would keep its old value in the next run. The boundary
    // warning, the reload times and the campaign's counters are kept on purpose of the whole
    // session.
    ++runs_;
    pressed_ = false;
    framesAfterPress_ = 0;
    campaignReported_ = false;
    tapTime_.reset();
    finishTime_.reset();
    boardTime_.reset();
    flightTime_.reset();
    aiFlightTime_.reset();
    crashTime_.reset();
    lossTime_.reset();
    offerTime_.reset();
    lookDrags_ = 0;
    extending_ = false;
    leftThumb_.release();
    rightThumb_.release();
    throttleFinger_.release();
    enter(Phase::WaitForTap);
}

bool AutoplayBot::tapNamed(eng::SceneObject* panel, const std::string& button) {
    eng::SceneObject* o = panel ? panel->findChild(button) : nullptr;
    if (!o || !o->activeInHierarchy()) return false;
    eng::ui::UiElement* e = elementOn(o);
    // False when the tap didn't go through, so pressed_ stays false and the caller tries again on
    // the next frame.
    return e && tapFinger_.tap(*e);
}

void AutoplayBot::afterResult() {
    if (done_) return;
    if (pressed_) ++framesAfterPress_;
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    play::GameManager* gm = play::GameManager::instance.get();
    if (!hud || !gm) return;
    const bool settled = framesInPhase_ > 90;  // the panel has come up and been read
    switch (strategy_) {
        case Strategy::Retry:
            if (!pressed_ && settled && active(hud->FailedPanel)) pressed_ = tapNamed(hud->FailedPanel.get(), "Retry Button");
            break;
        case Strategy::DoubleCoins: {
            eng::ui::Button* twice = hud->DoubleCoin.get();
            if (!pressed_ && settled && twice && twice->object().activeInHierarchy()) {
                // Read before the tap, since the reward may change the total; the summary gives
                // both figures.
                coinsBefore_ = meta::GameCurrency::GetTotalCurrency();
                pressed_ = tapFinger_.tap(*twice);
                return;
            }
            if (!pressed_) {
                if (framesInPhase_ > 600) done_ = true;  // no offer: nothing to press
                return;
            }
            closeFullScreenAd();
            const auto* overlay = engine_.system<AdOverlay>();
            const bool adUp = overlay && overlay->fullScreenShowing();
            // Waits until no ad is up and at least 120 frames have gone by since the press, which
            // leaves the ad time to appear. The second limit, 3600 frames, keeps an ad that won't
            // close from holding the bot for good.
            if ((!adUp && framesAfterPress_ > 120) || framesAfterPress_ > 60 * 60) done_ = true;
            break;
        }
        case Strategy::Campaign: campaignResult(); break;
        case Strategy::Garage: done_ = framesInPhase_ > 90; break;
        case Strategy::Menu:
            if (!pressed_ && settled && hud->DoubleCoin) {
                eng::SceneObject* rewards = hud->DoubleCoin->object().parent();
                pressed_ = tapNamed(rewards, "Menu Button");
                return;
            }
            // The scene asked for becomes known in one of two ways: the engine refuses it and the
            // log watch has its name, or it really loads and watchRun() notes it.
            if (pressed_ && requests_ && requestedScene_.empty()) requestedScene_ = requests_->refused();
            if (pressed_ && (!requestedScene_.empty() || framesAfterPress_ > 60 * 30)) done_ = true;
            break;
        default: done_ = true; break;
    }
}

void AutoplayBot::emit(const nlohmann::json& line) const {
    if (report_) report_(line);
}

int AutoplayBot::campaignWanted() const {
    // A menu without level selection tells no level count: one level, then stop.
    return campaignLimit_ > 0 ? campaignLimit_ : std::max(1, campaignTotal_);
}

void AutoplayBot::campaignResult() {
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    if (!hud) return;
    // Reported once per level and before the Menu button is pressed, so the summary is taken while
    // the level's own scene and panels are still there.
    if (!campaignReported_ && framesInPhase_ > 90) {
        campaignReported_ = true;
        const nlohmann::json run = summary();
        const int mode = meta::LevelSelection::Mode;
        if (campaignTotal_ == 0 && menus_) campaignTotal_ = menus_->levelCount();
        emit({{"event", "level"},
              {"level", campaignLevel_ + 1},
              {"scene", run["active_scene"]},
              {"result", run["result"]},
              {"stars", run["stars"]},
              {"coins", run["coins"]},
              {"finish_time", run["finish_time"]},
              {"flight_time", run["flight_time"]},
              {"check_points_passed", run["check_points_passed"]},
              {"total_currency", meta::GameCurrency::GetTotalCurrency()},
              {"unlocked_levels", meta::LevelPrefs::GetTotalLevel(mode)}});
        // Anything but a win ends the campaign, with the level's number (counted from 1) and the
        // result as the reason.
        if (run["result"] != "win") {
            campaignStop_ = "level " + std::to_string(campaignLevel_ + 1) + " ended with " + run["result"].get<std::string>();
            done_ = true;
            return;
        }
        ++campaignWon_;
    }
    if (campaignReported_ && !pressed_ && hud->DoubleCoin) {
        // The win panel's way back to the menu, beside the double-coin offer.
        if (eng::SceneObject* panel = hud->DoubleCoin->object().parent())
            if (eng::ui::Button* menu = MenuNavigator::buttonFor(*panel, "Menu Button", "MENU")) pressed_ = tapFinger_.tap(*menu);
    }
    if (pressed_ && ++framesAfterPress_ > 60 * 60) {
        campaignStop_ = "the Menu button led nowhere within a minute";
        done_ = true;
    }
}

void AutoplayBot::closeFullScreenAd() {
    // Full-screen ads come between scenes; a player closes them once the
    // close button is there (a rewarded one once its reward is earned).
    auto* overlay = engine_.system<AdOverlay>();
    if (!overlay || !overlay->fullScreenShowing()) {
        adFrames_ = 0;
        return;
    }
    // Acts on each 30th frame with an ad up. The count goes back to zero when the ad is gone, so
    // the next one gets its 30 frames too.
    if (++adFrames_ % 30 != 0) return;
    // In a headless game this call rebuilds a stale list, so the texts and the button belong to
    // the present state.
    const auto& labels = overlay->labels();
    const bool earned = std::any_of(labels.begin(), labels.end(), [](const AdOverlay::Label& l) { return l.text == "Reward earned"; });
    // The title "Rewarded video" matches the prefix as well as the countdown line, so a rewarded
    // ad is recognised before its reward is earned.
    const bool rewarded = std::any_of(labels.begin(), labels.end(), [](const AdOverlay::Label& l) { return l.text.rfind("Reward", 0) == 0; });
    if (rewarded && !earned) return;
    if (const auto close = overlay->closeButton()) {
        const eng::Vec2 at{close->x + close->w * 0.5f, close->y + close->h * 0.5f};
        // Down and up go straight to the input system because the overlay's button is only a
        // rectangle, not a UI element the tap finger could aim at. The catcher acts on the down.
        inputOf(engine_).pointerDown(kTapFinger, at);
        inputOf(engine_).pointerUp(kTapFinger, at);
    }
}

nlohmann::json AutoplayBot::runSummary() const {
    nlohmann::json out = {{"strategy", strategyNames()[static_cast<std::size_t>(strategy_)]}, {"runs", runs_}};
    // Null in the report means that one of the two events never happened; a real delay is rounded
    // to hundredths, so 1.237 becomes 1.24.
    const auto delay = [](const std::optional<double>& from, const std::optional<double>& to) -> nlohmann::json {
        if (!from || !to) return nullptr;
        return std::round((*to - *from) * 100.0) / 100.0;
    };
    switch (strategy_) {
        case Strategy::Crash:
            out["crashed"] = crashTime_.has_value();
            out["loss_panel_after_crash"] = delay(crashTime_, lossTime_);
            break;
        case Strategy::Boundary:
            out["boundary_warning_shown"] = warningTime_.has_value();
            out["reload_requested_after_warning"] = delay(warningTime_, reloadRequestTime_);
            out["reloaded"] = reloadTime_.has_value();
            out["loading_panel_shown"] = loadingPanelShown_;
            break;
        case Strategy::Retry:
            out["nitro_offer_in_first_run"] = offerInFirstRun_;
            out["nitro_offer_shown"] = runs_ > 1 && offerTime_.has_value();
            out["nitro_offer_after_tap"] = delay(tapTime_, offerTime_);
            break;
        case Strategy::DoubleCoins: {
            const play::HUDHandle* hud = play::HUDHandle::instance.get();
            const eng::ui::Text* text = hud ? hud->WinCoinText.get() : nullptr;
            out["coins_before_double"] = coinsBefore_;
            out["coins_stored"] = meta::GameCurrency::GetTotalCurrency();
            out["win_coin_text"] = text ? text->text : "";
            break;
        }
        case Strategy::Menu:
            out["requested_scene"] = requestedScene_;
            break;
        case Strategy::Garage:
            // The navigator is used unchecked: the constructor makes one for Garage.
            out["bought_plane"] = menus_->boughtPlane() ? nlohmann::json(*menus_->boughtPlane()) : nlohmann::json();
            out["bought_plane_name"] = menus_->boughtName();
            out["coins_before_purchase"] = menus_->coinsBeforePurchase();
            out["coins_after_purchase"] = menus_->coinsAfterPurchase();
            out["selected_plane"] = meta::CarPrefs::GetSelectedCar();
            out["spawned_plane_name"] = spawnedPlane_;
            if (!campaignStop_.empty()) out["garage_stopped"] = campaignStop_;
            break;
        case Strategy::Campaign:
            out["levels_won"] = campaignWon_;
            out["back_in_menu"] = backInMenu_;
            // Needs no stop reason, at least one win, the wanted number of wins and the return to
            // the main menu; winning the last level alone is not enough.
            out["campaign_complete"] = campaignStop_.empty() && campaignWon_ > 0 && campaignWon_ >= campaignWanted() && backInMenu_;
            if (!campaignStop_.empty()) out["campaign_stopped"] = campaignStop_;
            break;
        default: break;
    }
    const eng::Scene* scene = engine_.scenes().activeScene();
    out["active_scene"] = scene ? scene->name() : "";
    return out;
}

nlohmann::json AutoplayBot::summary() const {
    // The game's own result comes first and later entries overwrite equal keys, ending with the
    // strategy's part. campaignResult() reads its figures from here by key, so renaming a key
    // affects the level events as well.
    nlohmann::json out = RunResult::of(engine_);
    // A run that left the course ends in the boundary's reload, not on a panel.
    if (leftCourse_) {
        out["result"] = "boundary";
        out["stars"] = 0;
        out["coins"] = 0;
    }
    out["phase"] = phaseName(phase_);
    out["skill"] = skill_.name;
    const auto rounded = [](const std::optional<double>& v) -> nlohmann::json {
        if (!v) return nullptr;
        return std::round(*v * 100.0) / 100.0;
    };
    out["finish_time"] = rounded(finishTime_);
    out["flight_time"] = rounded(flightTime_);
    out["ai_flight_time"] = rounded(aiFlightTime_);
    out.update(runSummary());
    return out;
}

}  // namespace app
