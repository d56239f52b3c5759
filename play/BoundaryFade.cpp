/*
 * Each frame turns the main camera's distance from a wall's plane into an alpha, writes it to the
 * wall's material and switches the renderer to match.
 */
#include "play/BoundaryFade.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace play {

float BoundaryFade::alphaAt(float distance) const {
    return color.a * (1.0f - eng::smoothStep(0.0f, fadeDistance, distance));
}

void BoundaryFade::onFrameTick() {
    const eng::Camera* camera = eng::Camera::main(engine());
    if (!camera) return;
    const eng::Vec3 eye = camera->object().placement().position();
    for (Wall& w : walls) {
        eng::MeshRenderer* r = w.renderer.get();
        if (!r || !w.material) continue;
        // Projecting onto the unit normal gives a signed distance: positive inside the course,
        // zero on the wall's plane, negative past it.
        const float a = alphaAt(glm::dot(eye - w.point, w.inward));
        w.material->setColor({color.r, color.g, color.b, a});
        if (r->enabled() != (a > 0.002f)) r->setEnabled(a > 0.002f);
    }
}

}  // namespace play
