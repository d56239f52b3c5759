#pragma once
// Delayed calls and waiting routines. Both are tied to a component: they end
// when it is destroyed (routines also when its object is deactivated). The
// engine runs update() once per frame, after the frame ticks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // period < 0: once. Times are scaled seconds from `now`.
    void addCall(Component& owner, OperationId op, std::function<void()> fn, double now, float delay, float period);
    void cancelCall(const Component& owner, OperationId op);
    void cancelCalls(const Component& owner);
    bool hasCall(const Component& owner, OperationId op) const;

    // Runs the routine to its first wait at once.
    void startRoutine(Component& owner, Routine routine, double scaledNow, double realNow, long frame);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;
    std::size_t callCount() const;

    // Runs due calls (in the order they fall due) and resumes routines whose wait is over.
    void update(double scaledNow, double realNow, long frame);

private:
    struct Call {
        Handle<Component> owner;
        const Component* ownerKey;
        OperationId op;
        std::function<void()> fn;
        double due;
        float period;
        bool cancelled = false;
    };
    struct Running {
        Handle<Component> owner;
        const Component* ownerKey;
        Routine::HandleType handle;
        double resumeAt = 0.0;
        long frame = 0;
        bool stopped = false;
        bool resuming = false;
    };

    void resume(Running& r, double scaledNow, double realNow, long frame);
    bool ready(const Running& r, double scaledNow, double realNow, long frame) const;
    void sweep();

    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Running>> routines_;
    std::vector<std::size_t> dueScratch_;
    int updating_ = 0;
};

}  // namespace eng
