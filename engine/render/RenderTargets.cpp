/*
 * Keeps an offscreen framebuffer for each 3D view, keyed by the view's address, so that its
 * picture can be used as a texture. For each view and frame, begin() builds or reuses the target
 * and binds it, the caller draws, end() resolves any multisampling and goes back to the default
 * framebuffer, and texture() then hands out the result for that same frame. sweep() frees targets
 * that have gone undrawn. If a required GL function could not be loaded, no target is ever made.
 */
#include "engine/render/RenderTargets.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/Log.h"

namespace eng {

// Borrows the state and its GL table, which must outlive this object because the destructor still
// calls GL through them.
RenderTargets::RenderTargets(GlState& state) : state_(&state), gl_(&state.gl()) {
    const GlApi& gl = *gl_;
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(gl.procAddress(name));
        return fn != nullptr;
    };
    // Tries the load first and then records the name, so every pointer is filled in and missing_
    // keeps the first failure.
    auto need = [&](auto& fn, const char* name) {
        if (!get(fn, name) && missing_.empty()) missing_ = name;
    };
    need(fbo_.GenFramebuffers, "glGenFramebuffers");
    need(fbo_.DeleteFramebuffers, "glDeleteFramebuffers");
    need(fbo_.BindFramebuffer, "glBindFramebuffer");
    need(fbo_.FramebufferTexture2D, "glFramebufferTexture2D");
    need(fbo_.GenRenderbuffers, "glGenRenderbuffers");
    need(fbo_.DeleteRenderbuffers, "glDeleteRenderbuffers");
    need(fbo_.BindRenderbuffer, "glBindRenderbuffer");
    need(fbo_.RenderbufferStorage, "glRenderbufferStorage");
    need(fbo_.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    need(fbo_.CheckFramebufferStatus, "glCheckFramebufferStatus");
    if (!missing_.empty()) {
        Log::error("RENDER: no 3D views in the UI: {} is missing", missing_);
        return;
    }
    // Multisampling is optional and needs both functions: one to allocate the samples, the other
    // to resolve them into the texture.
    if (get(fbo_.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample") &&
        get(fbo_.BlitFramebuffer, "glBlitFramebuffer")) {
        GLint samples = 0;
        gl_->GetIntegerv(GL_MAX_SAMPLES, &samples);
        maxSamples_ = std::max(0, static_cast<int>(samples));
    }
}

// Deletes GL objects, so the context must still be current.
RenderTargets::~RenderTargets() {
    for (auto& entry : targets_) release(entry.second);
}

// On success the reason is set to an empty string.
bool RenderTargets::available(std::string* why) const {
    if (why) *why = missing_;
    return missing_.empty();
}

void RenderTargets::release(Target& t) {
    if (!missing_.empty()) return;
    for (GLuint* f : {&t.framebuffer, &t.msFramebuffer})
        if (*f) fbo_.DeleteFramebuffers(1, f);
    for (GLuint* r : {&t.depth, &t.msColor, &t.msDepth})
        if (*r) fbo_.DeleteRenderbuffers(1, r);
    if (t.color) gl_->DeleteTextures(1, &t.color);
    // Zeroed names stop a second delete, and the zero framebuffer makes begin() build again.
    t = Target{};
}

// Leaves no renderbuffer bound; the caller owns the returned name.
GLuint RenderTargets::renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint id = 0;
    fbo_.GenRenderbuffers(1, &id);
    fbo_.BindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 1)
        fbo_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        fbo_.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    fbo_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    return id;
}

// Replaces whatever the target held. It leaves one of the new framebuffers or the default one
// bound, so begin() binds what it needs afterwards.
bool RenderTargets::build(Target& t, int width, int height, int samples) {
    release(t);
    // Noted before the outcome is known, so after a failure begin() sees the same request and
    // turns it down without building again while the entry lasts.
    t.width = width;
    t.height = height;
    t.samples = samples;
    gl_->GenTextures(1, &t.color);
    // GL may hand out a name that release() has just deleted, so the state tracker is told of the
    // new object before the bind.
    state_->newObject(t.color);
    state_->bindTexture(t.color);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only one mip level, and GL's default minifying filter expects a full chain, so a
    // plain linear filter is needed for the texture to be usable.
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    state_->bindTexture(0);
    t.depth = renderbuffer(GL_DEPTH_COMPONENT24, width, height, 1);
    fbo_.GenFramebuffers(1, &t.framebuffer);
    fbo_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    fbo_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    fbo_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.complete = fbo_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The single-sampled framebuffer must be complete first, as end() resolves the samples into
    // it.
    if (t.complete && samples > 1) {
        t.msColor = renderbuffer(GL_RGBA8, width, height, samples);
        t.msDepth = renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
        fbo_.GenFramebuffers(1, &t.msFramebuffer);
        fbo_.BindFramebuffer(GL_FRAMEBUFFER, t.msFramebuffer);
        fbo_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        fbo_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
        if (fbo_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Still drawable, only without smoothed edges.
            Log::error("RENDER: a {}x{} 3D view with {} samples is incomplete; drawing it single-sampled", width,
                       height, samples);
            fbo_.DeleteFramebuffers(1, &t.msFramebuffer);
            fbo_.DeleteRenderbuffers(1, &t.msColor);
            fbo_.DeleteRenderbuffers(1, &t.msDepth);
            // Zero sends begin() to the plain framebuffer and lets end() skip the resolve.
            // t.samples keeps the requested count, so the failed setup is not tried again each
            // frame.
            t.msFramebuffer = t.msColor = t.msDepth = 0;
        }
    }
    if (!t.complete) Log::error("RENDER: the framebuffer of a {}x{} 3D view is incomplete", width, height);
    return t.complete;
}

// Returns true with the view's framebuffer bound and its viewport set; width and height then hold
// the clamped size to draw at. On false there is nothing to draw into.
bool RenderTargets::begin(const RenderTexture& view, std::uint64_t frame, int& width, int& height) {
    if (!missing_.empty() || view.width <= 0 || view.height <= 0) return false;
    width = std::clamp(view.width, 1, RenderTexture::kMaxSize);
    height = std::clamp(view.height, 1, RenderTexture::kMaxSize);
    // Limits the request to what the driver offers, and to at least 1: 8 samples with a maximum of
    // 4 become 4, and 0 becomes 1.
    const int samples = std::min(std::max(view.samples, 1), std::max(maxSamples_, 1));
    // The address is the key, so a view must stay at the same place in memory to keep its target.
    Target& t = targets_[&view];
    if (t.width != width || t.height != height || t.samples != samples || !t.framebuffer) {
        if (!build(t, width, height, samples)) {
            fbo_.BindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    } else if (!t.complete) {
        return false;
    }
    fbo_.BindFramebuffer(GL_FRAMEBUFFER, t.msFramebuffer ? t.msFramebuffer : t.framebuffer);
    // Stamped only when drawing can go ahead; texture() and sweep() both rely on it.
    t.drawnFrame = frame;
    state_->viewport(0, 0, width, height);
    return true;
}

// Must follow the drawing, since until the blit a multisampled picture has not reached the
// texture. The viewport stays as begin() set it.
void RenderTargets::end(const RenderTexture& view) {
    if (!missing_.empty()) return;
    const auto it = targets_.find(&view);
    if (it != targets_.end() && it->second.msFramebuffer) {
        const Target& t = it->second;
        fbo_.BindFramebuffer(GL_READ_FRAMEBUFFER, t.msFramebuffer);
        fbo_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.framebuffer);
        // Source and destination rectangles match, as a multisample resolve requires. Only colour
        // is copied; depth is not needed once the view is drawn.
        fbo_.BlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    fbo_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives 0 for an unknown view, a failed target or one not begun in this frame, so an old picture
// is not shown as current.
GLuint RenderTargets::texture(const RenderTexture* view, std::uint64_t frame) const {
    const auto it = targets_.find(view);
    if (it == targets_.end() || it->second.drawnFrame != frame || !it->second.complete) return 0;
    return it->second.color;
}

void RenderTargets::sweep(std::uint64_t frame, std::uint64_t maxIdleFrames) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        // With a limit of 60 at frame 100, a target last drawn at 39 goes and one drawn at 40
        // stays. The subtraction is unsigned, so frame must not be behind drawnFrame.
        if (frame - it->second.drawnFrame > maxIdleFrames) {
            release(it->second);
            // erase() returns the next entry, which keeps the loop valid; release() comes first,
            // while the GL names are still known.
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
