#pragma once
// A parameterless event as scene content configures it: configured listeners
// (set when the scene is built; clearing never removes them) and run-time
// listeners (added by code; clearing removes them). Invoking calls the
// configured listeners first, then the run-time ones, each in the order added.
//
// SharedEventList is the form one holder hands to another by reference: a
// component makes the list (std::make_shared<EventList>()), another object
// adopts the same pointer, and both then see and change one list. Lifetime
// rule: the list lives as long as any holder keeps its pointer, so an adopted
// list outlives the component that made it; a listener whose target has been
// destroyed is skipped when the list runs, so invoking a list that outlived
// its maker is always safe. Main thread only, like every event list.
#include <memory>

#include "engine/core/Action.h"
#include "engine/core/ListenerList.h"

namespace eng {

class EventList {
public:
    void addConfigured(Action action) { configured_.add(std::move(action)); }

    void addListener(Action action) { runtime_.add(std::move(action)); }
    template <class C, class R>
    void addListener(C* target, R (C::*member)()) {
        addListener(Action(target, member));
    }
    void removeListener(const Action& action) { runtime_.remove(action); }
    template <class C, class R>
    void removeListener(C* target, R (C::*member)()) {
        removeListener(Action(target, member));
    }
    void removeAllListeners() { runtime_.clear(); }

    void invoke() {
        configured_.invoke();
        runtime_.invoke();
    }

    std::size_t configuredCount() const { return configured_.size(); }
    std::size_t runtimeCount() const { return runtime_.size(); }
    bool hasListener(const Action& action) const { return runtime_.contains(action) || configured_.contains(action); }

private:
    ListenerList<Action> configured_;
    ListenerList<Action> runtime_;
};

using SharedEventList = std::shared_ptr<EventList>;

}  // namespace eng
