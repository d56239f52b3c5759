#pragma once
// The engine: owns the clock, time, scenes, the scheduler of delayed calls and
// waiting routines, the random source, the settings store, the main-thread
// dispatch queue and the systems (physics, input, UI, rendering, audio), and
// runs one step of the game per frame:
//
//   0. begin frame: systems read devices and deliver pointer events; the
//      dispatch queue is drained; an asynchronous scene load advances
//   1. first frames of components still waiting for theirs; then as many
//      physics ticks as the accumulated scaled time needs (fixed 0.02 s, at
//      most maxPhysicsTicksPerFrame), each: components' physics ticks, then
//      the systems' physics step (simulation, trigger and contact callbacks)
//   2. first frames of new components, then frame ticks
//   3. due delayed calls, then resumed waiting routines
//   4. late ticks, then the systems' late frame
//   5. rendering (windowed only), then deferred destruction, then the
//      activation of a scene whose load finished
//
// A component never gets a tick before its first frame. Components that come
// to life during a step get their first frame at the next of steps 1 or 2.
#include <array>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DispatchQueue.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"

namespace eng {

class Component;
class SceneObject;

// The size of the screen the game draws on, in pixels. The window keeps it
// up to date; headless runs keep the configured size.
struct ScreenSize {
    int width = 1280;
    int height = 720;
    float dpiScale = 1.0f;
};

struct EngineConfig {
    std::unique_ptr<Clock> clock;            // default: steady clock
    std::unique_ptr<SettingsStore> settings;  // default: in memory
    std::uint32_t seed = 1;
    bool headless = true;
    ScreenSize screen;
};

class Engine {
public:
    using Config = EngineConfig;

    Engine();
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, for the game's static classes (saved-state helpers,
    // facades) that have no scene object to ask. Null when none runs.
    static Engine* current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clock& clock() { return *clock_; }
    FakeClock* fakeClock() { return fakeClock_; }  // null with a real clock
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneManager& scenes() { return scenes_; }
    SettingsStore& settings() { return *settings_; }
    DispatchQueue& dispatch() { return dispatch_; }
    bool headless() const { return headless_; }
    ScreenSize& screen() { return screen_; }
    const ScreenSize& screen() const { return screen_; }

    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systemLookups_.clear();
        systems_.push_back({std::type_index(typeid(T)), std::move(system)});
        return ref;
    }
    // The system of type T (exactly, else the first derived from it), or
    // null. Components ask every frame, absent systems too (no renderer
    // headless), so each answer is kept until the systems change.
    template <class T>
    T* system() const {
        const std::type_info* type = &typeid(T);
        for (const SystemLookup& l : systemLookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) {
                found = static_cast<T*>(s.system.get());
                break;
            }
        if (!found)
            for (const auto& s : systems_)
                if ((found = dynamic_cast<T*>(s.system.get()))) break;
        systemLookups_.push_back({type, found});
        return found;
    }

    // Services: any object the composition root hands the game (outside SDKs,
    // platform services), found by type. The engine never looks inside.
    template <class T>
    void setService(std::shared_ptr<T> service) {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) {
                s.object = std::move(service);
                return;
            }
        services_.push_back({std::type_index(typeid(T)), std::move(service)});
    }
    template <class T>
    T* service() const {
        for (const auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
        return nullptr;
    }

    // One step, with the time passed on the clock since the previous one.
    void frame();
    // With a fake clock: advance it by `seconds`, then step.
    void advance(double seconds);
    void run(int frames, double frameSeconds);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    std::size_t liveComponentCount() const;

    // Moves whenever a component comes to life or leaves it, or an object
    // moves in the tree: caches of what is live, in tree order, compare it.
    std::uint64_t liveGeneration() const { return liveGeneration_; }
    // Moves with every write of a placement's pose and every new parent, in
    // any scene: a system that mirrors poses (physics) compares it to skip a
    // pass over all it mirrors when nothing has moved.
    std::uint64_t poseEdits() const { return poseEdits_; }

    // ---- used by scene objects and components ----
    void noteTreeMove() { ++liveGeneration_; }
    void registerLive(Component& c);
    void unregisterLive(Component& c);
    void queueFirstFrame(Component& c);
    void queueDestroy(SceneObject& o);
    void queueDestroy(Component& c);
    void flushDestroyed();

private:
    friend class SceneObject;
    friend class Placement;
    // SceneObject::refreshTree's snapshots, one per nesting depth, kept for
    // their capacity so that switching an object on or off allocates nothing.
    struct TreeSnapshot {
        std::vector<Handle<Component>> components;
        std::vector<Handle<SceneObject>> children;
    };

    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    void runFirstFrames();
    template <class F>
    void forEachStartedLive(std::uint8_t tick, F&& f);  // one Component::Tick bit
    void compactLive();
    void teardown(SceneObject& o);
    void teardown(Component& c);

    std::unique_ptr<Clock> clock_;
    FakeClock* fakeClock_ = nullptr;
    std::unique_ptr<SettingsStore> settings_;
    Time time_;
    PhysicsPacer pacer_;
    Random random_;
    DispatchQueue dispatch_;
    Scheduler scheduler_;
    std::vector<ServiceEntry> services_;
    std::vector<SystemEntry> systems_;
    struct SystemLookup {
        const std::type_info* type;
        void* found;  // the T* itself (a cast may have moved it), or null
    };
    mutable std::vector<SystemLookup> systemLookups_;
    SceneManager scenes_;  // after the systems: scenes go first at teardown

    std::vector<Component*> live_;  // holes (nullptr) swept after each step
    // The live components that override each tick, in the order of live_.
    std::array<std::vector<Component*>, 3> ticking_;  // Component::kTickKinds
    bool liveHoles_ = false;
    std::uint64_t liveGeneration_ = 0;
    std::uint64_t poseEdits_ = 0;
    std::vector<Handle<Component>> firstFrameQueue_;
    std::vector<Handle<Component>> firstFrameBatch_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<std::unique_ptr<TreeSnapshot>> treeSnapshots_;
    std::size_t treeDepth_ = 0;
    double lastNow_ = 0.0;
    double startNow_ = 0.0;
    bool headless_ = true;
    ScreenSize screen_;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace eng
