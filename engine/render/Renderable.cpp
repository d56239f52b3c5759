/*
 * Gives a renderable its private material on first demand, by cloning or making one.
 */
#include "engine/render/Renderable.h"

namespace eng {

Material& Renderable::ownMaterial() {
    if (!ownsMaterial_ || !material_) {
        material_ = material_ ? material_->clone() : Material::make();
        ownsMaterial_ = true;
    }
    return *material_;
}

}  // namespace eng
