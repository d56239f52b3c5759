/*
 * Runs the game one step at a time: frame() reads the clock, advances the scaled and real times,
 * then drives the ticks, the scheduler, the systems and finally destruction. Components join the
 * live and tick lists when they come to life; one that leaves becomes a null hole, so indices stay
 * valid while a list is walked, and compactLive() closes the holes at the end of the step. Destroy
 * requests are queued, and flushDestroyed() carries them out after the frame's ticks.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/SettingsStore.h"

namespace eng {

namespace {
// The longest frame the game simulates; a stall beyond it is not caught up.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
Engine* runningEngine = nullptr;
}  // namespace

Engine* Engine::current() { return runningEngine; }

Engine::Engine() : Engine(EngineConfig{}) {}

Engine::Engine(EngineConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<SteadyClock>()),
      settings_(config.settings ? std::move(config.settings) : SettingsStore::inMemory()),
      random_(config.seed),
      scenes_(*this),
      headless_(config.headless),
      screen_(config.screen) {
    fakeClock_ = dynamic_cast<FakeClock*>(clock_.get());
    // Both start at the present reading, so the first frame measures the time since construction.
    lastNow_ = startNow_ = clock_->now();
    // Engines nest like a stack: the destructor puts the previous one back, so they must be
    // destroyed in reverse order of construction.
    previous_ = runningEngine;
    runningEngine = this;
}

Engine::~Engine() {
    scenes_.shutdown();
    // Reverse order of registration; what a system's teardown asks for is
    // looked up afresh.
    while (!systems_.empty()) {
        // The cached lookups are raw pointers, and a system's destructor may add new ones, hence a
        // clear before each removal and one after the last.
        systemLookups_.clear();
        systems_.pop_back();
    }
    systemLookups_.clear();
    runningEngine = previous_;
}

// With a real clock `seconds` is ignored and the step takes the time that really passed.
void Engine::advance(double seconds) {
    if (fakeClock_) fakeClock_->advance(seconds);
    frame();
}

void Engine::run(int frames, double frameSeconds) {
    for (int i = 0; i < frames && !quit_; ++i) advance(frameSeconds);
}

static_assert(Component::kTickKinds == 3, "Engine::ticking_ holds one list per tick");

template <class F>
void Engine::forEachStartedLive(std::uint8_t tick, F&& f) {
    // Components that come to life during this walk are appended and not
    // visited; ones that leave it leave a hole.
    const std::vector<Component*>& list = ticking_[static_cast<std::size_t>(std::countr_zero(unsigned{tick}))];
    // The count is fixed up front and the list is read by index, since a callback may append and
    // make the vector reallocate. A component disabled and enabled again during the walk moves to
    // the end, beyond the count, and waits for the next walk.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = list[i]; c && c->started_ && !c->destroyRequested_) f(*c);
}

void Engine::frame() {
    const double now = clock_->now();
    const double real = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    // Only scaled time is clamped. After a stall of 2 s at time scale 1, unscaledDeltaTime_ is 2
    // and realtime_ moves by 2, but deltaTime_ and the step of time_ are about 0.333.
    const double clamped = std::min(real, kMaxFrameSeconds);
    time_.unscaledDeltaTime_ = static_cast<float>(real);
    time_.deltaTime_ = static_cast<float>(clamped * time_.timeScale_);
    time_.realtime_ = now - startNow_;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;

    // 0. devices, main-thread hand-over, scene loading
    for (auto& s : systems_) s.system->beginFrame();
    dispatch_.drain();
    scenes_.advanceLoad();

    // 1. physics ticks
    runFirstFrames();
    const int ticks = pacer_.ticksFor(time_.deltaTime_, time_.maxPhysicsTicks_);
    for (int i = 0; i < ticks; ++i) {
        // Advanced before the callbacks, so a tick sees the time at the end of its own step.
        time_.fixedTime_ += Time::kFixedStep;
        time_.inPhysicsTick_ = true;
        forEachStartedLive(Component::kPhysicsTick, [](Component& c) { c.onPhysicsTick(); });
        for (auto& s : systems_) s.system->physicsStep(Time::kFixedStep);
        time_.inPhysicsTick_ = false;
    }

    // 2. first frames, frame ticks
    runFirstFrames();
    forEachStartedLive(Component::kFrameTick, [](Component& c) { c.onFrameTick(); });

    // 3. delayed calls and waiting routines
    scheduler_.update(time_.time_, time_.realtime_, time_.frameCount_);

    // 4. late ticks
    forEachStartedLive(Component::kLateTick, [](Component& c) { c.onLateTick(); });
    for (auto& s : systems_) s.system->lateFrame();

    // 5. rendering, destruction, scene activation
    if (!headless_)
        for (auto& s : systems_) s.system->render();
    flushDestroyed();
    scenes_.finishStep();
    // Comes last because destruction can leave holes too, and no tick list is being walked here.
    compactLive();
}

// The limit of 64 rounds stops components that keep bringing up new ones from hanging the frame;
// what is left stays queued for the next call.
void Engine::runFirstFrames() {
    // First frames may bring more components to life; those get theirs in
    // this pass too, so nothing new waits a whole step for its first frame.
    for (int round = 0; round < 64 && !firstFrameQueue_.empty(); ++round) {
        std::vector<Handle<Component>> batch = std::move(firstFrameBatch_);  // kept for its capacity
        batch.clear();
        batch.swap(firstFrameQueue_);
        for (auto& h : batch) {
            Component* c = h.get();
            if (!c) continue;
            // Cleared before the checks: a component that was disabled while it waited is skipped
            // now, and can be queued again when it next comes to life.
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroyRequested_) continue;
            c->started_ = true;
            c->onFirstFrame();
        }
        batch.clear();
        firstFrameBatch_ = std::move(batch);
    }
}

// Counts entries rather than taking the size, because the list may hold holes during a step.
std::size_t Engine::liveComponentCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

void Engine::registerLive(Component& c) {
    ++liveGeneration_;
    c.slot_ = live_.size();
    live_.push_back(&c);
    // Bit k of ticks_ selects list k: with ticks_ 6 (binary 110) the component joins lists 1 and 2
    // and costs nothing in the physics walk.
    for (int k = 0; k < Component::kTickKinds; ++k) {
        if (!(c.ticks_ & (1 << k))) continue;
        auto& list = ticking_[static_cast<std::size_t>(k)];
        c.tickSlots_[static_cast<std::size_t>(k)] = list.size();
        list.push_back(&c);
    }
}

void Engine::unregisterLive(Component& c) {
    ++liveGeneration_;
    // A component that is not registered has the largest possible slot_, which fails the range
    // test, so a repeated call leaves the lists alone.
    if (c.slot_ < live_.size() && live_[c.slot_] == &c) {
        live_[c.slot_] = nullptr;
        liveHoles_ = true;
        for (int k = 0; k < Component::kTickKinds; ++k) {
            if (!(c.ticks_ & (1 << k))) continue;
            auto& list = ticking_[static_cast<std::size_t>(k)];
            const std::size_t slot = c.tickSlots_[static_cast<std::size_t>(k)];
            if (slot < list.size() && list[slot] == &c) list[slot] = nullptr;
        }
    }
    c.slot_ = static_cast<std::size_t>(-1);
}

// Slides the entries down in place and keeps their order: {A, null, C} becomes {A, C}, and the
// slot of C goes from 2 to 1. The stored slots must change along with the entries, or
// unregisterLive() would no longer find them.
void Engine::compactLive() {
    if (!liveHoles_) return;
    std::size_t out = 0;
    for (Component* c : live_)
        if (c) {
            c->slot_ = out;
            live_[out++] = c;
        }
    live_.resize(out);
    for (int k = 0; k < Component::kTickKinds; ++k) {
        auto& list = ticking_[static_cast<std::size_t>(k)];
        std::size_t kept = 0;
        for (Component* c : list)
            if (c) {
                c->tickSlots_[static_cast<std::size_t>(k)] = kept;
                list[kept++] = c;
            }
        list.resize(kept);
    }
    liveHoles_ = false;
}

void Engine::queueFirstFrame(Component& c) {
    // A component switched off and on again before its first frame is still in the queue and must
    // not enter it twice.
    if (c.startQueued_) return;
    c.startQueued_ = true;
    firstFrameQueue_.emplace_back(&c);
}

void Engine::queueDestroy(SceneObject& o) { destroyObjects_.emplace_back(&o); }
void Engine::queueDestroy(Component& c) { destroyComponents_.emplace_back(&c); }

void Engine::flushDestroyed() {
    // onDestroy may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<Component>> components;
        // Swapped out first, because the callbacks below may add to the member queue while this
        // batch is walked.
        components.swap(destroyComponents_);
        for (auto& h : components)
            if (Component* c = h.get()) teardown(*c);
        std::vector<Handle<SceneObject>> objects;
        objects.swap(destroyObjects_);
        for (auto& h : objects)
            if (SceneObject* o = h.get()) teardown(*o);
    }
}

void Engine::teardown(Component& c) {
    SceneObject& owner = c.object();
    if (owner.destroyRequested_) return;  // goes with its object
    if (c.live_) {
        // Cleared before onDisable(), so a refreshState() set off from inside it does not see a
        // live component and call it again.
        c.live_ = false;
        unregisterLive(c);
        c.onDisable();
    }
    scheduler_.stopRoutines(c);
    scheduler_.cancelCalls(c);
    // A component whose object was never active has had no onCreate(), and so gets no onDestroy().
    if (c.created_) {
        c.created_ = false;
        c.onDestroy();
    }
    owner.removeComponent(c);
}

void Engine::teardown(SceneObject& o) {
    // Disable everything below (onDisable), then tell every created component
    // it is destroyed, then free the tree.
    o.beginTeardownRecursive();
    o.refreshTree();
    o.destroyComponentsRecursive();
    std::unique_ptr<SceneObject> owned = o.detach();
    // Frees the object, so `o` must not be used after this.
    owned.reset();
}

}  // namespace eng
