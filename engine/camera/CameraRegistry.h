#pragma once
// The camera rig's shared state within one engine: the virtual cameras that
// are live now, in the order they were activated, and the shake impulses
// still under way. Virtual cameras add themselves when enabled and leave when
// disabled; impulse sources post impulses; the brain and the impulse
// listeners read them. There is one registry per engine, an engine system
// the composition root (or a test) registers, so two engines in one process
// never see each other's cameras. An engine without one is a programmer
// error: "CAMERA: no camera registry registered" is logged and
// std::logic_error thrown. References are weak handles.
#include <cstdint>
#include <vector>

#include "engine/camera/Impulse.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"

namespace eng {

class Engine;
class VirtualCamera;

class CameraRegistry : public EngineSystem {
public:
    // The registry registered with `engine`.
    static CameraRegistry& of(Engine& engine);

    // A new activation serial; later activations get larger ones.
    std::uint64_t nextActivationSerial() { return ++serial_; }

    void add(VirtualCamera& camera);
    void remove(VirtualCamera& camera);
    // The live camera with the highest priority; among equals the one
    // activated most recently. Null when no virtual camera is live.
    VirtualCamera* highestPriority() const;
    std::vector<VirtualCamera*> liveCameras() const;

    void addImpulse(const ImpulseEvent& impulse);
    // The sum of the displacements of every impulse under way, felt at
    // `listener` at time `now`. Impulses that are over are dropped.
    Vec3 impulseAt(Vec3 listener, double now);
    std::size_t activeImpulseCount(double now);

private:
    void pruneImpulses(double now);

    std::uint64_t serial_ = 0;
    std::vector<Handle<VirtualCamera>> cameras_;
    std::vector<ImpulseEvent> impulses_;
};

}  // namespace eng
