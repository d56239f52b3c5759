#pragma once
// Turns the scene's sky: every frame the sky material's "_Rotation" grows by
// `SkyBoxSpeed` degrees per second. The material is shared by the scene, so
// the angle keeps growing for as long as this component lives.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
}

namespace flight {

class SkyBoxRotate : public eng::Component {
public:
    float SkyBoxSpeed = 1.0f;
    std::shared_ptr<eng::Material> sky;  // captured on the first frame

    void onFirstFrame() override;
    void onFrameTick() override;
};

}  // namespace flight
