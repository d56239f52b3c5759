#pragma once
// The renderer's offscreen targets for RenderTextures: per view a colour
// texture with a depth buffer, and, when the view asks for multisampling
// and the context has it, a multisampled colour and depth pair that is
// resolved into the texture after drawing. Targets are rebuilt when the
// view's size or samples change and dropped when unused for a while. The
// framebuffer functions come from the current context through the GL
// table's lookup, in a table of this object's own. Textures and the
// viewport are set through the renderer's GlState.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/GlState.h"
#include "engine/render/RenderTexture.h"

namespace eng {

class RenderTargets {
public:
    explicit RenderTargets(GlState& state);
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // False (with the first missing function) when the context has no framebuffer objects.
    bool available(std::string* why = nullptr) const;

    // Binds the framebuffer to draw the view into at its size (clamped) and
    // sets the viewport; false when it cannot be drawn (no size, no
    // framebuffer objects, an incomplete framebuffer).
    bool begin(const RenderTexture& view, std::uint64_t frame, int& width, int& height);
    // Resolves what was drawn into the view's texture and binds the window's framebuffer.
    void end(const RenderTexture& view);
    // The texture drawn for a view in `frame`, or 0.
    GLuint texture(const RenderTexture* view, std::uint64_t frame) const;
    // Drops targets unused for `maxIdleFrames` frames.
    void sweep(std::uint64_t frame, std::uint64_t maxIdleFrames);
    std::size_t size() const { return targets_.size(); }

private:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;           // resolved: texture + depth
        GLuint msFramebuffer = 0, msColor = 0, msDepth = 0;     // multisampled, when samples > 1
        int width = 0, height = 0, samples = 0;
        std::uint64_t drawnFrame = 0;
        bool complete = false;
    };
    struct Fbo {
        PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
        PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
        PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
        PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
        PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
        PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
        PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
        PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
        PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
        PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
        // Multisampling; without them views are drawn single-sampled.
        PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
        PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    };
    void release(Target& t);
    bool build(Target& t, int width, int height, int samples);
    GLuint renderbuffer(GLenum format, int width, int height, int samples);

    GlState* state_;
    const GlApi* gl_;
    Fbo fbo_;
    std::string missing_;
    int maxSamples_ = 0;
    std::unordered_map<const RenderTexture*, Target> targets_;
};

}  // namespace eng
