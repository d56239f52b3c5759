#pragma once
// A typed multicast event: listeners take the event's arguments and are
// removed by equality of target and member, like the game's static events.
#include "engine/core/Action.h"
#include "engine/core/ListenerList.h"

namespace eng {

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

    void invoke(Args... args) { listeners_.invoke(args...); }

    std::size_t listenerCount() const { return listeners_.size(); }

private:
    ListenerList<Listener> listeners_;
};

}  // namespace eng
