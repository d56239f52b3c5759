/*
 * Builds a look's meshes one by one on first request and keeps them, so later callers share the
 * same objects. The look is copied, and the propeller mounts are worked out at construction.
 */
#include "content/game/PlaneMeshes.h"

namespace content::game {

PlaneMeshes::PlaneMeshes(const PlaneLook& look) : look_(look), propellerMounts_(PlaneModels::propellerMounts(look)) {}

const std::shared_ptr<eng::Mesh>& PlaneMeshes::body() {
    if (!body_) body_ = std::make_shared<eng::Mesh>(PlaneModels::body(look_));
    return body_;
}

const std::shared_ptr<eng::Mesh>& PlaneMeshes::propeller() {
    if (!propeller_) propeller_ = std::make_shared<eng::Mesh>(PlaneModels::propeller());
    return propeller_;
}

const std::shared_ptr<eng::Mesh>& PlaneMeshes::disc() {
    if (!disc_) disc_ = std::make_shared<eng::Mesh>(PlaneModels::propellerDisc());
    return disc_;
}

}  // namespace content::game
