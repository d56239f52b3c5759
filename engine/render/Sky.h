#pragma once
// The sky: a procedural gradient from the horizon to the zenith, a sun disc
// with its glow (toward the scene's directional light) and a layer of
// clouds. The sky material's float property "_Rotation" turns the clouds
// about the vertical axis, in degrees (positive turns +z toward +x);
// "_CloudCover" (0..1) sets how much of the sky they fill. The renderer draws
// the first live Sky behind everything else; below the horizon it fades into
// the fog colour so that the terrain's fog meets it seamlessly.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {

class Engine;

class Sky : public Component {
public:
    static constexpr const char* kRotation = "_Rotation";
    static constexpr const char* kCloudCover = "_CloudCover";

    Sky();
    explicit Sky(std::shared_ptr<Material> material);

    // The sky material (shared: every holder sees the same "_Rotation").
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);

    Color zenith{0.16f, 0.42f, 0.86f, 1.0f};
    Color horizon{0.72f, 0.84f, 0.96f, 1.0f};
    Color sunColor{1.0f, 0.95f, 0.80f, 1.0f};
    Color cloudColor{1.0f, 1.0f, 1.0f, 1.0f};
    float sunSize = 1.0f;  // scales the sun disc

    // The first live sky of the running scenes, or null.
    static Sky* find(Engine& engine);
    // That sky's material, or null.
    static std::shared_ptr<Material> sceneMaterial(Engine& engine);

    // A material with the properties the sky reads ("_Rotation" 0, "_CloudCover" 0.45).
    static std::shared_ptr<Material> makeMaterial();

private:
    std::shared_ptr<Material> material_;
};

}  // namespace eng
