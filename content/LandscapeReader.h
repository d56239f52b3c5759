#pragma once
// Reads a level's landscape: the terrain generator with its shape, the sky,
// the fog and the water. A level gives it inline (an object) or names a
// landscape file under the content folder (a text), so that the levels of a
// scene can share one. Throws eng::DataError.
#include <filesystem>

#include "content/ContentData.h"
#include "engine/data/DataNode.h"

namespace content {

class LandscapeReader {
public:
    explicit LandscapeReader(std::filesystem::path folder) : folder_(std::move(folder)) {}

    LandscapeData read(const eng::DataNode& landscape) const;
    // A boundary's "look": its colour, fade distance and posts.
    static BoundaryLook readBoundaryLook(const eng::DataNode& look);

private:
    LandscapeData readObject(const eng::DataNode& landscape) const;

    std::filesystem::path folder_;
};

}  // namespace content
