/*
 * Loads the action asset, then caches pointers into it; members initialise in declaration order,
 * so asset_ exists before the lookups use it.
 */
#include "flight/PlaneInputs.h"

#include "engine/data/DataFolder.h"

namespace flight {

PlaneInputs::PlaneInputs(const eng::InputSystem* input, const eng::DataFolder& content)
    : asset_(eng::InputActionAsset::fromFile(content.root() / kFile, kFile, input)),
      plane_(&asset_.findMap("Plane")),
      direction_(&plane_->findAction("Direction")),
      touch_(&plane_->findAction("Touch")) {}

}  // namespace flight
