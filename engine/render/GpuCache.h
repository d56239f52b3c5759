#pragma once
// The renderer's GPU copies of CPU data: meshes (one vertex array per Mesh,
// uploaded again when its version changes, dropped once the Mesh is gone)
// and textures (one per Image, uploaded again when its version or size
// changes, dropped after some frames unused or once a shared Image is gone).
//
// Both bind what they upload through the renderer's GlState, so that its
// record of what is bound stays true.
//
// Limit: overlay images are known only by address; an Image destroyed and
// another made at the same address with the same size and version within the
// eviction window would show the old pixels. Bumping `version` on new
// content avoids it.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GlState.h"
#include "engine/render/Mesh.h"

namespace eng {

struct GpuMesh {
    GlObject vertexArray;
    GlObject vertices;
    GlObject indices;
    GLsizei indexCount = 0;
    Vec3 center{0.0f};  // bounding sphere in the mesh's own frame
    float radius = 0.0f;
};

class MeshCache {
    struct Entry;

public:
    // Where a caller that draws the same mesh frame after frame found its
    // entry last time; get() with it skips the look-up until a sweep.
    struct Hint {
        const Mesh* mesh = nullptr;
        Entry* entry = nullptr;
        std::uint64_t sweeps = 0;
    };

    explicit MeshCache(GlState& state) : state_(&state) {}
    // The GPU copy of a mesh, uploaded when new or changed.
    const GpuMesh& get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame);
    const GpuMesh& get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame, Hint& hint);
    // Drops copies of meshes that no longer exist.
    void sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        GpuMesh gpu;
    };
    const GpuMesh& refresh(Entry& e, const std::shared_ptr<Mesh>& mesh, std::uint64_t frame);
    void upload(const Mesh& mesh, GpuMesh& gpu);

    GlState* state_;
    std::unordered_map<const Mesh*, Entry> entries_;  // nodes stay put until erased
    std::uint64_t sweeps_ = 0;
};

class TextureCache {
public:
    explicit TextureCache(GlState& state) : state_(&state) {}
    // The texture of an image (0 when the image has no valid pixels).
    // `mipmaps`: the texture gets a mip chain (materials); overlays need none.
    GLuint get(const Image& image, bool mipmaps, std::uint64_t frame);
    // Keeps a shared image's entry until the image itself is gone.
    GLuint get(const std::shared_ptr<Image>& image, bool mipmaps, std::uint64_t frame);
    // Drops textures unused for `maxIdleFrames` frames or whose shared image is gone.
    void sweep(std::uint64_t frame, std::uint64_t maxIdleFrames);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        GlObject texture;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool mipmapped = false;
        bool shared = false;
        std::weak_ptr<Image> owner;
        std::uint64_t lastUsed = 0;
    };
    Entry* fetch(const Image& image, bool mipmaps, std::uint64_t frame);

    GlState* state_;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace eng
