#pragma once
// Owning wrappers for OpenGL objects (buffers, vertex arrays, textures,
// samplers, programs): move-only, deleted with the function table of the
// context that made them. They must die while that context is alive and
// current (the renderer keeps the context alive for as long as it lives).
#include <string>
#include <utility>

#include "engine/render/GlApi.h"

namespace eng {

class GlObject {
public:
    enum class Kind { Buffer, VertexArray, Texture, Sampler, Program };

    GlObject() = default;
    GlObject(const GlApi& gl, Kind kind, GLuint id) : gl_(&gl), kind_(kind), id_(id) {}
    ~GlObject() { release(); }
    GlObject(GlObject&& o) noexcept : gl_(o.gl_), kind_(o.kind_), id_(std::exchange(o.id_, 0)) {}
    GlObject& operator=(GlObject&& o) noexcept {
        if (this != &o) {
            release();
            gl_ = o.gl_;
            kind_ = o.kind_;
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

    static GlObject buffer(const GlApi& gl);
    static GlObject vertexArray(const GlApi& gl);
    static GlObject texture(const GlApi& gl);
    static GlObject sampler(const GlApi& gl);

private:
    void release();

    const GlApi* gl_ = nullptr;
    Kind kind_ = Kind::Buffer;
    GLuint id_ = 0;
};

// A linked shader program and its uniform look-up.
class GlProgram {
public:
    GlProgram() = default;
    // Compiles and links; on failure returns an empty program and the
    // compiler's log in `error`.
    static GlProgram build(const GlApi& gl, const std::string& vertexSource, const std::string& fragmentSource,
                           std::string* error);

    explicit operator bool() const { return static_cast<bool>(program_); }
    GLuint id() const { return program_.id(); }
    GLint uniform(const char* name) const;

private:
    const GlApi* gl_ = nullptr;
    GlObject program_;
};

}  // namespace eng
