/*
 * Keeps delayed calls and waiting coroutines in two lists and runs those that have come due on
 * each update, calls first and routines second. Cancelling or stopping only sets a flag, because
 * callbacks may re-enter the scheduler while update() walks the lists by index. sweep() later
 * erases the flagged entries and those whose owner is gone. Outside an update, starting or
 * stopping routines sweeps at once, whereas cancelled calls stay in the list until some later
 * sweep.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Component.h"

namespace eng {

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
}

void Scheduler::addCall(Component& owner, OperationId op, std::function<void()> fn, double now, float delay,
                        float period) {
    // A negative delay counts as zero, so the call falls due at now. The handle tells whether the
    // owner still exists; ownerKey is only compared as an address, never dereferenced.
    calls_.push_back({Handle<Component>(&owner), &owner, op, std::move(fn), now + std::max(0.0f, delay), period});
}

void Scheduler::cancelCall(const Component& owner, OperationId op) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner && c.op == op) c.cancelled = true;
}

void Scheduler::cancelCalls(const Component& owner) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner) c.cancelled = true;
}

// Skips entries that are cancelled or whose owner is gone, since both can remain in calls_ until
// the next sweep.
bool Scheduler::hasCall(const Component& owner, OperationId op) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerKey == &owner && c.op == op && c.owner; });
}

void Scheduler::startRoutine(Component& owner, Routine routine, double scaledNow, double realNow, long frame) {
    // Once released, the coroutine frame is destroyed here, by sweep() or the destructor.
    auto handle = routine.release();
    if (!handle) return;
    auto running = std::make_unique<Running>();
    running->owner = Handle<Component>(&owner);
    running->ownerKey = &owner;
    running->handle = handle;
    // The reference outlives the push and any growth of routines_ while the routine runs, because
    // the vector holds pointers and the Running itself does not move.
    Running& r = *running;
    routines_.push_back(std::move(running));
    resume(r, scaledNow, realNow, frame);
    // During an update the sweep is left to its end, as erasing now would shift the indices its
    // loops use.
    if (updating_ == 0) sweep();
}

void Scheduler::stopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->ownerKey == &owner) r->stopped = true;
    if (updating_ == 0) sweep();
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
        return !r->stopped && r->handle && !r->handle.done();
    }));
}

std::size_t Scheduler::callCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled && c.owner; }));
}

void Scheduler::resume(Running& r, double scaledNow, double realNow, long frame) {
    if (r.stopped || !r.owner) {
        r.stopped = true;
        return;
    }
    // A routine may start or stop routines, its own included, and so reach sweep() while it is
    // still executing. The flag keeps sweep() from destroying a coroutine that is not suspended.
    r.resuming = true;
    r.handle.resume();
    r.resuming = false;
    if (r.handle.done()) {
        r.stopped = true;
        return;
    }
    auto& p = r.handle.promise();
    // Turns the wait the routine has just asked for into a deadline or a starting frame. With
    // scaledNow 10.0, a scaled wait of 1.5 seconds gives resumeAt 11.5.
    switch (p.kind) {
        case Routine::WaitKind::Scaled: r.resumeAt = scaledNow + p.seconds; break;
        case Routine::WaitKind::Real: r.resumeAt = realNow + p.seconds; break;
        case Routine::WaitKind::Frame:
        case Routine::WaitKind::Until: r.frame = frame; break;
        case Routine::WaitKind::None: r.stopped = true; break;  // ended by an exception
    }
}

bool Scheduler::ready(const Running& r, double scaledNow, double realNow, long frame) const {
    const auto& p = r.handle.promise();
    switch (p.kind) {
        case Routine::WaitKind::Scaled: return scaledNow >= r.resumeAt;
        case Routine::WaitKind::Real: return realNow >= r.resumeAt;
        // Strictly later: a routine that began waiting in frame 7 resumes in frame 8 at the
        // earliest, even if update() reaches it again during frame 7.
        case Routine::WaitKind::Frame: return frame > r.frame;
        case Routine::WaitKind::Until: return frame > r.frame && (!p.condition || p.condition());
        case Routine::WaitKind::None: return false;
    }
    return false;
}

void Scheduler::update(double scaledNow, double realNow, long frame) {
    ++updating_;
    // Calls added while running wait for the next update; due ones run in due order.
    const std::size_t callCountNow = calls_.size();
    std::vector<std::size_t> due = std::move(dueScratch_);  // kept for its capacity
    due.clear();
    for (std::size_t i = 0; i < callCountNow; ++i)
        if (!calls_[i].cancelled && calls_[i].due <= scaledNow) due.push_back(i);
    // Ties in the order they were added, as a stable sort would keep them
    // (std::stable_sort takes a heap buffer on every call).
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : a < b;
    });
    for (std::size_t i : due) {
        // A call that ran earlier in this pass may have cancelled this one after it was listed as
        // due.
        if (calls_[i].cancelled) continue;
        if (!calls_[i].owner) {
            calls_[i].cancelled = true;
            continue;
        }
        // The entry is settled before fn runs: a one-shot is already cancelled, so hasCall() no
        // longer reports it and fn may add the same operation again. A repeating call moves on
        // from its due time, not from now, and runs once per update: due 1.0 with period 0.5 at
        // time 2.2 runs once and becomes 1.5, still due next update. The minimum step makes due
        // advance even for period 0.
        const bool repeats = calls_[i].period >= 0.0f;
        if (repeats)
            calls_[i].due += std::max(calls_[i].period, 1e-4f);
        else
            calls_[i].cancelled = true;
        // Moved out, not copied: calls_ may grow while it runs, and nothing is
        // erased before the sweep, so index i still names this call afterwards.
        std::function<void()> fn = std::move(calls_[i].fn);
        fn();
        if (repeats) calls_[i].fn = std::move(fn);
    }
    dueScratch_ = std::move(due);

    // Counted after the calls have run, so routines they started are included; those started by
    // the loop below wait for the next update.
    const std::size_t routineCountNow = routines_.size();
    for (std::size_t i = 0; i < routineCountNow; ++i) {
        Running& r = *routines_[i];
        if (r.stopped || !r.owner) {
            r.stopped = true;
            continue;
        }
        if (ready(r, scaledNow, realNow, frame)) resume(r, scaledNow, realNow, frame);
    }
    --updating_;
    sweep();
}

void Scheduler::sweep() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.owner; }),
                 calls_.end());
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<Running>& r) {
                                       // A stopped routine that is still resuming is kept for a
                                       // later sweep.
                                       if (!(r->stopped || !r->owner) || r->resuming) return false;
                                       r->handle.destroy();
                                       return true;
                                   }),
                    routines_.end());
}

}  // namespace eng
