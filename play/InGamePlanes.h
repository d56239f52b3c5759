#pragma once
// Hands the player's plane templates, in plane-number order, to the level
// controller's static list when created; the list outlives scene loads.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace play {

class InGamePlanes : public eng::Component {
public:
    std::vector<eng::TemplateRef> Planes;
    void onCreate() override;
};

}  // namespace play
