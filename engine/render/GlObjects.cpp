/*
 * Creates GL names inside move-only owners, deletes them by kind, and turns two shader sources
 * into a linked program. The factories wrap a freshly generated name at once; release() later
 * gives it back through the same function table. build() runs compile() for each stage and
 * attaches the results, and a compile or link error comes back as an empty program plus the
 * driver's log.
 */
#include "engine/render/GlObjects.h"

#include <vector>

namespace eng {

GlObject GlObject::buffer(const GlApi& gl) {
    GLuint id = 0;
    gl.GenBuffers(1, &id);
    return {gl, Kind::Buffer, id};
}

GlObject GlObject::vertexArray(const GlApi& gl) {
    GLuint id = 0;
    gl.GenVertexArrays(1, &id);
    return {gl, Kind::VertexArray, id};
}

GlObject GlObject::texture(const GlApi& gl) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    return {gl, Kind::Texture, id};
}

GlObject GlObject::sampler(const GlApi& gl) {
    GLuint id = 0;
    gl.GenSamplers(1, &id);
    return {gl, Kind::Sampler, id};
}

void GlObject::release() {
    // Default-made and moved-from objects hold id 0, so they end here without a GL call.
    if (!id_ || !gl_) return;
    switch (kind_) {
        case Kind::Buffer: gl_->DeleteBuffers(1, &id_); break;
        case Kind::VertexArray: gl_->DeleteVertexArrays(1, &id_); break;
        case Kind::Texture: gl_->DeleteTextures(1, &id_); break;
        case Kind::Sampler: gl_->DeleteSamplers(1, &id_); break;
        case Kind::Program: gl_->DeleteProgram(id_); break;
    }
    id_ = 0;
}

namespace {

GLuint compile(const GlApi& gl, GLenum type, const std::string& source, std::string* error) {
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL counts the terminator in the length; keeping at least one zeroed char makes
        // log.data() a valid empty string when there is no log.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram GlProgram::build(const GlApi& gl, const std::string& vs, const std::string& fs, std::string* error) {
    const GLuint v = compile(gl, GL_VERTEX_SHADER, vs, error);
    if (!v) return {};
    const GLuint f = compile(gl, GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        // Not attached to a program yet, so the vertex shader has to be deleted by hand.
        gl.DeleteShader(v);
        return {};
    }
    GlProgram p;
    p.gl_ = &gl;
    p.program_ = GlObject(gl, GlObject::Kind::Program, gl.CreateProgram());
    gl.AttachShader(p.program_.id(), v);
    gl.AttachShader(p.program_.id(), f);
    gl.LinkProgram(p.program_.id());
    gl.DeleteShader(v);  // flagged; freed with the program
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p.program_.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl.GetProgramiv(p.program_.id(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        gl.GetProgramInfoLog(p.program_.id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        // Returning drops p, whose owner deletes the program and with it the two flagged shaders.
        return {};
    }
    return p;
}

// An empty program answers -1, which GlState's uniform setters ignore.
GLint GlProgram::uniform(const char* name) const { return gl_ ? gl_->GetUniformLocation(program_.id(), name) : -1; }

}  // namespace eng
