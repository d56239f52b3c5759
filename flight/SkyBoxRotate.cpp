/*
 * Fetches the scene's sky material once, then advances its rotation each frame; with no material
 * the tick does nothing.
 */
#include "flight/SkyBoxRotate.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Sky.h"

namespace flight {

void SkyBoxRotate::onFirstFrame() { sky = eng::Sky::sceneMaterial(engine()); }

void SkyBoxRotate::onFrameTick() {
    if (!sky) return;
    sky->setFloat(eng::Sky::kRotation, sky->getFloat(eng::Sky::kRotation) + SkyBoxSpeed * time().deltaTime());
}

}  // namespace flight
