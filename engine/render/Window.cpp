/*
 * Opens an SDL window with an OpenGL 3.3 core or ES 3.0 context and turns SDL's events into engine
 * state. Opening goes in stages: load SDL, start video, create the window and context, load the GL
 * functions, check the version. A failed stage gives back what the earlier ones took, then logs
 * and reports a message. On success one shared GlContext owns the window, the context and the hold
 * on video. From then on each polled event first updates the quit, pause and screen-size state and
 * then goes to the listeners.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Ends this window's hold on SDL's video; once no SDL subsystem is left in
// use, SDL's own remaining state (its D-Bus link, hints) goes too.
void releaseVideo(const SdlApi& sdl) {
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    if (sdl.WasInit(SDL_INIT_EVERYTHING) == 0) sdl.Quit();
}

}  // namespace

// The GL context goes before the window it was made for, and the video subsystem they both depend
// on goes last.
GlContext::~GlContext() {
    if (context_) sdl_->GL_DeleteContext(context_);
    if (window_) sdl_->DestroyWindow(window_);
    releaseVideo(*sdl_);
}

namespace {

void fail(std::string* error, const std::string& message) {
    Log::error("WINDOW: {}", message);
    if (error) *error = message;
}

// tryCreate() returns both handles set or both null; nothing here frees them.
struct Created {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Makes one attempt and destroys its own window on failure, but leaves the video subsystem to the
// caller. The attributes are set before CreateWindow because SDL chooses the window's pixel format
// from them.
Created tryCreate(const SdlApi& sdl, const WindowConfig& config, int samples, std::string& why) {
    // Attributes are global to SDL, so a retry would otherwise start from those of the failed
    // attempt.
    sdl.GL_ResetAttributes();
    sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    if (config.gles) {
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    } else {
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl.GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    sdl.GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    sdl.GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Created c;
    c.window = sdl.CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!c.window) {
        why = std::string("cannot create the window: ") + sdl.GetError();
        return {};
    }
    c.context = sdl.GL_CreateContext(c.window);
    if (!c.context) {
        // The error text is taken before DestroyWindow, which could replace it.
        why = std::string(config.gles ? "cannot create an OpenGL ES 3.0 context: " : "cannot create an OpenGL 3.3 core context: ") +
              sdl.GetError();
        sdl.DestroyWindow(c.window);
        return {};
    }
    return c;
}

}  // namespace

std::optional<Window> Window::open(Engine& engine, const WindowConfig& config, std::string* error) {
    std::string unloaded;
    const SdlApi* sdl = SdlApi::open(&unloaded);
    if (!sdl) {
        fail(error, "no video device: SDL2 cannot be loaded: " + unloaded);
        return std::nullopt;
    }
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        releaseVideo(*sdl);
        fail(error, std::string("no video device: ") + sdl->GetError());
        return std::nullopt;
    }
    const char* driver = sdl->GetCurrentVideoDriver();
    // These drivers start without a screen, so a successful InitSubSystem alone does not prove
    // that there is a display.
    if (config.requireDisplay && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        releaseVideo(*sdl);
        fail(error, std::string("no display (SDL video driver '") + driver + "')");
        return std::nullopt;
    }

    std::string why;
    int samples = std::max(config.msaaSamples, 0);
    Created created = tryCreate(*sdl, config, samples, why);
    // Multisampling may be what the driver refused, so a second attempt goes without it; samples
    // drops to 0 so that the window reports the setting it was created with.
    if (!created.context && samples > 0) {
        samples = 0;
        created = tryCreate(*sdl, config, 0, why);
    }
    if (!created.context) {
        releaseVideo(*sdl);
        fail(error, why);
        return std::nullopt;
    }

    // From here the context owns the window, the context and the subsystem.
    GlApi gl;
    std::string missing;
    if (!gl.load(sdl->GL_GetProcAddress, &missing)) {
        // The local takes ownership and frees everything at the end of the block, so
        // releaseVideo() must not be called here as well.
        GlContext discard(*sdl, created.window, created.context, gl);
        fail(error, "the OpenGL driver lacks " + missing);
        return std::nullopt;
    }
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    // An ES context says so at the start of its version string; a driver that
    // hands out a desktop context for an ES request must not pass for one.
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const bool isEs = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    // The minor version counts only for desktop 3.x: 3.2 is refused, 4.1 passes, and ES 3.0 is
    // enough when ES was asked for.
    if (config.gles != isEs || major < 3 || (!isEs && major == 3 && minor < 3)) {
        GlContext discard(*sdl, created.window, created.context, gl);
        fail(error, std::string(isEs ? "OpenGL ES " : "OpenGL ") + std::to_string(major) + "." + std::to_string(minor) +
                        " found, " + (config.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " needed");
        return std::nullopt;
    }

    bool vsync = false;
    // -1 asks for adaptive sync, which not every driver offers; 1 is the plain fallback. vsync
    // stays false if both are refused.
    if (config.vsync) vsync = sdl->GL_SetSwapInterval(-1) == 0 || sdl->GL_SetSwapInterval(1) == 0;
    else sdl->GL_SetSwapInterval(0);

    auto context = std::make_shared<GlContext>(*sdl, created.window, created.context, gl,
                                               isEs ? GlslDialect::Es300 : GlslDialect::Desktop330);
    Log::debug("WINDOW: {}, {}{}, SDL driver {}, {}, msaa {}", reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)),
               isEs ? "" : "OpenGL ", version ? version : "?", driver ? driver : "?",
               vsync ? "vsync" : "no vsync", samples);
    return Window(engine, std::move(context), vsync, samples);
}

Window::Window(Engine& engine, std::shared_ptr<GlContext> context, bool vsync, int msaa)
    : engine_(&engine), context_(std::move(context)), vsync_(vsync), msaaSamples_(msaa) {
    updateScreen();
}

// A zero drawable size leaves the last values in place. The scale is pixels per window unit: a
// drawable 2880 wide in a window 1440 wide gives 2.
void Window::updateScreen() {
    ScreenSize& s = engine_->screen();
    const int w = drawableWidth(), h = drawableHeight();
    const int ww = windowWidth();
    if (w > 0 && h > 0) {
        s.width = w;
        s.height = h;
        s.dpiScale = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    }
}

void Window::pollEvents() {
    SDL_Event event;
    while (sdl().PollEvent(&event)) handleEvent(event);
}

void Window::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            engine_->requestQuit();
            break;
        case SDL_WINDOWEVENT:
            // This leaves the switch, not the method, so events of other windows still reach the
            // listeners.
            if (event.window.windowID != sdl().GetWindowID(sdlWindow())) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    updateScreen();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    engine_->requestQuit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // One flag, not a count: the latest of these four events decides.
                    paused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    paused_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored so that holding F11 switches only once.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) toggleFullscreen();
            break;
        default:
            break;
    }
    // A snapshot: listeners may add or remove listeners.
    const std::vector<Listener> snapshot = listeners_;
    // Each listener is looked up again in the live list, so one removed by an earlier listener is
    // skipped, and one added now waits for the next event. Calling the copy lets a listener remove
    // itself while it runs.
    for (const Listener& l : snapshot)
        if (std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; }))
            l.fn(event);
}

// Ids come from a counter, so a stale id passed to removeEventListener() matches nothing rather
// than a newer listener.
Window::ListenerId Window::addEventListener(EventListener listener) {
    const ListenerId id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Window::removeEventListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool Window::fullscreen() const {
    return (sdl().GetWindowFlags(sdlWindow()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Compares with SDL's own window flags, so a repeated request does nothing. The size is read again
// at once, after a failed switch too, without waiting for a resize event.
void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (sdl().SetWindowFullscreen(sdlWindow(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::error("WINDOW: full screen switch failed: {}", sdl().GetError());
    updateScreen();
}

void Window::setTitle(const std::string& title) { sdl().SetWindowTitle(sdlWindow(), title.c_str()); }

// Counted in pixels, which on a high-DPI display can outnumber the units of windowWidth().
int Window::drawableWidth() const {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(sdlWindow(), &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(sdlWindow(), &w, &h);
    return h;
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    sdl().GetWindowSize(sdlWindow(), &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    sdl().GetWindowSize(sdlWindow(), &w, &h);
    return h;
}

}  // namespace eng
