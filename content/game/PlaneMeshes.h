#pragma once
// The meshes of one plane look, built on first use and shared by everything
// that wears the look (each instance of the plane, its victory plane and
// wreck, its ghost): a scene offers every garage plane but places one, and
// most of what is offered never needs its meshes at all.
#include <memory>
#include <vector>

#include "content/game/PlaneModels.h"
#include "engine/render/Mesh.h"

namespace content::game {

class PlaneMeshes {
public:
    explicit PlaneMeshes(const PlaneLook& look);

    const PlaneLook& look() const { return look_; }
    const std::vector<PropellerMount>& propellerMounts() const { return propellerMounts_; }
    const std::shared_ptr<eng::Mesh>& body();
    const std::shared_ptr<eng::Mesh>& propeller();
    const std::shared_ptr<eng::Mesh>& disc();  // the propellers' blur disc

private:
    PlaneLook look_;
    std::vector<PropellerMount> propellerMounts_;
    std::shared_ptr<eng::Mesh> body_, propeller_, disc_;
};

}  // namespace content::game
