#include "engine/render/RenderTargets.h"

#include <SDL2/SDL_video.h>

#include <algorithm>
#include <type_traits>

#include "engine/core/Log.h"

namespace eng {

RenderTargets::RenderTargets(const GlApi& gl) : gl_(&gl) {
    auto load = [this](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
        if (!fn && missing_.empty()) missing_ = name;
    };
    load(fbo_.GenFramebuffers, "glGenFramebuffers");
    load(fbo_.DeleteFramebuffers, "glDeleteFramebuffers");
    load(fbo_.BindFramebuffer, "glBindFramebuffer");
    load(fbo_.FramebufferTexture2D, "glFramebufferTexture2D");
    load(fbo_.GenRenderbuffers, "glGenRenderbuffers");
    load(fbo_.DeleteRenderbuffers, "glDeleteRenderbuffers");
    load(fbo_.BindRenderbuffer, "glBindRenderbuffer");
    load(fbo_.RenderbufferStorage, "glRenderbufferStorage");
    load(fbo_.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    load(fbo_.CheckFramebufferStatus, "glCheckFramebufferStatus");
    if (!missing_.empty()) Log::error("RENDER: no 3D views in the UI: {} is missing", missing_);
}

RenderTargets::~RenderTargets() {
    for (auto& [view, target] : targets_) release(target);
}

bool RenderTargets::available(std::string* why) const {
    if (why) *why = missing_;
    return missing_.empty();
}

void RenderTargets::release(Target& t) {
    if (!missing_.empty()) return;
    if (t.framebuffer) fbo_.DeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) fbo_.DeleteRenderbuffers(1, &t.depth);
    if (t.color) gl_->DeleteTextures(1, &t.color);
    t = Target{};
}

bool RenderTargets::build(Target& t, int width, int height) {
    release(t);
    t.width = width;
    t.height = height;
    gl_->GenTextures(1, &t.color);
    gl_->BindTexture(GL_TEXTURE_2D, t.color);
    gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_->BindTexture(GL_TEXTURE_2D, 0);
    fbo_.GenRenderbuffers(1, &t.depth);
    fbo_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    fbo_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    fbo_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    fbo_.GenFramebuffers(1, &t.framebuffer);
    fbo_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    fbo_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    fbo_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    t.complete = fbo_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!t.complete) Log::error("RENDER: the framebuffer of a {}x{} 3D view is incomplete", width, height);
    return t.complete;
}

bool RenderTargets::begin(const RenderTexture& view, std::uint64_t frame, int& width, int& height) {
    if (!missing_.empty() || view.width <= 0 || view.height <= 0) return false;
    width = std::clamp(view.width, 1, RenderTexture::kMaxSize);
    height = std::clamp(view.height, 1, RenderTexture::kMaxSize);
    Target& t = targets_[&view];
    if (t.width != width || t.height != height || !t.framebuffer) {
        if (!build(t, width, height)) {
            end();
            return false;
        }
    } else {
        if (!t.complete) return false;
        fbo_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    }
    t.drawnFrame = frame;
    gl_->Viewport(0, 0, width, height);
    return true;
}

void RenderTargets::end() {
    if (missing_.empty()) fbo_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint RenderTargets::texture(const RenderTexture* view, std::uint64_t frame) const {
    const auto it = targets_.find(view);
    if (it == targets_.end() || it->second.drawnFrame != frame || !it->second.complete) return 0;
    return it->second.color;
}

void RenderTargets::sweep(std::uint64_t frame, std::uint64_t maxIdleFrames) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame - it->second.drawnFrame > maxIdleFrames) {
            release(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
