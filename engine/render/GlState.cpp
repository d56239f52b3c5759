/*
 * Compares requested state with a remembered copy, calls GL only on a difference, then updates the
 * copy. Bindings and switches are unknown at first and again after forgetBindings(); unknown
 * matches no real request, so the next setter call gets through. Uniform values are kept apart,
 * per program: useProgram() points current_ at the record of that program, and the uniform setters
 * compare against it. So useProgram() has to come before uniforms are set, also after
 * forgetBindings(), which clears current_.
 */
#include "engine/render/GlState.h"

#include <algorithm>
#include <cstring>

namespace eng {

void GlState::forgetBindings() {
    program_ = vertexArray_ = arrayBuffer_ = texture_ = sampler_ = activeUnit_ = kUnknown;
    blend_ = cull_ = depthTest_ = scissorTest_ = depthMask_ = Tri::Unknown;
    blendFunc_ = {kUnknown, kUnknown, kUnknown, kUnknown};
    depthFunc_ = cullFace_ = frontFace_ = kUnknown;
    // Any four integers could be a real rectangle, so flags mark these two as unknown instead of a
    // special value.
    viewportKnown_ = scissorKnown_ = false;
    current_ = nullptr;
}

void GlState::forgetAll() {
    forgetBindings();
    uniforms_.clear();
}

// Say texture 7 is deleted while bound and GL hands out 7 again: GL now has 0 bound, but texture_
// still says 7, and bindTexture(7) would be skipped. Names of different kinds may coincide; a
// false match merely costs one extra bind.
void GlState::newObject(GLuint name) {
    for (GLuint* bound : {&vertexArray_, &arrayBuffer_, &texture_, &sampler_})
        if (*bound == name) *bound = kUnknown;
}

void GlState::useProgram(GLuint program) {
    if (program_ == program) return;
    gl_->UseProgram(program);
    program_ = program;
    current_ = nullptr;
    if (program == 0) return;
    const auto it = std::find_if(uniforms_.begin(), uniforms_.end(),
                                 [program](const ProgramUniforms& u) { return u.program == program; });
    if (it != uniforms_.end()) {
        current_ = &*it;
    } else {
        // push_back may move the records in memory, so current_ is taken from the vector
        // afterwards.
        uniforms_.push_back({program, {}});
        current_ = &uniforms_.back();
    }
}

void GlState::bindVertexArray(GLuint vertexArray) {
    if (vertexArray_ == vertexArray) return;
    gl_->BindVertexArray(vertexArray);
    vertexArray_ = vertexArray;
}

void GlState::bindArrayBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) return;
    gl_->BindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer_ = buffer;
}

void GlState::bindTexture(GLuint texture) {
    // The unit is set even when the texture is already bound, because callers go on to upload to
    // whichever unit is active.
    if (activeUnit_ != GL_TEXTURE0) {
        gl_->ActiveTexture(GL_TEXTURE0);
        activeUnit_ = GL_TEXTURE0;
    }
    if (texture_ == texture) return;
    gl_->BindTexture(GL_TEXTURE_2D, texture);
    texture_ = texture;
}

void GlState::bindSampler(GLuint sampler) {
    if (sampler_ == sampler) return;
    gl_->BindSampler(0, sampler);
    sampler_ = sampler;
}

GlState::Tri* GlState::capability(GLenum cap) {
    switch (cap) {
        case GL_BLEND: return &blend_;
        case GL_CULL_FACE: return &cull_;
        case GL_DEPTH_TEST: return &depthTest_;
        case GL_SCISSOR_TEST: return &scissorTest_;
        default: return nullptr;
    }
}

void GlState::setEnabled(GLenum cap, bool on) {
    Tri* known = capability(cap);
    const Tri wanted = on ? Tri::On : Tri::Off;
    // A capability without a record yields null here and reaches GL each time.
    if (known && *known == wanted) return;
    if (on)
        gl_->Enable(cap);
    else
        gl_->Disable(cap);
    if (known) *known = wanted;
}

void GlState::blendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    const std::array<GLenum, 4> wanted{srcRgb, dstRgb, srcAlpha, dstAlpha};
    if (blendFunc_ == wanted) return;
    gl_->BlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
    blendFunc_ = wanted;
}

void GlState::depthMask(bool write) {
    const Tri wanted = write ? Tri::On : Tri::Off;
    if (depthMask_ == wanted) return;
    gl_->DepthMask(write ? GL_TRUE : GL_FALSE);
    depthMask_ = wanted;
}

void GlState::depthFunc(GLenum func) {
    if (depthFunc_ == func) return;
    gl_->DepthFunc(func);
    depthFunc_ = func;
}

void GlState::cullFace(GLenum face) {
    if (cullFace_ == face) return;
    gl_->CullFace(face);
    cullFace_ = face;
}

void GlState::frontFace(GLenum winding) {
    if (frontFace_ == winding) return;
    gl_->FrontFace(winding);
    frontFace_ = winding;
}

void GlState::viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    const std::array<GLint, 4> wanted{x, y, width, height};
    if (viewportKnown_ && viewport_ == wanted) return;
    gl_->Viewport(x, y, width, height);
    viewport_ = wanted;
    viewportKnown_ = true;
}

void GlState::scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    const std::array<GLint, 4> wanted{x, y, width, height};
    if (scissorKnown_ && scissor_ == wanted) return;
    gl_->Scissor(x, y, width, height);
    scissor_ = wanted;
    scissorKnown_ = true;
}

// Callers rule out negative locations first, as the location becomes an index. With no current
// record, or from location 64 up, the value is sent unrecorded. Slots grow on demand: location 5
// in an empty record makes six, whose shape None matches no setter and so forces the first send.
bool GlState::uniformChanges(GLint location, Shape shape, const float* values, int count) {
    if (!current_ || location >= kCachedLocations) return true;
    std::vector<Slot>& slots = current_->slots;
    if (static_cast<std::size_t>(location) >= slots.size()) slots.resize(static_cast<std::size_t>(location) + 1);
    Slot& slot = slots[static_cast<std::size_t>(location)];
    // Bitwise: a value is skipped only when GL would receive the very same bits.
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(float);
    // Without the shape test, a vec2 (1, 0) would pass for a stored vec3 (1, 0, 5), whose first
    // two floats agree.
    if (slot.shape == shape && std::memcmp(slot.value.data(), values, bytes) == 0) return false;
    slot.shape = shape;
    std::memcpy(slot.value.data(), values, bytes);
    return true;
}

void GlState::uniform(GLint location, float x) {
    if (location < 0 || !uniformChanges(location, Shape::F1, &x, 1)) return;
    gl_->Uniform1f(location, x);
}

void GlState::uniform(GLint location, float x, float y) {
    const float v[2] = {x, y};
    if (location < 0 || !uniformChanges(location, Shape::F2, v, 2)) return;
    gl_->Uniform2f(location, x, y);
}

void GlState::uniform(GLint location, float x, float y, float z) {
    const float v[3] = {x, y, z};
    if (location < 0 || !uniformChanges(location, Shape::F3, v, 3)) return;
    gl_->Uniform3f(location, x, y, z);
}

void GlState::uniform(GLint location, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    if (location < 0 || !uniformChanges(location, Shape::F4, v, 4)) return;
    gl_->Uniform4f(location, x, y, z, w);
}

void GlState::uniformMatrix3(GLint location, const float* m) {
    if (location < 0 || !uniformChanges(location, Shape::M3, m, 9)) return;
    gl_->UniformMatrix3fv(location, 1, GL_FALSE, m);
}

void GlState::uniformMatrix4(GLint location, const float* m, int count) {
    // Two matrices fill the 32 floats of a slot, so a larger count would overrun it.
    count = std::clamp(count, 1, 2);
    if (location < 0 || !uniformChanges(location, count == 1 ? Shape::M4 : Shape::M4x2, m, 16 * count)) return;
    gl_->UniformMatrix4fv(location, count, GL_FALSE, m);
}

}  // namespace eng
