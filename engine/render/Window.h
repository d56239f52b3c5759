#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (or, with
// WindowConfig::gles, an OpenGL ES 3.0 context: the phone's graphics path,
// through SDL and Mesa on a desktop), resizable, high-DPI aware, with vsync and a full-screen toggle (F11 or
// setFullscreen). As an engine system its beginFrame() polls SDL's events:
// it handles the window's own (resize and DPI changes keep engine.screen()
// in drawable pixels with dpiScale = drawable / window size; close and quit
// call engine.requestQuit(); focus lost / gained and minimise / restore set
// paused()), then hands every event, its own included, to the listeners
// (the input layer subscribes here).
//
// paused() is for the app loop: while it is true the loop stops stepping the
// engine and calls pollEvents() itself to notice the focus coming back. The
// game's own pause is the game's business.
//
// Opening fails with a message instead of crashing (no video device, no
// display, no GL 3.3 / ES 3.0 context); the app can then run headless. Without a
// display SDL may fall back to its offscreen driver; requireDisplay (the
// default) refuses that. The SDL window and GL context are shared with the
// renderer (GlContext), so they outlive both whatever the teardown order.
// SDL itself is loaded on the first open() (SdlApi); a program that never
// opens a window never loads it, and without it open() fails and says so.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/SdlApi.h"
#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

namespace eng {

class Engine;

struct WindowConfig {
    std::string title = "Skyrace";
    int width = 1280;   // window units (the drawable may be larger on high-DPI screens)
    int height = 720;
    bool fullscreen = false;  // desktop-resolution full screen
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    int msaaSamples = 4;  // 0: none; falls back to none when unavailable
    bool requireDisplay = true;
    bool gles = false;  // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core
};

// The SDL window and its GL context, with the context's function table.
class GlContext {
public:
    GlContext(const SdlApi& sdl, SDL_Window* window, SDL_GLContext context, GlApi gl,
              GlslDialect dialect = GlslDialect::Desktop330)
        : sdl_(&sdl), window_(window), context_(context), gl_(gl), dialect_(dialect) {}
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    const SdlApi& sdl() const { return *sdl_; }
    SDL_Window* window() const { return window_; }
    const GlApi& gl() const { return gl_; }
    // The shading language the context takes: GLSL ES 3.00 on an ES context.
    GlslDialect dialect() const { return dialect_; }
    bool es() const { return dialect_ == GlslDialect::Es300; }
    void swap() const {
        if (timer_) timer_->measure([this] { sdl_->GL_SwapWindow(window_); });
        else sdl_->GL_SwapWindow(window_);
    }
    // Times every GL call and the swap into `timer` (null: no timing).
    void setCallTimer(GlCallTimer* timer) {
        gl_.setCallTimer(timer);
        timer_ = timer;
    }

private:
    const SdlApi* sdl_;
    SDL_Window* window_;
    SDL_GLContext context_;
    GlApi gl_;
    GlslDialect dialect_;
    GlCallTimer* timer_ = nullptr;
};

class Window : public EngineSystem {
public:
    using EventListener = std::function<void(const SDL_Event&)>;
    using ListenerId = int;

    // Opens the window; on failure returns nothing and says why in `error`.
    static std::optional<Window> open(Engine& engine, const WindowConfig& config = {}, std::string* error = nullptr);

    Window(Window&&) noexcept = default;
    Window& operator=(Window&&) = delete;
    ~Window() override = default;

    void beginFrame() override { pollEvents(); }
    void pollEvents();
    // Handles one event as pollEvents() does (also for events made in tests).
    void handleEvent(const SDL_Event& event);

    ListenerId addEventListener(EventListener listener);
    void removeEventListener(ListenerId id);

    bool paused() const { return paused_; }
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    bool vsync() const { return vsync_; }
    void setTitle(const std::string& title);

    // Drawable size in pixels and window size in window units.
    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;
    const char* videoDriver() const { return sdl().GetCurrentVideoDriver(); }
    int msaaSamples() const { return msaaSamples_; }
    bool es() const { return context_->es(); }

    const std::shared_ptr<GlContext>& context() const { return context_; }
    SDL_Window* sdlWindow() const { return context_->window(); }
    const SdlApi& sdl() const { return context_->sdl(); }

private:
    Window(Engine& engine, std::shared_ptr<GlContext> context, bool vsync, int msaa);
    void updateScreen();

    struct Listener {
        ListenerId id;
        EventListener fn;
    };

    Engine* engine_;
    std::shared_ptr<GlContext> context_;
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
    bool paused_ = false;
    bool vsync_ = false;
    int msaaSamples_ = 0;
};

}  // namespace eng
