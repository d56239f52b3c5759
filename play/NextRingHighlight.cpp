/*
 * Every late tick rescans the rings in order and restyles each one, so a ring passed or switched
 * on again needs no event to get its look.
 */
#include "play/NextRingHighlight.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace play {

void NextRingHighlight::onLateTick() {
    phase_ += time().deltaTime() * pulseSpeed;
    next_ = -1;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const eng::SceneObject* cp = rings[i].checkPoint.get();
        eng::MeshRenderer* mesh = rings[i].ring.get();
        if (!cp || !mesh) continue;
        // Only the first active ring qualifies, because next_ is set right after. A ring with a
        // missing handle was skipped above and cannot be next.
        const bool isNext = next_ < 0 && cp->activeInHierarchy();
        if (isNext) next_ = static_cast<int>(i);
        eng::Material& material = mesh->ownMaterial();
        material.setColor(isNext ? nextColor : restColor);
        const bool lit = !(isNext && glow);
        material.setShading(lit ? eng::Shading::Lit : eng::Shading::Unlit);
        material.setFogged(lit);
        // With the default values the scale swings between 0.94 and 1.06.
        const float s = isNext ? nextScale * (1.0f + pulse * std::sin(phase_)) : 1.0f;
        mesh->object().placement().setLocalScale(eng::Vec3(s));
    }
}

}  // namespace play
