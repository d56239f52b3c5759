#pragma once
// A timeline (director): plays a fixed sequence of tracks from t = 0 each
// time its object is activated (onEnable, with playOnEnable), in scaled game
// time, advancing in the frame tick. Tracks:
//   activation   an object is active while t lies in one of its intervals
//                [start, end) and inactive outside them;
//   dolly run    a DollyCart's position goes from 0 to 1 over [start, end]
//                (0 before, exactly 1 from the end on); give the cart speed 0;
//   camera cut   a VirtualCamera's priority is raised to `priority` over
//                [start, end) and put back afterwards (also when the
//                timeline stops early), so the brain cuts or blends to it;
//   signal       an event list invoked once when t reaches its time.
// The duration is the latest end or signal time unless set. When t reaches
// it the tracks are evaluated at the duration, the timeline stops and
// `stopped` is invoked. stop() (also on disable) ends it early: camera cuts
// are put back and `stopped` is invoked if it was playing; objects keep the
// state the activation track gave them. Targets are weak handles: a
// destroyed target is skipped.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"

namespace eng {

class SceneObject;
class DollyCart;
class VirtualCamera;

class Timeline : public Component {
public:
    static constexpr int kCutPriority = 1000;

    bool playOnEnable = true;
    EventList stopped;

    void addActivation(SceneObject& target, float start, float end);
    void addDollyRun(DollyCart& cart, float start, float end);
    void addCameraCut(VirtualCamera& camera, float start, float end, int priority = kCutPriority);
    // The event list to fill; invoked once per play when t reaches `time`.
    EventList& addSignal(float time);

    void setDuration(float seconds) { duration_ = seconds; }
    float duration() const;
    float currentTime() const { return time_; }  // seconds since the start of the play
    bool isPlaying() const { return playing_; }

    void play();  // from t = 0
    void stop();

    void onEnable() override;
    void onDisable() override;
    void onFrameTick() override;

private:
    struct Interval {
        float start;
        float end;
    };
    struct Activation {
        Handle<SceneObject> target;
        std::vector<Interval> intervals;
    };
    struct DollyRun {
        Handle<DollyCart> cart;
        Interval interval;
    };
    struct CameraCut {
        Handle<VirtualCamera> camera;
        Interval interval;
        int priority;
        bool raised = false;
        int saved = 0;
    };
    struct Signal {
        float time;
        EventList event;
    };

    void evaluate(float t);
    void restoreCuts();
    void finish();

    std::vector<Activation> activations_;
    std::vector<DollyRun> dollyRuns_;
    std::vector<CameraCut> cuts_;
    std::vector<std::unique_ptr<Signal>> signals_;  // stable addresses for addSignal's reference
    float duration_ = -1.0f;
    float time_ = 0.0f;
    float previous_ = -1.0f;  // the time evaluated last (signals fire past it)
    bool playing_ = false;
};

}  // namespace eng
