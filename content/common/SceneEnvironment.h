#pragma once
// The environment every scene builder sets up the same way: an
// "Environment" object with the render environment (linear fog, ambient
// light) and the sky, and a "Sun" with the directional light. Also the
// readers of the records several content files share (colours, sky, fog,
// particle presets); they throw eng::DataError.
#include "content/common/EnvironmentData.h"
#include "engine/core/Scene.h"
#include "engine/data/DataNode.h"
#include "engine/render/ParticleSystem.h"

namespace eng {
class Sky;
}

namespace content {

class SceneEnvironment {
public:
    // Returns the sky, for a builder that adds to it.
    static eng::Sky& build(eng::Scene& scene, const SkyData& sky, const FogData& fog);

    static eng::Color readColor(const eng::DataNode& node);  // three or four numbers 0..1
    static SkyData readSky(const eng::DataNode& node);
    static FogData readFog(const eng::DataNode& node);
    static eng::ParticleSettings readParticles(const eng::DataNode& node);
};

}  // namespace content
