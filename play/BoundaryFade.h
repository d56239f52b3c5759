#pragma once
// Shows the course boundary only where it matters: each wall's material is
// fully clear while the camera is further than `fadeDistance` from it and
// grows to the wall colour's alpha as the camera reaches it, so a pilot
// heading out sees the wall come up a few hundred units before touching it.
// The wall's renderer is off while the wall is clear.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

namespace play {

class BoundaryFade : public eng::Component {
public:
    struct Wall {
        eng::Handle<eng::MeshRenderer> renderer;
        std::shared_ptr<eng::Material> material;  // the wall's own
        eng::Vec3 inward;  // unit normal pointing into the course
        eng::Vec3 point;   // a point on the wall's inner face
    };
    std::vector<Wall> walls;
    eng::Color color{1.0f, 0.35f, 0.2f, 0.45f};
    float fadeDistance = 400.0f;

    // The alpha of a wall `distance` units away (negative: beyond it).
    float alphaAt(float distance) const;

    void onFrameTick() override;
};

}  // namespace play
