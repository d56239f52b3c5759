/*
 * Takes the line's material once, then adds steps to its texture offset as frames pass.
 */
#include "flight/ArrowAnimator.h"

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace flight {

void ArrowAnimator::onFirstFrame() {
    if (eng::LineRenderer* line = getComponent<eng::LineRenderer>()) {
        // Must come before material(), so that the captured pointer is the line's own material.
        line->ownMaterial();
        mat = line->material();
    }
}

void ArrowAnimator::onFrameTick() {
    if (!mat) return;
    eng::Vec2 d{0.0f};
    switch (offsetWay) {
        case OffsetWay::x: d = {1.0f, 0.0f}; break;
        case OffsetWay::y: d = {0.0f, 1.0f}; break;
        // Both axes move by speed, so the diagonal step is about 1.41 times longer.
        case OffsetWay::both: d = {1.0f, 1.0f}; break;
        default: return;  // a value from data that names no direction
    }
    mat->setMainTextureOffset(mat->mainTextureOffset() + d * speed);
}

}  // namespace flight
