#pragma once
// A service the engine steps alongside the components (physics, input, UI,
// rendering, audio). Systems are registered once, stepped in registration
// order and torn down in reverse order.
namespace eng {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}           // step 0: read devices, deliver pointer events
    virtual void physicsStep(float /*dt*/) {}  // after each physics tick: simulate, then callbacks
    virtual void lateFrame() {}             // after the late ticks
    virtual void render() {}                // windowed only
};

}  // namespace eng
