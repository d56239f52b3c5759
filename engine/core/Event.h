#pragma once
// A typed multicast event: listeners take the event's arguments and are
// removed by equality of target and member, like the game's static events.
// subscribe() adds a listener for as long as the returned Subscription lives:
// a component that keeps it as a member leaves a static event when it is
// destroyed, without a matching remove.
#include <functional>
#include <utility>

#include "engine/core/Action.h"
#include "engine/core/ListenerList.h"

namespace eng {

// Ends a listener's membership of an event when destroyed (or on reset()).
// Move-only; an empty one does nothing.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void reset() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    bool active() const { return static_cast<bool>(end_); }
    // Forgets the membership without ending it: for an event already gone.
    void release() { end_ = nullptr; }

private:
    std::function<void()> end_;
};

template <class... Args>
class Event {
public:
    using Listener = BasicAction<Args...>;

    void add(Listener listener) { listeners_.add(std::move(listener)); }
    template <class C, class R>
    void add(C* target, R (C::*member)(Args...)) {
        add(Listener(target, member));
    }
    void remove(const Listener& listener) { listeners_.remove(listener); }
    template <class C, class R>
    void remove(C* target, R (C::*member)(Args...)) {
        remove(Listener(target, member));
    }
    void clear() { listeners_.clear(); }

    // The event must outlive the subscription (true of statics and of an
    // event owned by the subscriber's own object tree).
    [[nodiscard]] Subscription subscribe(Listener listener) {
        add(listener);
        return Subscription([this, listener = std::move(listener)] { remove(listener); });
    }
    template <class C, class R>
    [[nodiscard]] Subscription subscribe(C* target, R (C::*member)(Args...)) {
        return subscribe(Listener(target, member));
    }

    void invoke(Args... args) { listeners_.invoke(args...); }

    std::size_t listenerCount() const { return listeners_.size(); }

private:
    ListenerList<Listener> listeners_;
};

}  // namespace eng
