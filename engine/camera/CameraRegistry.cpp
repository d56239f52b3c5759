/*
 * Holds what an engine's cameras and shakes share: weak handles to the enabled virtual cameras and
 * the list of posted impulses. Cameras come and go through add and remove, which also sweep out
 * dead handles; the read-only queries skip those instead. Impulses are dropped only when a query
 * passes in the current time, so that time must come from the clock that stamped their start.
 */
#include "engine/camera/CameraRegistry.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

CameraRegistry& CameraRegistry::of(Engine& engine) {
    if (CameraRegistry* r = engine.system<CameraRegistry>()) return *r;
    Log::error("CAMERA: no camera registry registered with the engine");
    throw std::logic_error("no CameraRegistry registered with the engine");
}

void CameraRegistry::add(VirtualCamera& camera) {
    // Removing first keeps a camera added twice from being listed twice, and moves it to the end.
    remove(camera);
    cameras_.emplace_back(&camera);
}

void CameraRegistry::remove(VirtualCamera& camera) {
    std::erase_if(cameras_, [&](const Handle<VirtualCamera>& h) { return !h || h.get() == &camera; });
}

VirtualCamera* CameraRegistry::highestPriority() const {
    VirtualCamera* best = nullptr;
    for (const auto& h : cameras_) {
        VirtualCamera* c = h.get();
        if (!c || !c->isLive()) continue;
        // Priorities 10, 10 and 5 with serials 3, 5 and 9 give the camera with serial 5: the
        // serial only breaks ties.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationSerial() > best->activationSerial()))
            best = c;
    }
    return best;
}

std::vector<VirtualCamera*> CameraRegistry::liveCameras() const {
    std::vector<VirtualCamera*> out;
    for (const auto& h : cameras_)
        if (VirtualCamera* c = h.get(); c && c->isLive()) out.push_back(c);
    return out;
}

void CameraRegistry::addImpulse(const ImpulseEvent& impulse) { impulses_.push_back(impulse); }

void CameraRegistry::pruneImpulses(double now) {
    std::erase_if(impulses_, [now](const ImpulseEvent& e) { return e.expired(now); });
}

Vec3 CameraRegistry::impulseAt(Vec3 listener, double now) {
    pruneImpulses(now);
    Vec3 sum(0.0f);
    for (const auto& e : impulses_) sum += e.displacement(listener, now);
    return sum;
}

std::size_t CameraRegistry::activeImpulseCount(double now) {
    pruneImpulses(now);
    return impulses_.size();
}

}  // namespace eng
