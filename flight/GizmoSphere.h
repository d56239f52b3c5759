#pragma once
// A marker for scene authors: a sphere of radius `Rad` in `color` at the
// object's position, for tools that show the scene's layout. It draws nothing
// and does nothing in the running game.
#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

namespace flight {

class GizmoSphere : public eng::Component {
public:
    eng::Color color{1.0f, 0.0f, 0.0f, 1.0f};
    float Rad = 1.0f;
};

}  // namespace flight
