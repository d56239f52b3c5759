#pragma once
// The developer screen "AdsTest", from its scene file: one button per
// AdsTest operation (labels from the file) in a grid, and the game's
// services (GameServicesBuilder.h), so that it works when started on its
// own with --scene.
#include <memory>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"

namespace content {

class AdsTestSceneBuilder {
public:
    AdsTestSceneBuilder(std::shared_ptr<const ContentLibrary> library, const AdsTestSceneData& data)
        : library_(std::move(library)), data_(data) {}

    void build(eng::Scene& scene) const;

private:
    std::shared_ptr<const ContentLibrary> library_;
    AdsTestSceneData data_;
};

}  // namespace content
