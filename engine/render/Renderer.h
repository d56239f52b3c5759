#pragma once
// The renderer: an engine system whose render() (step 5 of the engine's
// frame, windowed builds only) draws one frame from the main camera and
// swaps the window's buffers. A frame is:
//   0. the 3D views the overlays show (RenderTexture), each drawn like
//      steps 1-3 from its own camera into its own texture;
//   1. clear; opaque meshes (MeshRenderer, front faces clockwise, culled by
//      their bounding spheres against the view), lit by the first live
//      DirectionalLight with the hemispheric ambient light and fog of the
//      first live RenderEnvironment (or the defaults);
//   2. the first live Sky, behind everything (far plane);
//   3. transparent meshes back to front, lines (LineRenderer), particles
//      (ParticleSystem), all blended, without depth writes;
//   4. the overlays (DrawList2D) in ascending order, alpha-blended, clipped
//      by their clip rectangles, each quad through its transform, in pixels
//      of the drawable;
//   5. pending screenshots, read back and written as PNG.
// Without a main camera only the overlays are drawn on a plain background.
//
// Creation fails with a message (shaders that do not compile on the driver)
// instead of crashing. The renderer shares the window's GL context and keeps
// it alive until its own GPU objects are gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Lighting.h"
#include "engine/render/Shaders.h"

namespace eng {

class Engine;
class Window;

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    std::size_t triangles = 0;
    int lines = 0;
    int particles = 0;
    int overlayQuads = 0;
    int glErrors = 0;  // GL errors raised while drawing the frame (the first few are logged)
    int views = 0;     // 3D views drawn for the overlays (RenderTexture)
};

class Renderer : public EngineSystem {
public:
    static std::optional<Renderer> create(Engine& engine, const Window& window, std::string* error = nullptr);

    Renderer(Renderer&&) noexcept;
    Renderer& operator=(Renderer&&) = delete;
    ~Renderer() override;

    // Draws the frame and swaps.
    void render() override;
    // Draws the frame into the back buffer without swapping (tests, tools).
    void drawFrame();

    // Overlays are drawn after the 3D scene in ascending order (equal orders
    // in the order added). The list must stay alive until removed; adding a
    // list again changes its order.
    void addOverlay(const DrawList2D* list, int order);
    void removeOverlay(const DrawList2D* list);

    // Saves the next frame drawn as a PNG (done(ok) is called afterwards).
    void requestScreenshot(std::string path, std::function<void(bool)> done = {});
    bool screenshotPending() const;
    // The back buffer as an image (rows bottom to top); call after drawFrame().
    Image readPixels() const;

    // Fog and ambient light used when the scenes hold no RenderEnvironment.
    EnvironmentSettings& defaultEnvironment();
    const RenderStats& stats() const;

    // Compiles and links a program from bodies in a dialect on this context;
    // false with the driver's log (checks that the ES dialect is accepted
    // where the driver supports it).
    bool compiles(GlslDialect dialect, const ShaderBodies& bodies, std::string* error) const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
