#pragma once
// The game's view of time: the time scale, scaled and real frame times, and
// the fixed physics step. Inside a physics tick deltaTime() is the fixed step
// and time() the time of that step. Only the Engine writes it.
#include <limits>

namespace eng {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    float deltaTime() const { return inPhysicsTick_ ? fixedDeltaTime() : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    double time() const { return inPhysicsTick_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    long frameCount() const { return frameCount_; }
    bool inPhysicsTick() const { return inPhysicsTick_; }

    int targetFrameRate() const { return targetFrameRate_; }  // <= 0: as fast as possible
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    int maxPhysicsTicksPerFrame() const { return maxPhysicsTicks_; }
    void setMaxPhysicsTicksPerFrame(int ticks) { maxPhysicsTicks_ = ticks < 1 ? 1 : ticks; }

private:
    friend class Engine;
    friend class Component;

    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double realtime_ = 0.0;
    long frameCount_ = 0;
    bool inPhysicsTick_ = false;
    int targetFrameRate_ = -1;
    int maxPhysicsTicks_ = 8;
};

// Decides how many fixed physics steps a frame runs: scaled time accumulates,
// each step consumes kFixedStep, and a frame runs at most `cap` steps (the
// surplus is dropped so a long stall cannot snowball into ever longer frames).
class PhysicsPacer {
public:
    int ticksFor(double scaledDelta, int cap);
    double accumulated() const { return accumulator_; }

private:
    double accumulator_ = 0.0;
};

}  // namespace eng
