#pragma once
// What the renderer last set on its GL context (program, vertex array, array
// buffer, texture and sampler of unit 0, the switches it flips, blend,
// depth and cull settings, viewport and scissor) and the uniform values of
// each program, so that setting again what is already set costs no GL call.
//
// The cache is only right while every change to that state goes through it.
// Within the renderer everything does (the mesh and texture caches and the
// offscreen targets bind through it too). Between frames other code may use
// the context (tests, tools, a second renderer on the same window), so the
// renderer calls forgetBindings() at the start of every frame; uniform
// values live in the program objects, which no one else can reach, and are
// kept until forgetAll() (a program rebuilt or deleted). A record belongs to
// one context: a new context comes with a new renderer and a new record.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/GlApi.h"

namespace eng {

class GlState {
public:
    explicit GlState(const GlApi& gl) : gl_(&gl) {}

    const GlApi& gl() const { return *gl_; }

    // Assumes nothing about what is bound, enabled or set.
    void forgetBindings();
    // That, and forgets every program's uniform values.
    void forgetAll();
    // A name GL has just handed out for a new object: it may be that of one
    // deleted while bound, which GL unbound then; no binding is assumed
    // under that name any longer.
    void newObject(GLuint name);

    void useProgram(GLuint program);
    void bindVertexArray(GLuint vertexArray);
    void bindArrayBuffer(GLuint buffer);
    // GL_TEXTURE_2D of texture unit 0 (the only unit the renderer uses).
    void bindTexture(GLuint texture);
    void bindSampler(GLuint sampler);  // of unit 0

    // GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST or GL_SCISSOR_TEST; others pass straight through.
    void setEnabled(GLenum capability, bool on);
    void blendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
    void depthMask(bool write);
    void depthFunc(GLenum func);
    void cullFace(GLenum face);
    void frontFace(GLenum winding);
    void viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void scissor(GLint x, GLint y, GLsizei width, GLsizei height);

    // Uniforms of the program in use; a location of -1 (not in the
    // program) sets nothing, as in GL.
    void uniform(GLint location, float x);
    void uniform(GLint location, float x, float y);
    void uniform(GLint location, float x, float y, float z);
    void uniform(GLint location, float x, float y, float z, float w);
    void uniformMatrix3(GLint location, const float* columnMajor9);
    // `count` (1 or 2) matrices of an array uniform, one after the other.
    void uniformMatrix4(GLint location, const float* columnMajor16, int count = 1);

private:
    enum class Tri : std::uint8_t { Unknown, Off, On };
    enum class Shape : std::uint8_t { None, F1, F2, F3, F4, M3, M4, M4x2 };
    struct Slot {
        Shape shape = Shape::None;
        std::array<float, 32> value{};
    };
    struct ProgramUniforms {
        GLuint program = 0;
        std::vector<Slot> slots;  // by location
    };
    static constexpr GLint kCachedLocations = 64;  // higher ones are set every time

    // True when the uniform at `location` must be sent (and records `values`).
    bool uniformChanges(GLint location, Shape shape, const float* values, int count);
    Tri* capability(GLenum cap);

    // kUnknown: not known (forgotten, or never set).
    static constexpr GLuint kUnknown = 0xFFFFFFFFu;
    const GlApi* gl_;
    GLuint program_ = kUnknown, vertexArray_ = kUnknown, arrayBuffer_ = kUnknown, texture_ = kUnknown,
           sampler_ = kUnknown, activeUnit_ = kUnknown;
    Tri blend_ = Tri::Unknown, cull_ = Tri::Unknown, depthTest_ = Tri::Unknown, scissorTest_ = Tri::Unknown;
    Tri depthMask_ = Tri::Unknown;
    std::array<GLenum, 4> blendFunc_{kUnknown, kUnknown, kUnknown, kUnknown};
    GLenum depthFunc_ = kUnknown, cullFace_ = kUnknown, frontFace_ = kUnknown;
    bool viewportKnown_ = false, scissorKnown_ = false;
    std::array<GLint, 4> viewport_{}, scissor_{};
    std::vector<ProgramUniforms> uniforms_;
    ProgramUniforms* current_ = nullptr;  // uniforms of program_, when known
};

}  // namespace eng
