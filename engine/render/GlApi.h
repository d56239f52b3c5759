#pragma once
// The OpenGL functions the renderer uses, loaded from the current context
// through the window's lookup (SDL_GL_GetProcAddress) into a table owned by
// that context (no global function pointers). Only functions that OpenGL ES 3.0 also has are
// listed, so a phone build can load the same table.
//
// Each entry can time itself: with a GlCallTimer set (setCallTimer), every
// call adds the calling thread's CPU time spent inside the driver, so a
// benchmark can tell the game's own main-thread cost from the GL driver's.
// Without one an entry costs a predictable branch beside the indirect call.
#include <GL/glcorearb.h>

#include <ctime>
#include <string>

namespace eng {

// The calling thread's CPU time inside timed GL calls (and anything else
// measured through it, such as the buffer swap).
class GlCallTimer {
public:
    static double threadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    template <class F>
    decltype(auto) measure(F&& call) {
        struct Add {
            GlCallTimer& timer;
            double start;
            ~Add() {
                timer.seconds_ += threadSeconds() - start;
                ++timer.calls_;
            }
        } add{*this, threadSeconds()};
        return call();
    }
    double seconds() const { return seconds_; }
    long calls() const { return calls_; }
    void reset() { seconds_ = 0.0, calls_ = 0; }

private:
    double seconds_ = 0.0;
    long calls_ = 0;
};

template <class Fn>
class GlEntry;

// One GL entry point: called like the function it holds.
template <class R, class... A>
class GlEntry<R(APIENTRY*)(A...)> {
public:
    using Function = R(APIENTRY*)(A...);
    R operator()(A... args) const {
        if (timer_) [[unlikely]]
            return timer_->measure([&]() -> R { return fn_(args...); });
        return fn_(args...);
    }
    Function fn_ = nullptr;
    GlCallTimer* timer_ = nullptr;
};

// X(type, name): the function gl<name> of type PFNGL<NAME>PROC.
#define SKY_GL_FUNCTIONS(X)                                          \
    X(PFNGLGETSTRINGPROC, GetString)                                  \
    X(PFNGLGETERRORPROC, GetError)                                    \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                              \
    X(PFNGLVIEWPORTPROC, Viewport)                                    \
    X(PFNGLSCISSORPROC, Scissor)                                      \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                \
    X(PFNGLCLEARPROC, Clear)                                          \
    X(PFNGLENABLEPROC, Enable)                                        \
    X(PFNGLDISABLEPROC, Disable)                                      \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                  \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                  \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                  \
    X(PFNGLCULLFACEPROC, CullFace)                                    \
    X(PFNGLFRONTFACEPROC, FrontFace)                                  \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                              \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                \
    X(PFNGLFINISHPROC, Finish)                                        \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                \
    X(PFNGLBUFFERDATAPROC, BufferData)                                \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)              \
    X(PFNGLGENTEXTURESPROC, GenTextures)                              \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                        \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                          \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                        \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                              \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                        \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                              \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                  \
    X(PFNGLCREATESHADERPROC, CreateShader)                            \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                            \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                          \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                              \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                    \
    X(PFNGLDELETESHADERPROC, DeleteShader)                            \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                          \
    X(PFNGLATTACHSHADERPROC, AttachShader)                            \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                              \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                  \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                          \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                  \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                  \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                  \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                  \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                  \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                    \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                    \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)

struct GlApi {
#define SKY_GL_MEMBER(type, name) GlEntry<type> name;
    SKY_GL_FUNCTIONS(SKY_GL_MEMBER)
#undef SKY_GL_MEMBER

    // The context's lookup of a GL function by name (null: not there).
    using ProcLookup = void* (*)(const char* name);

    // Loads every function from the current context through `lookup`, which
    // the table keeps for procAddress(); on failure names the first one missing.
    bool load(ProcLookup lookup, std::string* missing);
    // Another GL function of the current context (optional ones), or null.
    void* procAddress(const char* name) const { return lookup_ ? lookup_(name) : nullptr; }

    // Times every entry into `timer` from now on; null stops timing.
    void setCallTimer(GlCallTimer* timer);

private:
    ProcLookup lookup_ = nullptr;
};

}  // namespace eng
