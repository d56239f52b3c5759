/*
 * Looks up the light and environment components that count for a scene, and works out how much of
 * an object's colour the fog leaves.
 */
#include "engine/render/Lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Placement.h"
#include "engine/render/SceneWalk.h"

namespace eng {

Vec3 DirectionalLight::direction() const { return placement().forward(); }

DirectionalLight* DirectionalLight::main(Engine& engine) { return findFirstLive<DirectionalLight>(engine); }

RenderEnvironment* RenderEnvironment::find(Engine& engine) { return findFirstLive<RenderEnvironment>(engine); }

float FogSettings::visibility(float distance) const {
    switch (mode) {
        case FogMode::None:
            return 1.0f;
        case FogMode::Linear:
            // With start 150 and end 900, distance 525 gives 375 / 750 = 0.5. The 1e-4 floor
            // avoids dividing by zero when end equals start.
            return std::clamp((end - distance) / std::max(end - start, 1e-4f), 0.0f, 1.0f);
        case FogMode::Exponential:
            return std::exp(-density * distance);
        case FogMode::ExponentialSquared: {
            const float d = density * distance;
            return std::exp(-d * d);
        }
    }
    return 1.0f;
}

}  // namespace eng
