/*
 * Lowers the texture offset of its object's line material each frame, and does nothing while the
 * renderer or material is absent.
 */
#include "content/game/ArrowScroller.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace content::game {

void ArrowScroller::onFrameTick() {
    eng::LineRenderer* line = getComponent<eng::LineRenderer>();
    if (!line || !line->material()) return;
    eng::Material& m = *line->material();
    eng::Vec2 offset = m.mainTextureOffset();
    // Scaled by frame time, so the speed is independent of frame rate.
    offset.x -= tilesPerSecond * time().deltaTime();
    if (offset.x < -1000.0f) offset.x += 1000.0f;  // keeps the float precise; the texture repeats every 1
    m.setMainTextureOffset(offset);
}

}  // namespace content::game
