/*
 * Keeps GPU copies of meshes and images, keyed by the address of the CPU object and uploaded again
 * when its version changes. MeshCache finds an entry, directly or through a caller's hint, and
 * passes it to refresh(); TextureCache does lookup and upload together in fetch(). As an address
 * can be reused after its object dies, entries for shared objects also hold a weak owner to tell
 * old from new. sweep() drops entries together with their GL objects, so the context must be
 * current then.
 */
#include "engine/render/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"

namespace eng {

namespace {
struct MeshVertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};

void attribute(const GlApi& gl, GLuint location, GLint size, std::size_t offset, GLsizei stride) {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}
}  // namespace

const GpuMesh& MeshCache::get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame) {
    return refresh(entries_[mesh.get()], mesh, frame);
}

const GpuMesh& MeshCache::get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame, Hint& hint) {
    // A sweep may have erased the hinted entry, so the pointer is followed only while the sweep
    // count is the one stored with it.
    if (hint.entry && hint.mesh == mesh.get() && hint.sweeps == sweeps_) return refresh(*hint.entry, mesh, frame);
    Entry& e = entries_[mesh.get()];
    hint = {mesh.get(), &e, sweeps_};
    return refresh(e, mesh, frame);
}

const GpuMesh& MeshCache::refresh(Entry& e, const std::shared_ptr<Mesh>& mesh, std::uint64_t frame) {
    // Same control block as the live `mesh` means the same, still living mesh
    // (no atomic lock/unlock on every draw).
    const bool sameOwner = !e.owner.owner_before(mesh) && !mesh.owner_before(e.owner);
    // An entry just created has an empty owner, which differs from that of a live mesh, so it is
    // uploaded whatever its version.
    if (!sameOwner || e.version != mesh->version()) {
        e.owner = mesh;
        e.version = mesh->version();
        upload(*mesh, e.gpu);
    }
    e.lastUsed = frame;
    return e.gpu;
}

void MeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    GlState& state = *state_;
    const GlApi& gl = state.gl();
    if (!gpu.vertexArray) {
        gpu.vertexArray = GlObject::vertexArray(gl);
        gpu.vertices = GlObject::buffer(gl);
        gpu.indices = GlObject::buffer(gl);
        for (const GlObject* o : {&gpu.vertexArray, &gpu.vertices, &gpu.indices}) state.newObject(o->id());
        state.bindVertexArray(gpu.vertexArray.id());
        state.bindArrayBuffer(gpu.vertices.id());
        // The index buffer binding belongs to the bound vertex array, not to GlState's record, so
        // it goes straight to GL and has to follow bindVertexArray().
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        attribute(gl, 0, 3, offsetof(MeshVertex, position), stride);
        attribute(gl, 1, 3, offsetof(MeshVertex, normal), stride);
        attribute(gl, 2, 4, offsetof(MeshVertex, color), stride);
        attribute(gl, 3, 2, offsetof(MeshVertex, uv), stride);
    }
    std::vector<MeshVertex> data(mesh.positions.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        // Attribute arrays may be shorter than positions: the remaining vertices get an upward
        // normal, opaque white and uv 0.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0.0f, 1.0f, 0.0f);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        const Vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        data[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {t.x, t.y}};
    }
    // Only in-range indices reach the GPU.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Whole triangles are kept or dropped: with 4 vertices, (0, 1, 2) stays and (1, 2, 4) goes. Of
    // seven indices the last is ignored.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (mesh.indices[t] < data.size() && mesh.indices[t + 1] < data.size() && mesh.indices[t + 2] < data.size())
            indices.insert(indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    state.bindVertexArray(gpu.vertexArray.id());
    state.bindArrayBuffer(gpu.vertices.id());
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(),
                  GL_STATIC_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
    state.bindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());

    const Bounds b = mesh.bounds();
    gpu.center = b.center();
    gpu.radius = 0.0f;
    for (const Vec3& p : mesh.positions) gpu.radius = std::max(gpu.radius, magnitude(p - gpu.center));
}

void MeshCache::sweep() {
    ++sweeps_;
    std::erase_if(entries_, [](const auto& kv) { return kv.second.owner.expired(); });
}

TextureCache::Entry* TextureCache::fetch(const Image& image, bool mipmaps, std::uint64_t frame) {
    const std::size_t bytes = static_cast<std::size_t>(std::max(image.width, 0)) *
                              static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    // Negative sizes count as 0. A 2 x 2 image needs 16 bytes; with fewer, GL would read past the
    // end of the pixels.
    if (bytes == 0 || image.rgba.size() < bytes) return nullptr;
    GlState& state = *state_;
    const GlApi& gl = state.gl();
    Entry& e = entries_[&image];
    const bool stale = !e.texture || e.version != image.version || e.width != image.width || e.height != image.height;
    if (stale) {
        if (!e.texture) {
            e.texture = GlObject::texture(gl);
            state.newObject(e.texture.id());
        }
        state.bindTexture(e.texture.id());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.rgba.data());
        e.version = image.version;
        e.width = image.width;
        e.height = image.height;
        // The upload replaces level 0 only, so the smaller levels are out of date until generated
        // again.
        e.mipmapped = false;
    }
    if (mipmaps && !e.mipmapped) {
        state.bindTexture(e.texture.id());
        gl.GenerateMipmap(GL_TEXTURE_2D);
        e.mipmapped = true;
    }
    e.lastUsed = frame;
    return &e;
}

// Returns 0 for an unusable image. A hit may leave the bindings alone, so the caller has to bind
// the name itself.
GLuint TextureCache::get(const Image& image, bool mipmaps, std::uint64_t frame) {
    Entry* e = fetch(image, mipmaps, frame);
    return e ? e->texture.id() : 0;
}

GLuint TextureCache::get(const std::shared_ptr<Image>& image, bool mipmaps, std::uint64_t frame) {
    if (!image) return 0;
    // Must precede fetch(): a new image may have the same version and size as the dead one, whose
    // pixels would then pass for up to date.
    if (auto it = entries_.find(image.get()); it != entries_.end() && it->second.shared &&
                                               (it->second.owner.owner_before(image) || image.owner_before(it->second.owner)))
        entries_.erase(it);  // a new image at the address of a dead one
    Entry* e = fetch(*image, mipmaps, frame);
    if (!e) return 0;
    e->shared = true;
    e->owner = image;
    return e->texture.id();
}

void TextureCache::sweep(std::uint64_t frame, std::uint64_t maxIdleFrames) {
    std::erase_if(entries_, [&](const auto& kv) {
        const Entry& e = kv.second;
        if (e.shared) return e.owner.expired();
        // With a limit of 60, a texture last used in frame 100 survives the sweep of frame 160 and
        // goes in 161. The difference is unsigned, so frame must not lie before lastUsed.
        return frame - e.lastUsed > maxIdleFrames;
    });
}

}  // namespace eng
