#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "content/MainMenuSceneBuilder.h"
#include "content/StartSceneBuilder.h"
#include "flight/ThrottleControl.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/Text.h"
#include "app/AdOverlay.h"
#include "app/CommandLine.h"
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

constexpr int kTapFinger = 1;
constexpr int kLeftThumb = 2;
constexpr int kRightThumb = 3;
constexpr int kThrottleFinger = 4;
constexpr float kTakeOffAltitude = 12.0f;
constexpr float kMaxClimb = 25.0f * eng::kDeg2Rad;
constexpr float kMaxBank = 45.0f * eng::kDeg2Rad;
constexpr float kSafeAltitude = 25.0f;
constexpr float kTurnRoom = 300.0f;              // about the plane's turning circle at speed
constexpr float kOffAxis = 35.0f * eng::kDeg2Rad;

bool active(const eng::Handle<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

template <class T>
T* searchScene(eng::Engine& engine) {
    eng::Scene* scene = engine.scenes().activeScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->roots())
        if (T* t = root->getComponentInChildren<T>()) return t;
    return nullptr;
}

eng::ui::UiElement* elementOn(eng::SceneObject* o) { return o ? o->getComponent<eng::ui::UiElement>() : nullptr; }

eng::InputSystem& inputOf(eng::Engine& engine) { return *engine.system<eng::InputSystem>(); }

}  // namespace

template <class T>
T* AutoplayBot::findInScene(Found<T>& cache) const {
    const eng::Scene* scene = engine_.scenes().activeScene();
    if (T* t = cache.handle.get(); t && cache.where == scene) return t;
    T* t = searchScene<T>(engine_);
    cache.handle = t;
    cache.where = scene;
    return t;
}

template <class T>
T* AutoplayBot::findOn(Found<T>& cache, const eng::SceneObject& object) {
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
        std::lock_guard<std::mutex> lock(mutex_);
        return refused_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view text(msg.payload.data(), msg.payload.size());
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

AutoplayBot::AutoplayBot(eng::Engine& engine, Strategy strategy)
    : engine_(engine),
      strategy_(strategy),
      tapFinger_(inputOf(engine), kTapFinger),
      leftThumb_(inputOf(engine), kLeftThumb),
      rightThumb_(inputOf(engine), kRightThumb),
      throttleFinger_(inputOf(engine), kThrottleFinger) {
    done_ = strategy == Strategy::Race || strategy == Strategy::WaitForAi || strategy == Strategy::Crash;
    if (strategy == Strategy::Menu) {
        requests_ = std::make_shared<RequestWatch>();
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
    const Strategy all[] = {Strategy::Race,     Strategy::WaitForAi,   Strategy::Crash, Strategy::Boundary,
                            Strategy::Retry,    Strategy::DoubleCoins, Strategy::Menu};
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
    framesInPhase_ = 0;
}

void AutoplayBot::beforeFrame() {
    tapFinger_.beginFrame();
    ++framesInPhase_;
    if (startPath()) return;
    watchRun();
    if (phase_ != Phase::Finished && resultShown()) {
        leftThumb_.release();
        rightThumb_.release();
        throttleFinger_.release();
        enter(Phase::Finished);
    }
    switch (phase_) {
        case Phase::Consent:
        case Phase::Menu:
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

bool AutoplayBot::tapButtonNamed(const char* name) {
    eng::Scene* scene = engine_.scenes().activeScene();
    eng::SceneObject* o = scene ? scene->find(name) : nullptr;
    auto* button = o && o->activeInHierarchy() ? o->getComponent<eng::ui::Button>() : nullptr;
    if (!button) return false;
    tapFinger_.tap(*button);
    return true;
}

bool AutoplayBot::startPath() {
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
    } else if (tapButtonNamed(content::kMenuPlayButtonName)) {
        if (phase_ != Phase::Menu) enter(Phase::Menu);
    }
    return true;
}

void AutoplayBot::waitForTap() {
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    eng::ui::Button* tap = hud ? hud->TapToContinue.get() : nullptr;
    if (!tap || !tap->object().activeInHierarchy()) {
        if (hud && play::GameManager::instance && play::GameManager::instance->CurrentPlayer) enter(Phase::Look);
        return;
    }
    if (tapFinger_.tap(*tap)) tapTime_ = engine_.time().time();
}

void AutoplayBot::look() {
    // The tutorial waits for the player to look around by dragging; without
    // the tutorial one short look does no harm.
    play::GameManager* gm = play::GameManager::instance.get();
    const bool tutorial = gm && gm->TutorialObject && gm->TutorialObject->activeSelf();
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

    const eng::Vec3 to = plane->placement().position() - pilot->placement().position();
    const float worldHeading = std::atan2(to.x, to.z) * eng::kRad2Deg;
    eng::Camera* cam = eng::Camera::main(engine_);
    const float camHeading = cam ? cam->placement().eulerAngles().y : 0.0f;
    const float a = (worldHeading - camHeading) * eng::kDeg2Rad;
    leftThumb_.hold(*stick, {std::sin(a), std::cos(a)});
}

void AutoplayBot::board() {
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    if (!hud) return;
    if (active(hud->EnterPlaneButton)) {
        if (auto* button = elementOn(hud->EnterPlaneButton.get())) tapFinger_.tap(*button);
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
    if (framesInPhase_ % 20 != 0) return;  // a player reads the page first
    for (eng::ui::Button* b : gm->TutorialObject->getComponentsInChildren<eng::ui::Button>())
        if (tapFinger_.tap(*b)) break;
}

eng::SceneObject* AutoplayBot::nextTarget() const {
    play::GameManager* gm = play::GameManager::instance.get();
    const play::GameLevel* level = gm ? gm->CurrentGameLevel.get() : nullptr;
    if (!level) return nullptr;
    for (const auto& point : level->CheckPoints)
        if (point && point->activeSelf()) return point.get();
    return engine_.scenes().findWithTag("Finish Point");
}

void AutoplayBot::fly() {
    play::GameManager* gm = play::GameManager::instance.get();
    eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    if (!plane || !plane->activeInHierarchy()) return;
    const bool outOfCourse = strategy_ == Strategy::Crash || strategy_ == Strategy::Boundary || (strategy_ == Strategy::Retry && runs_ == 1);
    if (outOfCourse) {
        flyOut(*plane);
        return;
    }
    if (strategy_ == Strategy::WaitForAi && !gm->AiWon) {
        setThrottle(-1.0f);
        rightThumb_.release();
        if (framesInPhase_ % 300 == 0) traceAi(*gm);
        return;
    }
    setThrottle(1.0f);
    eng::SceneObject* target = nextTarget();
    if (target) steerTowards(*plane, target->placement().position());
    if (framesInPhase_ % 120 == 0) trace(*plane, target);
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
    eng::ui::UiElement* stick = tilt ? elementOn(&tilt->object()) : nullptr;
    if (!model || !control || !stick || !tilt->object().activeInHierarchy()) return;

    // The stick asks for an attitude (full deflection: maxRollAngle of bank,
    // maxPitchAngle of pitch), so the bot asks for the pitch that puts the
    // nose on the target and a bank toward it; wings level until airborne.
    const eng::Vec3 local = plane.placement().inverseTransformPoint(target);
    const float yawAngle = std::atan2(local.x, local.z);
    const float pitchError = -std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z));
    float pitch = std::clamp(model->PitchAngle() + pitchError, -kMaxClimb, kMaxClimb);
    float roll = std::clamp(yawAngle, -kMaxBank, kMaxBank);
    // A target too close to turn onto: fly on, wings level, and come back round from further out.
    const float distance = glm::length(target - plane.placement().position());
    if (extending_ || (distance < kTurnRoom && std::fabs(yawAngle) > kOffAxis)) {
        extending_ = distance < 2.0f * kTurnRoom;
        if (extending_) {
            roll = 0.0f;
            pitch = 0.0f;
        }
    }
    if (model->Altitude() < kSafeAltitude) pitch = std::min(pitch, -0.15f);  // never fly into the ground
    if (model->Altitude() < kTakeOffAltitude) {
        roll = 0.0f;
        pitch = model->ForwardSpeed() > 20.0f ? -0.2f : 0.0f;  // rotate once there is flying speed
    }
    const eng::Vec2 deflection{roll / (control->maxRollAngle * eng::kDeg2Rad),
                               pitch / (control->maxPitchAngle * eng::kDeg2Rad)};
    rightThumb_.hold(*stick, {std::clamp(deflection.x, -1.0f, 1.0f), std::clamp(deflection.y, -1.0f, 1.0f)});
}

void AutoplayBot::setThrottle(float value) {
    // The throttle lever: held above its middle it opens the throttle, below it closes it.
    auto* lever = findInScene(lever_);
    if (!lever || !lever->object().activeInHierarchy()) return;
    throttleFinger_.hold(*lever, {0.0f, value * 0.95f});
}

bool AutoplayBot::hudShown(const play::HUDHandle& hud) {
    // A camera sequence switches the HUD's canvas off while it runs.
    const eng::ui::Canvas* canvas = hud.getComponent<eng::ui::Canvas>();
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
    eng::ui::UiElement* stick = tilt ? elementOn(&tilt->object()) : nullptr;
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
        steerTowards(plane, p + plane.placement().forward() * 500.0f + eng::Vec3(0.0f, 120.0f, 0.0f));
        return;
    }
    extending_ = true;  // from here on: diving
    setThrottle(-1.0f);
    rightThumb_.hold(*stick, {0.0f, 0.35f});
}

void AutoplayBot::watchRun() {
    const double now = engine_.time().time();
    const eng::Scene* scene = engine_.scenes().activeScene();
    if (!runScene_) runScene_ = scene;
    if (scene != runScene_) {
        runScene_ = scene;
        if (!reloadTime_) reloadTime_ = now;
        if (strategy_ == Strategy::Boundary) {
            enter(Phase::Finished);
            done_ = true;
        } else if (strategy_ == Strategy::Retry && pressed_ && runs_ == 1) {
            startNextRun();
        } else if (strategy_ == Strategy::Menu && pressed_) {
            requestedScene_ = scene ? scene->name() : "";
            done_ = true;
        }
        return;
    }
    if (!reloadRequestTime_ && warningTime_ && engine_.scenes().loading()) reloadRequestTime_ = now;
    if (const play::SceneLoader* loader = play::SceneLoader::instance.get())
        if (loader->isLoading() && active(loader->LoadingPanel)) loadingPanelShown_ = true;
    play::GameManager* gm = play::GameManager::instance.get();
    play::HUDHandle* hud = play::HUDHandle::instance.get();
    if (!gm || !hud) return;
    if (!crashTime_ && tapTime_ && phase_ == Phase::Fly && !gm->PlaneObject && !gm->GameStatus) crashTime_ = now;
    if (!lossTime_ && active(hud->FailedPanel)) lossTime_ = now;
    if (!warningTime_ && active(hud->BoundaryWarning)) warningTime_ = now;
    if (!offerTime_ && active(hud->NitoPanel)) {
        offerTime_ = now;
        if (runs_ == 1) offerInFirstRun_ = true;
        if (strategy_ == Strategy::Retry && runs_ > 1) {
            enter(Phase::Finished);
            done_ = true;
        }
    }
}

void AutoplayBot::startNextRun() {
    ++runs_;
    pressed_ = false;
    tapTime_.reset();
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
    return e && tapFinger_.tap(*e);
}

void AutoplayBot::closeRewardedAd() {
    // A player who wants the reward watches until it is earned, then closes.
    auto* overlay = engine_.system<AdOverlay>();
    if (!overlay || !overlay->fullScreenShowing() || framesAfterPress_ % 30 != 0) return;
    const auto& labels = overlay->labels();
    const bool earned = std::any_of(labels.begin(), labels.end(), [](const AdOverlay::Label& l) { return l.text == "Reward earned"; });
    const bool rewarded = std::any_of(labels.begin(), labels.end(), [](const AdOverlay::Label& l) { return l.text.rfind("Reward", 0) == 0; });
    if (rewarded && !earned) return;
    if (const auto close = overlay->closeButton()) {
        const eng::Vec2 at{close->x + close->w * 0.5f, close->y + close->h * 0.5f};
        inputOf(engine_).pointerDown(kTapFinger, at);
        inputOf(engine_).pointerUp(kTapFinger, at);
    }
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
                coinsBefore_ = meta::GameCurrency::GetTotalCurrency();
                pressed_ = tapFinger_.tap(*twice);
                return;
            }
            if (!pressed_) {
                if (framesInPhase_ > 600) done_ = true;  // no offer: nothing to press
                return;
            }
            closeRewardedAd();
            const auto* overlay = engine_.system<AdOverlay>();
            const bool adUp = overlay && overlay->fullScreenShowing();
            if ((!adUp && framesAfterPress_ > 120) || framesAfterPress_ > 60 * 60) done_ = true;
            break;
        }
        case Strategy::Menu:
            if (!pressed_ && settled && hud->DoubleCoin) {
                eng::SceneObject* rewards = hud->DoubleCoin->object().parent();
                pressed_ = tapNamed(rewards, "Menu Button");
                return;
            }
            if (pressed_ && requests_ && requestedScene_.empty()) requestedScene_ = requests_->refused();
            if (pressed_ && (!requestedScene_.empty() || framesAfterPress_ > 60 * 30)) done_ = true;
            break;
        default: done_ = true; break;
    }
}

nlohmann::json AutoplayBot::runSummary() const {
    nlohmann::json out = {{"strategy", strategyNames()[static_cast<std::size_t>(strategy_)]}, {"runs", runs_}};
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
        default: break;
    }
    const eng::Scene* scene = engine_.scenes().activeScene();
    out["active_scene"] = scene ? scene->name() : "";
    return out;
}

nlohmann::json AutoplayBot::summary() const {
    nlohmann::json out = RunResult::of(engine_);
    out["phase"] = phaseName(phase_);
    out.update(runSummary());
    return out;
}

}  // namespace app
