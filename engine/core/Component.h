#pragma once
// The base of every piece of game logic. A component lives on a scene object
// and is called by the engine at fixed moments (see docs/ARCHITECTURE.md for
// their order within one step):
//   created, enabled, first frame, frame tick, late tick, physics tick,
//   trigger entered/exited, contact begins/continues, pointer down/up/drag,
//   disabled, destroyed.
// The moment functions are public so that the engine's systems (physics, UI)
// can deliver them; nothing else calls them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Action.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class SceneObject;
class Scene;
class Engine;
class Placement;
class Time;
class Collider;
struct Contact;
struct PointerEvent;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Placement& placement() const;
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Created, enabled, on an active object, and not being destroyed.
    bool isLive() const { return live_; }
    bool started() const { return started_; }
    bool destroyRequested() const { return destroyRequested_; }
    // Removes this component at the end of the step.
    void destroy();

    template <class T>
    T* getComponent() const;

    // Delayed calls: a member of this component, after a delay in scaled
    // time, once or repeatedly. They end with the component.
    template <class C>
    void invoke(void (C::*member)(), float delay);
    template <class C>
    void invokeRepeating(void (C::*member)(), float firstDelay, float period);
    template <class C>
    void cancelInvoke(void (C::*member)());
    template <class C>
    bool isInvoking(void (C::*member)()) const;
    void cancelAllInvokes();

    // Waiting routines run until they finish, or until this component's
    // object is deactivated or destroyed.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // ---- moments (called by the engine) ----
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void onFrameTick() {}
    virtual void onLateTick() {}
    virtual void onPhysicsTick() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onContactBegin(const Contact& /*contact*/) {}
    virtual void onContactStay(const Contact& /*contact*/) {}
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& /*event*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The three per-step ticks, as bits: which of them a class overrides.
    // Bit k is the engine's tick list k.
    enum Tick : std::uint8_t { kPhysicsTick = 1 << 0, kFrameTick = 1 << 1, kLateTick = 1 << 2, kEveryTick = 7 };
    static constexpr int kTickKinds = 3;
    template <class T>
    static constexpr std::uint8_t ticksOf() {
        using Self = Component;
        return (std::is_same_v<decltype(&T::onPhysicsTick), decltype(&Self::onPhysicsTick)> ? 0 : kPhysicsTick) |
               (std::is_same_v<decltype(&T::onFrameTick), decltype(&Self::onFrameTick)> ? 0 : kFrameTick) |
               (std::is_same_v<decltype(&T::onLateTick), decltype(&Self::onLateTick)> ? 0 : kLateTick);
    }

private:
    friend class SceneObject;
    friend class Engine;

    void refreshState();
    void scheduleCall(OperationId op, std::function<void()> fn, float delay, float period);
    void cancelCall(OperationId op);
    bool hasCall(OperationId op) const;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the engine's live list
    // The ticks the engine calls (all unless the concrete class is known to
    // leave some as they are) and the index in each tick's list.
    std::uint8_t ticks_ = kEveryTick;
    std::array<std::size_t, kTickKinds> tickSlots_{};
};

template <class C>
void Component::invoke(void (C::*member)(), float delay) {
    C* self = static_cast<C*>(this);
    scheduleCall(OperationId::ofMember(member), [self, member] { (self->*member)(); }, delay, -1.0f);
}

template <class C>
void Component::invokeRepeating(void (C::*member)(), float firstDelay, float period) {
    C* self = static_cast<C*>(this);
    scheduleCall(OperationId::ofMember(member), [self, member] { (self->*member)(); }, firstDelay, period);
}

template <class C>
void Component::cancelInvoke(void (C::*member)()) {
    cancelCall(OperationId::ofMember(member));
}

template <class C>
bool Component::isInvoking(void (C::*member)()) const {
    return hasCall(OperationId::ofMember(member));
}

}  // namespace eng

// Component templates that need the scene object live in SceneObject.h.
#include "engine/core/SceneObject.h"
