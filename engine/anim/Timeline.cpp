/*
 * Tracks are driven from one play time: play() evaluates at 0, then each frame tick adds the
 * delta, capped at the duration, and evaluates again. Activations and dolly runs follow from the
 * time alone, while cuts keep a saved priority and signals depend on the time evaluated last.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>

#include "engine/camera/DollyCart.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

// Intervals of one target share an entry; with separate entries, the later one would switch the
// object off during the earlier one's interval.
void Timeline::addActivation(SceneObject& target, float start, float end) {
    for (Activation& a : activations_)
        if (a.target.get() == &target) {
            a.intervals.push_back({start, end});
            return;
        }
    activations_.push_back({&target, {{start, end}}});
}

void Timeline::addDollyRun(DollyCart& cart, float start, float end) { dollyRuns_.push_back({&cart, {start, end}}); }

void Timeline::addCameraCut(VirtualCamera& camera, float start, float end, int priority) {
    cuts_.push_back({&camera, {start, end}, priority});
}

EventList& Timeline::addSignal(float time) {
    signals_.push_back(std::make_unique<Signal>(Signal{time, {}}));
    return signals_.back()->event;
}

float Timeline::duration() const {
    if (duration_ >= 0.0f) return duration_;
    float d = 0.0f;
    for (const Activation& a : activations_)
        for (const Interval& i : a.intervals) d = std::max(d, i.end);
    for (const DollyRun& r : dollyRuns_) d = std::max(d, r.interval.end);
    for (const CameraCut& c : cuts_) d = std::max(d, c.interval.end);
    for (const auto& s : signals_) d = std::max(d, s->time);
    return d;
}

void Timeline::play() {
    restoreCuts();
    playing_ = true;
    time_ = 0.0f;
    previous_ = -1.0f;
    evaluate(0.0f);
    // A signal listener may have stopped the play inside evaluate(), and finishing again would
    // invoke stopped twice.
    if (playing_ && duration() <= 0.0f) finish();
}

void Timeline::stop() {
    if (!playing_) return;
    playing_ = false;
    restoreCuts();
    stopped.invoke();
}

void Timeline::onEnable() {
    if (playOnEnable) play();
}

void Timeline::onDisable() { stop(); }

void Timeline::onFrameTick() {
    if (!playing_) return;
    time_ = std::min(time_ + Component::time().deltaTime(), duration());
    evaluate(time_);
    if (playing_ && time_ >= duration()) finish();
}

void Timeline::finish() {
    // Cleared before stopped is invoked, so a listener can call play() and the new play stays
    // running.
    playing_ = false;
    restoreCuts();
    stopped.invoke();
}

void Timeline::evaluate(float t) {
    for (Activation& a : activations_) {
        SceneObject* o = a.target.get();
        if (!o) continue;
        const bool on = std::any_of(a.intervals.begin(), a.intervals.end(),
                                    [t](const Interval& i) { return t >= i.start && t < i.end; });
        if (o->activeSelf() != on) o->setActive(on);
    }
    for (DollyRun& r : dollyRuns_) {
        DollyCart* cart = r.cart.get();
        if (!cart) continue;
        const Interval& i = r.interval;
        // Testing the end first lets a run of zero length jump from 0 to 1 without dividing by
        // zero. A run over [2, 6] is at 0.25 when t is 3.
        const float p = t >= i.end ? 1.0f : (t <= i.start || i.end <= i.start) ? 0.0f : (t - i.start) / (i.end - i.start);
        cart->setPosition(p);
    }
    for (CameraCut& c : cuts_) {
        VirtualCamera* cam = c.camera.get();
        if (!cam) continue;
        const bool inside = t >= c.interval.start && t < c.interval.end;
        if (inside && !c.raised) {
            c.saved = cam->priority;
            cam->priority = c.priority;
            c.raised = true;
        } else if (!inside && c.raised) {
            cam->priority = c.saved;
            c.raised = false;
        }
    }
    // Signals: each fires once, when t first reaches its time. Copying the
    // due ones first lets a listener add signals or stop the timeline.
    std::vector<EventList*> due;
    // The window excludes previous_ and includes t: a step from 0.9 to 1.1 fires a signal at 1.0
    // once, and the initial -1 lets one at 0 fire. Due signals run in the order they were added,
    // not by time.
    for (const auto& s : signals_)
        if (s->time > previous_ && s->time <= t) due.push_back(&s->event);
    previous_ = t;
    for (EventList* e : due) {
        // A stop() from one listener drops the due signals that remain.
        if (!playing_) break;
        e->invoke();
    }
}

void Timeline::restoreCuts() {
    for (CameraCut& c : cuts_) {
        if (!c.raised) continue;
        if (VirtualCamera* cam = c.camera.get()) cam->priority = c.saved;
        c.raised = false;
    }
}

}  // namespace eng
