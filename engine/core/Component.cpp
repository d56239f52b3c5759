/*
 * Moves a component through its life by comparing what its flags and its object call for with its
 * present state. refreshState() makes that comparison and fires onCreate, onEnable and onDisable,
 * while delayed calls, routines and destruction are handed to the engine. Apart from setEnabled()
 * and destroy(), the methods need object_ to be set already.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

Placement& Component::placement() const { return object_->placement(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return object_->engine().time(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && object_->live_) refreshState();
}

void Component::destroy() {
    if (destroyRequested_ || !object_) return;
    // Teardown waits for the engine's flush, so the component still exists when this returns; the
    // flag keeps a second request from being queued.
    destroyRequested_ = true;
    object_->engine().queueDestroy(*this);
}

void Component::refreshState() {
    SceneObject& o = *object_;
    const bool objectActive = o.live_ && !o.tearingDown_ && o.activeInHierarchy();
    if (objectActive && !created_ && !destroyRequested_) {
        // Set before the call, so that a setEnabled() inside onCreate(), which re-enters this
        // method, cannot create twice. Being disabled does not prevent creation.
        created_ = true;
        onCreate();
    }
    // onCreate may have changed anything; decide afresh.
    const bool activeNow = o.live_ && !o.tearingDown_ && o.activeInHierarchy();
    const bool shouldBeLive = activeNow && created_ && enabled_ && !destroyRequested_;
    if (shouldBeLive && !live_) {
        live_ = true;
        engine().registerLive(*this);
        if (!started_) engine().queueFirstFrame(*this);
        onEnable();
    } else if (!shouldBeLive && live_) {
        live_ = false;
        engine().unregisterLive(*this);
        onDisable();
    }
    // Tests the object, not enabled_: disabling just the component leaves its routines running.
    if (!activeNow) engine().scheduler().stopRoutines(*this);
}

void Component::scheduleCall(OperationId op, std::function<void()> fn, float delay, float period) {
    Engine& e = engine();
    e.scheduler().addCall(*this, op, std::move(fn), e.time().time_, delay, period);
}

void Component::cancelCall(OperationId op) { engine().scheduler().cancelCall(*this, op); }
bool Component::hasCall(OperationId op) const { return engine().scheduler().hasCall(*this, op); }
void Component::cancelAllInvokes() { engine().scheduler().cancelCalls(*this); }

void Component::startRoutine(Routine routine) {
    Engine& e = engine();
    if (!object_->activeInHierarchy() || !object_->live_) return;  // an inactive object runs no routines
    e.scheduler().startRoutine(*this, std::move(routine), e.time().time_, e.time().realtime_, e.time().frameCount_);
}

void Component::stopAllRoutines() { engine().scheduler().stopRoutines(*this); }

}  // namespace eng
