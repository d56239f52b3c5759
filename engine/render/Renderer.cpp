/*
 * Draws a frame through OpenGL: first the offscreen views that overlay quads show, then the main
 * camera's scene, then the 2D overlays on top. Each scene pass gathers live renderables, culls
 * meshes against the camera, and draws opaque meshes, sky, transparent meshes, lines and particles
 * in that order, because the later ones rely on the depth the earlier ones wrote. The passes share
 * one GlState, one scratch geometry and the caches, so each pass has to leave the depth mask on
 * and the scissor off for the next clear. Screenshots are read after the overlays and before the
 * buffers are swapped.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Placement.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/GlState.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneDrawables.h"
#include "engine/render/Sky.h"
#include "engine/render/Window.h"

namespace eng {

namespace {

// Frames a texture or view target may go unused before a sweep drops it, about ten seconds at 60
// frames a second.
constexpr std::uint64_t kTextureIdleFrames = 600;
// Sweeps run on frames 120, 240 and so on, so an idle entry can outlive its limit by up to one
// interval.
constexpr std::uint64_t kSweepEvery = 120;

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// The six planes of a view-projection, pointing inward (GL clip space).
struct Frustum {
    // For a point p inside, dot(plane.xyz, p) + plane.w is zero or more on all six.
    Vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        // glm stores columns first, so row i is collected across the four columns.
        auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // Clip space keeps -w <= x <= w. The left side rewrites to (row3 + row0) . p >= 0 and the
        // right to (row3 - row0) . p >= 0; y and z follow the same pattern.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Dividing by the normal's length turns the plane equation into a distance in world units,
        // which intersects() needs to compare with a radius. A zero normal is left as it is rather
        // than divided by zero.
        for (Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            if (len > 0.0f) p /= len;
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5
    // behind still passes and one 2.5 behind fails. A sphere near a corner can pass although it is
    // outside, which costs a draw but never loses a visible mesh.
    bool intersects(Vec3 c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Uniform locations belong to one linked program, so locate() has to run after the program is
// built and again if it is ever replaced. The three program structs below follow the same rule.
struct LitProgram {
    GlProgram program;
    GLint pose, viewProj, uvTransform, tex, color, lit, additive, toLight, lightColor, ambientSky,
        ambientGround, cameraPos, fogColor, fogParams;
    void locate() {
        const GlProgram& p = program;
        pose = p.uniform("u_pose");
        viewProj = p.uniform("u_viewProj");
        uvTransform = p.uniform("u_uvTransform");
        tex = p.uniform("u_tex");
        color = p.uniform("u_color");
        lit = p.uniform("u_lit");
        additive = p.uniform("u_additive");
        toLight = p.uniform("u_toLight");
        lightColor = p.uniform("u_lightColor");
        ambientSky = p.uniform("u_ambientSky");
        ambientGround = p.uniform("u_ambientGround");
        cameraPos = p.uniform("u_cameraPos");
        fogColor = p.uniform("u_fogColor");
        fogParams = p.uniform("u_fogParams");
    }
};

struct FxProgram {
    GlProgram program;
    GLint viewProj, uvTransform, tex, color, additive, cameraPos, fogColor, fogParams;
    void locate() {
        const GlProgram& p = program;
        viewProj = p.uniform("u_viewProj");
        uvTransform = p.uniform("u_uvTransform");
        tex = p.uniform("u_tex");
        color = p.uniform("u_color");
        additive = p.uniform("u_additive");
        cameraPos = p.uniform("u_cameraPos");
        fogColor = p.uniform("u_fogColor");
        fogParams = p.uniform("u_fogParams");
    }
};

struct SkyProgram {
    GlProgram program;
    GLint invViewProjRot, rotation, cloudCover, sunSize, zenith, horizon, fogColor, toSun, sunColor, cloudColor;
    void locate() {
        const GlProgram& p = program;
        invViewProjRot = p.uniform("u_invViewProjRot");
        rotation = p.uniform("u_rotation");
        cloudCover = p.uniform("u_cloudCover");
        sunSize = p.uniform("u_sunSize");
        zenith = p.uniform("u_zenith");
        horizon = p.uniform("u_horizon");
        fogColor = p.uniform("u_fogColor");
        toSun = p.uniform("u_toSun");
        sunColor = p.uniform("u_sunColor");
        cloudColor = p.uniform("u_cloudColor");
    }
};

struct OverlayProgram {
    GlProgram program;
    GLint screen, tex;
    void locate() {
        screen = program.uniform("u_screen");
        tex = program.uniform("u_tex");
    }
};

// A placement's world matrix with what is made from it, kept while the
// placements up its chain keep their versions.
struct Pose {
    Mat4 matrices[2]{Mat4(1.0f), Mat4(1.0f)};  // the model matrix; the normal matrix in the upper 3x3
    float scale = 1.0f;                        // the largest axis scale of the model matrix
    const Mat4& model() const { return matrices[0]; }
};

// The distance runs from the camera to the centre of the bounding sphere and orders the
// transparent meshes only.
struct MeshDraw {
    MeshRenderer* renderer;
    const GpuMesh* gpu;  // looked up once while gathering; entries stay put until the sweep
    const Pose* pose;    // in the renderer's remembered list, which stays put while a frame draws
    float distance;
};

// Holds the list by plain pointer, so the list has to live until removeOverlay() is called for it.
// The sequence breaks ties between equal orders: added later means drawn later.
struct Overlay {
    const DrawList2D* list;
    int order;
    std::uint64_t sequence;
};

struct Screenshot {
    std::string path;
    std::function<void(bool)> done;
};

// Packs the fog settings into one vec4 uniform. A material that takes no fog sends mode 0 whatever
// the scene's mode is, while start, end and density go along unchanged.
Vec4 fogParams(const FogSettings& fog, bool enabled) {
    const float mode = !enabled ? 0.0f : static_cast<float>(static_cast<int>(fog.mode));
    return {mode, fog.start, fog.end, fog.density};
}

}  // namespace

// Everything the renderer owns, kept behind a pointer so that the references and pointers between
// its members stay valid when the Renderer itself is moved. Declaration order matters here:
// members are built top down and destroyed bottom up.
struct Renderer::Impl {
    Engine* engine;
    std::shared_ptr<GlContext> context;  // first member: outlives every GL object below
    const GlApi& gl;
    GlState state;  // before the caches, which bind through it
    LitProgram lit{};
    FxProgram fx{};
    SkyProgram sky{};
    OverlayProgram overlay{};
    GlObject skyVao, fxVao, fxVbo, fxIbo;
    // The overlays' own: their quads' index pattern stays in its buffer
    // (uploaded again only when more quads come than it holds).
    GlObject overlayVao, overlayVbo, overlayIbo;
    std::size_t overlayIndexQuads = 0;
    GlObject samplers[4];  // [repeat?2:0 + smooth?1:0]
    std::shared_ptr<Image> white = ProceduralTextures::white();
    MeshCache meshes;
    TextureCache textures;
    RenderTargets targets;
    SceneDrawables drawables;
    // Per renderable of `drawables` (as of its walk `hintsWalk`): where its
    // mesh's GPU copy was found last frame, and its pose with the
    // placements' versions it was made from.
    struct Remembered {
        MeshCache::Hint mesh;
        std::uint64_t poseKey = 0;
        bool posed = false;
        Pose pose;
    };
    // Parallel to drawables.renderables(): entry i belongs to renderable i, which holds only while
    // the walk number stays the same.
    std::vector<Remembered> remembered;
    std::uint64_t hintsWalk = 0;
    std::vector<Overlay> overlays;
    std::uint64_t overlaySequence = 0;
    std::vector<Screenshot> screenshots;
    EnvironmentSettings defaults;
    RenderStats stats;
    // Raised at the start of every draw, so the first drawn frame is 1. The texture cache and the
    // view targets receive it to tell what was used when.
    std::uint64_t frame = 0;
    // Counts over the renderer's whole life, unlike stats.glErrors, which starts again each frame.
    int glErrorsLogged = 0;

    // Per-frame scratch, kept to reuse the allocations.
    struct OverlayBatch {
        GLuint texture;
        bool smooth;
        Rect clip;
        bool premultiplied;
        std::size_t firstIndex, indexCount;
    };
    std::vector<OverlayBatch> overlayBatches;
    std::vector<MeshDraw> opaque, transparent;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<const RenderTexture*> views;
    std::vector<Overlay> ordered;
    // Shared by lines, particles and overlays in turn. Each user fills it, uploads it and is done
    // with it before the next one starts.
    FxGeometry geometry;

    // The context is moved into its member first, and gl is then taken from that member, not from
    // the emptied parameter. The caches and targets bind through state, which is built before
    // them.
    Impl(Engine& e, std::shared_ptr<GlContext> ctx)
        : engine(&e), context(std::move(ctx)), gl(context->gl()), state(gl), meshes(state), textures(state), targets(state) {}

    bool init(std::string* error);
    void draw();
    // `target`: drawing into that view's texture (its background and sky choice).
    void drawScene(Camera& camera, int width, int height, const RenderTexture* target = nullptr);
    void drawViews();
    void drawMeshes(std::vector<MeshDraw>& draws, const Mat4& viewProj, Vec3 cameraPos, const EnvironmentSettings& env,
                    Vec3 toLight, Vec3 lightColor);
    void drawSky(Sky& sky, const Camera& camera, float aspect, const EnvironmentSettings& env, Vec3 toLight);
    void drawFx(const Material& material, const Mat4& viewProj, Vec3 cameraPos, const EnvironmentSettings& env);
    void drawOverlays(int width, int height);
    void takeScreenshots(int width, int height);

    void applyBlend(BlendMode mode);
    void bindTexture(const Material& material, GLint uniform);
    GLuint sampler(bool repeat, bool smooth) const { return samplers[(repeat ? 2 : 0) + (smooth ? 1 : 0)].id(); }
    void uploadGeometry();
    Image read(int width, int height) const;
    // The size in real pixels, which on a high-density display can be larger than the window's
    // nominal size.
    void drawableSize(int& w, int& h) const { context->sdl().GL_GetDrawableSize(context->window(), &w, &h); }
};

// Builds all programs, vertex layouts and samplers once. It returns false at the first shader that
// fails, leaving the remaining objects unmade, so an Impl whose init failed must not draw.
bool Renderer::Impl::init(std::string* error) {
    auto build = [&](const ShaderBodies& bodies, GlProgram& out, const char* name) {
        std::string why;
        out = GlProgram::build(gl, shaderSource(context->dialect(), bodies.vertex),
                               shaderSource(context->dialect(), bodies.fragment), &why);
        if (!out) {
            const std::string message = std::string("the ") + name + " shader does not build: " + why;
            Log::error("RENDER: {}", message);
            if (error) *error = message;
            return false;
        }
        return true;
    };
    // The chain stops at the first failure, so the caller's error text names that shader and is
    // not overwritten by a later one.
    if (!build(shaders::lit(), lit.program, "mesh") || !build(shaders::fx(), fx.program, "effect") ||
        !build(shaders::sky(), sky.program, "sky") || !build(shaders::overlay(), overlay.program, "overlay"))
        return false;
    lit.locate();
    fx.locate();
    sky.locate();
    overlay.locate();

    // Stays without attributes or buffers: drawSky() draws three vertices with no vertex data, but
    // a core profile still wants a vertex array bound.
    skyVao = GlObject::vertexArray(gl);
    // Effects and overlays use the same FxVertex layout but separate objects, so that the
    // overlays' lasting index buffer is not overwritten by each ribbon or particle upload.
    auto fxLayout = [&](GlObject& vao, GlObject& vbo, GlObject& ibo) {
        vao = GlObject::vertexArray(gl);
        vbo = GlObject::buffer(gl);
        ibo = GlObject::buffer(gl);
        gl.BindVertexArray(vao.id());
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo.id());
        // The element buffer binding is recorded in the vertex array. Later uploads and draws
        // therefore reach the right index buffer just by binding the array.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.id());
        const auto stride = static_cast<GLsizei>(sizeof(FxVertex));
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offsetof(FxVertex, position)));
        // Colour sits at location 2 and uv at 3; location 1 stays disabled because FxVertex has
        // nothing for it. The shaders' input locations have to agree with these numbers.
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FxVertex, color)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(FxVertex, uv)));
        // Unbinds so that a later element buffer bind cannot change this layout.
        gl.BindVertexArray(0);
    };
    fxLayout(fxVao, fxVbo, fxIbo);
    fxLayout(overlayVao, overlayVbo, overlayIbo);

    for (int i = 0; i < 4; ++i) {
        // Undoes the index made by sampler(): 0 is clamped and nearest, 1 clamped and smooth, 2
        // repeating and nearest, 3 repeating and smooth.
        const bool repeat = i >= 2, smooth = (i & 1) != 0;
        samplers[i] = GlObject::sampler(gl);
        const GLuint s = samplers[i].id();
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl.SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        gl.SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        gl.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        // Repeating (material) textures have mip chains; overlay ones do not.
        gl.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER,
                             repeat ? (smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                    : (smooth ? GL_LINEAR : GL_NEAREST));
    }

    // Every textured program samples from unit 0. The value is stored in the program, so setting
    // it once is enough; the sky program keeps no texture location and is left out.
    for (GLuint program : {lit.program.id(), fx.program.id(), overlay.program.id()}) {
        gl.UseProgram(program);
        gl.Uniform1i(gl.GetUniformLocation(program, "u_tex"), 0);
    }
    gl.UseProgram(0);
    return true;
}

// Sets the blend factors for straight-alpha colour. The separate alpha factors matter in view
// textures: Transparent accumulates coverage, so alpha 0.5 over a cleared 0 gives 0.5 with the
// colour already multiplied by 0.5, which is the premultiplied form drawOverlays() expects.
// Additive adds light but leaves the stored alpha alone.
void Renderer::Impl::applyBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        state.setEnabled(GL_BLEND, false);
        return;
    }
    state.setEnabled(GL_BLEND, true);
    if (mode == BlendMode::Additive)
        state.blendFunc(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Binds the material's image, or the plain white one when there is no image or the cache gives no
// texture, so that the material's colour alone shows. Materials use the repeating samplers; only
// the filter follows the image.
void Renderer::Impl::bindTexture(const Material& material, GLint) {
    const std::shared_ptr<Image>& image = material.mainTexture();
    GLuint id = image ? textures.get(image, true, frame) : 0;
    bool smooth = image ? image->smooth : true;
    if (!id) {
        id = textures.get(white, true, frame);
        smooth = false;
    }
    state.bindTexture(id);
    state.bindSampler(sampler(true, smooth));
}

// Runs one frame without swapping. With no drawable area it returns right after resetting the
// statistics, so nothing is drawn or swept and requested screenshots stay queued.
void Renderer::Impl::draw() {
    ++frame;
    stats = {};
    int width = 0, height = 0;
    drawableSize(width, height);
    if (width <= 0 || height <= 0) return;
    // Others may have used the context since the last frame.
    state.forgetBindings();
    // Clears obey both the scissor test and the depth mask, so both are put into a known state
    // before the first clear of the frame.
    state.viewport(0, 0, width, height);
    state.setEnabled(GL_SCISSOR_TEST, false);
    state.depthMask(true);

    // Has to come before the views and the main scene, since both take their renderables, light,
    // sky and environment from it.
    drawables.refresh(*engine);
    // A new walk can reorder or replace the renderables, so index i may now mean another object.
    // All remembered hints and poses are dropped then and rebuilt as the meshes are gathered.
    if (hintsWalk != drawables.walks()) {
        hintsWalk = drawables.walks();
        remembered.assign(drawables.renderables().size(), {});
    }
    // Views come first because the overlays sample their textures later in this frame. Each one
    // sets its own viewport, hence the reset on the next line.
    drawViews();
    state.viewport(0, 0, width, height);
    Camera* camera = Camera::main(*engine);
    if (camera) {
        drawScene(*camera, width, height);
    } else {
        // With no main camera the window is still cleared, so overlays appear on a plain dark
        // background and not over an old frame.
        gl.ClearColor(0.08f, 0.09f, 0.12f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    drawOverlays(width, height);
    state.bindVertexArray(0);
    state.useProgram(0);
    // GL can hold several error flags, so they are read until none is left. The limit of 16 a
    // frame ends the loop when a broken context keeps reporting errors, and only the first 8 ever
    // seen are logged, to keep the log from flooding.
    for (GLenum e = gl.GetError(); e != GL_NO_ERROR && stats.glErrors < 16; e = gl.GetError()) {
        ++stats.glErrors;
        if (glErrorsLogged < 8) {
            ++glErrorsLogged;
            Log::error("RENDER: GL error 0x{:04x} in frame {}", static_cast<unsigned>(e), frame);
        }
    }
    // Reads the back buffer while it still holds this frame; its content is undefined once the
    // buffers are swapped.
    takeScreenshots(width, height);

    // Sweeping waits until all drawing is done, because the draw lists hold pointers to cached
    // meshes.
    if (frame % kSweepEvery == 0) {
        meshes.sweep();
        textures.sweep(frame, kTextureIdleFrames);
        targets.sweep(frame, kTextureIdleFrames);
    }
}

// Collects the distinct views first, so a view shown by several quads is drawn once. A view
// without a live camera, or whose target cannot begin, is skipped, and drawOverlays() then finds
// no texture for it and leaves out its quads.
void Renderer::Impl::drawViews() {
    views.clear();
    for (const Overlay& o : overlays)
        for (const DrawQuad& q : o.list->quads())
            if (q.view && std::find(views.begin(), views.end(), q.view) == views.end()) views.push_back(q.view);
    for (const RenderTexture* view : views) {
        Camera* camera = view->camera.get();
        if (!camera || !camera->isLive()) continue;
        int w = 0, h = 0;
        if (!targets.begin(*view, frame, w, h)) continue;
        drawScene(*camera, w, h, view);
        targets.end(*view);
        ++stats.views;
    }
}

// Draws the scene as one camera sees it into whichever framebuffer is bound. It runs once per view
// and once for the window, so its statistics add up over all of them. Width and height must be
// above zero, because the aspect ratio divides by height.
void Renderer::Impl::drawScene(Camera& camera, int width, int height, const RenderTexture* target) {
    const EnvironmentSettings& env = drawables.environment() ? drawables.environment()->settings() : defaults;
    const DirectionalLight* light = drawables.light();
    // The light's direction is the way it travels, and shading wants the way towards it, hence the
    // minus. Without a light in the scene a fixed direction and white light are used.
    const Vec3 toLight = light ? -normalized(light->direction()) : normalized(Vec3(-0.35f, 0.8f, -0.45f));
    const Vec3 lightColor = light ? rgb(light->color()) * light->intensity() : Vec3(1.0f);
    Sky* sky = drawables.sky();
    if (target && !target->drawSky) sky = nullptr;

    // With a sky the clear colour is the fog colour; otherwise it is the view's own background or
    // the camera's.
    const Color clear = sky ? env.fog.color : target ? target->background : camera.background();
    // Example: a background of (1, 0.5, 0) with alpha 0.5 clears to (0.5, 0.25, 0, 0.5). The
    // window, and a view with a sky, clear to alpha 1 instead.
    if (target && !sky)  // a view's texture holds premultiplied colour
        gl.ClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
    else
        gl.ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 view = camera.viewMatrix();
    const Mat4 viewProj = camera.projectionMatrix(aspect) * view;
    const Vec3 cameraPos = camera.placement().position();
    const Vec3 cameraRight = camera.placement().right();
    const Vec3 cameraUp = camera.placement().up();
    const Frustum frustum(viewProj);

    // Gather what is live this frame.
    opaque.clear();
    // The lists keep their capacity between passes, so a steady scene does not allocate here.
    transparent.clear();
    lines.clear();
    particles.clear();
    const std::vector<Renderable*>& renderables = drawables.renderables();
    for (std::size_t i = 0; i < renderables.size(); ++i) {
        Renderable& r = *renderables[i];
        // Later code dereferences the material without asking, so a renderable that has none must
        // be dropped here.
        if (!r.material()) continue;
        switch (r.renderKind()) {
            case Renderable::Kind::Mesh: {
                auto& mr = static_cast<MeshRenderer&>(r);
                if (!mr.mesh()) break;
                // Uses the same index as the renderable, relying on draw() having resized the list
                // after the last walk.
                Remembered& m = remembered[i];
                // The hint remembers where this mesh was found last time, sparing most of the
                // lookup.
                const GpuMesh& gpu = meshes.get(mr.mesh(), frame, m.mesh);
                // Nothing to draw, so the pose and the culling test are skipped as well.
                if (gpu.indexCount == 0) break;
                // Most things stand still: the world matrix is made again only
                // when a placement up the chain changed (versions only grow, so
                // their sum moves; the chain itself is fixed until the next walk).
                std::uint64_t poseKey = 0;
                for (const Placement* p = &mr.placement(); p; p = p->parent()) poseKey += p->version();
                // The posed flag is needed next to the key: a fresh entry holds key 0, which must
                // not pass for a pose already made.
                if (!m.posed || m.poseKey != poseKey) {
                    m.posed = true;
                    m.poseKey = poseKey;
                    Pose& pose = m.pose;
                    const Mat4 model = mr.placement().localToWorld();
                    pose.matrices[0] = model;
                    // Normals need the inverse transpose to stay perpendicular under uneven scale.
                    // With a scale of (2, 1, 1) a normal's x is multiplied by 0.5, not by 2.
                    pose.matrices[1] = Mat4(glm::transpose(glm::inverse(glm::mat3(model))));
                    // The columns' lengths are the axis scales. Taking the largest keeps the
                    // culling sphere big enough: a scale of (1, 3, 2) with radius 0.5 gives 1.5.
                    pose.scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                           glm::length(Vec3(model[2]))});
                }
                const Mat4& model = m.pose.model();
                const float scale = m.pose.scale;
                const Vec3 center = Vec3(model * Vec4(gpu.center, 1.0f));
                if (!frustum.intersects(center, gpu.radius * scale)) {
                    ++stats.meshesCulled;
                    break;
                }
                // Only Opaque goes to the unsorted list; Transparent and Additive both wait for
                // the sorted pass.
                const MeshDraw d{&mr, &gpu, &m.pose, magnitude(center - cameraPos)};
                (r.material()->blend() == BlendMode::Opaque ? opaque : transparent).push_back(d);
                break;
            }
            // Lines and particles are not tested against the frustum; lines are dropped later if
            // they build no geometry.
            case Renderable::Kind::Line:
                lines.push_back(&static_cast<LineRenderer&>(r));
                break;
            case Renderable::Kind::Particles:
                if (static_cast<ParticleSystem&>(r).aliveCount() > 0) particles.push_back(&static_cast<ParticleSystem&>(r));
                break;
        }
    }

    // Set in full for each pass, since the previous scene or the overlays may have left other
    // values. Front faces wind clockwise here.
    state.setEnabled(GL_DEPTH_TEST, true);
    state.depthFunc(GL_LESS);
    state.frontFace(GL_CW);
    state.cullFace(GL_BACK);
    state.depthMask(true);
    // Opaque meshes go first and write depth, so that everything after them is hidden where it
    // lies behind them.
    drawMeshes(opaque, viewProj, cameraPos, env, toLight, lightColor);

    // Comes after the opaque meshes so that pixels they cover fail the depth test, and before
    // anything blended, which has to mix with the sky.
    if (sky) drawSky(*sky, camera, aspect, env, toLight);

    // Blended surfaces are tested against depth but do not write it, otherwise a near one drawn
    // early would cut out those behind it.
    state.depthFunc(GL_LESS);
    state.depthMask(false);
    // Farthest first, because blending over depends on order. The order goes by whole meshes, so
    // large or crossing ones can still mix in the wrong order, and equal distances come in no
    // fixed order.
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
    drawMeshes(transparent, viewProj, cameraPos, env, toLight, lightColor);

    // Lines follow all the transparent meshes, in walk order and without sorting. Each ribbon is
    // rebuilt for this camera's position, so it cannot be reused between views.
    for (LineRenderer* line : lines) {
        geometry.clear();
        line->buildRibbon(cameraPos, geometry);
        if (geometry.indices.empty()) continue;
        ++stats.lines;
        drawFx(*line->material(), viewProj, cameraPos, env);
    }
    for (ParticleSystem* system : particles) {
        geometry.clear();
        // Quads are spanned by the camera's right and up vectors, so they face whichever camera is
        // drawing.
        system->buildQuads(cameraRight, cameraUp, geometry);
        stats.particles += static_cast<int>(system->aliveCount());
        drawFx(*system->material(), viewProj, cameraPos, env);
    }
    // The next view or frame clears depth, and a clear with the mask off would leave the old depth
    // in place.
    state.depthMask(true);
    state.setEnabled(GL_BLEND, false);
}

// Draws a list in the order given. Uniforms that hold for the whole pass are set once, those of a
// material when it changes, and the pose for each mesh. The blend state is left as the last
// material set it.
void Renderer::Impl::drawMeshes(std::vector<MeshDraw>& draws, const Mat4& viewProj, Vec3 cameraPos,
                                const EnvironmentSettings& env, Vec3 toLight, Vec3 lightColor) {
    if (draws.empty()) return;
    state.useProgram(lit.program.id());
    state.uniformMatrix4(lit.viewProj, glm::value_ptr(viewProj));
    state.uniform(lit.toLight, toLight.x, toLight.y, toLight.z);
    state.uniform(lit.lightColor, lightColor.x, lightColor.y, lightColor.z);
    state.uniform(lit.ambientSky, env.ambientSky.r, env.ambientSky.g, env.ambientSky.b);
    state.uniform(lit.ambientGround, env.ambientGround.r, env.ambientGround.g, env.ambientGround.b);
    state.uniform(lit.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    state.uniform(lit.fogColor, env.fog.color.r, env.fog.color.g, env.fog.color.b);
    // Draws in a row often share a material: its state is looked at once.
    // Materials do not change while a pass draws, so the pointer is a safe key.
    const Material* current = nullptr;
    for (const MeshDraw& d : draws) {
        const Material& m = *d.renderer->material();
        const GpuMesh& gpu = *d.gpu;
        if (&m != current) {
            current = &m;
            applyBlend(m.blend());
            state.setEnabled(GL_CULL_FACE, !m.doubleSided());
            const Vec2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
            state.uniform(lit.uvTransform, scale.x, scale.y, offset.x, offset.y);
            const Color c = m.color();
            state.uniform(lit.color, c.r, c.g, c.b, c.a);
            state.uniform(lit.lit, m.shading() == Shading::Lit ? 1.0f : 0.0f);
            state.uniform(lit.additive, m.blend() == BlendMode::Additive ? 1.0f : 0.0f);
            const Vec4 fog = fogParams(env.fog, m.fogged());
            state.uniform(lit.fogParams, fog.x, fog.y, fog.z, fog.w);
            bindTexture(m, lit.tex);
        }
        // Sends the model and normal matrix in one call, relying on their lying next to each other
        // in Pose::matrices in the order the shader's array expects.
        state.uniformMatrix4(lit.pose, glm::value_ptr(d.pose->matrices[0]), 2);
        state.bindVertexArray(gpu.vertexArray.id());
        gl.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        // Three indices make a triangle, so 36 indices count as 12.
        stats.triangles += static_cast<std::size_t>(gpu.indexCount / 3);
    }
}

// Draws the sky as one triangle over the screen, behind what is already there. The sky's material
// has to exist, since its rotation and cloud cover are read from it.
void Renderer::Impl::drawSky(Sky& s, const Camera& camera, float aspect, const EnvironmentSettings& env, Vec3 toLight) {
    const Material& m = *s.material();
    // Cutting the view matrix to 3x3 drops the camera's position, so the sky turns with the camera
    // but never comes closer. The inverse below leads from clip space back to a world direction.
    const Mat4 rotationOnly = Mat4(glm::mat3(camera.viewMatrix()));
    const Mat4 inv = glm::inverse(camera.projectionMatrix(aspect) * rotationOnly);
    state.useProgram(sky.program.id());
    state.uniformMatrix4(sky.invViewProjRot, glm::value_ptr(inv));
    // The material keeps degrees and the shader gets radians: 90 becomes about 1.571.
    state.uniform(sky.rotation, m.getFloat(Sky::kRotation) * kDeg2Rad);
    state.uniform(sky.cloudCover, m.getFloat(Sky::kCloudCover, 0.45f));
    state.uniform(sky.sunSize, s.sunSize);
    state.uniform(sky.zenith, s.zenith.r, s.zenith.g, s.zenith.b);
    state.uniform(sky.horizon, s.horizon.r, s.horizon.g, s.horizon.b);
    state.uniform(sky.fogColor, env.fog.color.r, env.fog.color.g, env.fog.color.b);
    state.uniform(sky.toSun, toLight.x, toLight.y, toLight.z);
    state.uniform(sky.sunColor, s.sunColor.r, s.sunColor.g, s.sunColor.b);
    state.uniform(sky.cloudColor, s.cloudColor.r, s.cloudColor.g, s.cloudColor.b);
    state.setEnabled(GL_CULL_FACE, false);
    state.setEnabled(GL_BLEND, false);
    // The depth buffer was cleared to 1, the farthest value. LEQUAL lets fragments at exactly that
    // depth through, where LESS would reject them.
    state.depthFunc(GL_LEQUAL);
    state.depthMask(false);
    state.bindVertexArray(skyVao.id());
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // Puts back the depth state the rest of drawScene() works with.
    state.depthMask(true);
    state.depthFunc(GL_LESS);
}

// Replaces both effect buffers with the current geometry. The vertex array is bound first because
// it decides which index buffer the second upload reaches; the array buffer is not part of it and
// needs its own bind. Giving each upload a new store lets the driver keep the old data for draws
// still waiting to run.
void Renderer::Impl::uploadGeometry() {
    state.bindVertexArray(fxVao.id());
    state.bindArrayBuffer(fxVbo.id());
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(FxVertex)),
                  geometry.vertices.data(), GL_STREAM_DRAW);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                  geometry.indices.data(), GL_STREAM_DRAW);
}

// Draws whatever geometry holds at the moment with one material, so the caller has to fill it just
// before. Particle systems rely on the empty check, while lines make it themselves.
void Renderer::Impl::drawFx(const Material& m, const Mat4& viewProj, Vec3 cameraPos, const EnvironmentSettings& env) {
    if (geometry.indices.empty()) return;
    state.useProgram(fx.program.id());
    state.uniformMatrix4(fx.viewProj, glm::value_ptr(viewProj));
    state.uniform(fx.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    state.uniform(fx.fogColor, env.fog.color.r, env.fog.color.g, env.fog.color.b);
    const Vec4 fog = fogParams(env.fog, m.fogged());
    state.uniform(fx.fogParams, fog.x, fog.y, fog.z, fog.w);
    const Vec2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    state.uniform(fx.uvTransform, scale.x, scale.y, offset.x, offset.y);
    const Color c = m.color();
    state.uniform(fx.color, c.r, c.g, c.b, c.a);
    state.uniform(fx.additive, m.blend() == BlendMode::Additive ? 1.0f : 0.0f);
    // Effects run with depth writes off and carry alpha in their vertices, so an Opaque material
    // is blended as Transparent here.
    applyBlend(m.blend() == BlendMode::Opaque ? BlendMode::Transparent : m.blend());
    state.setEnabled(GL_CULL_FACE, !m.doubleSided());
    bindTexture(m, fx.tex);
    // Also leaves the effect vertex array bound, which the draw below needs.
    uploadGeometry();
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(geometry.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

// Turns all overlay quads into one vertex array and a list of batches, then draws the batches in
// order. Merging only neighbours keeps the painting order intact, since nothing is moved past a
// quad that lies between.
void Renderer::Impl::drawOverlays(int width, int height) {
    if (overlays.empty()) return;
    // Sorts a copy, leaving the registered list as it was. No two sequences are equal, so the
    // order is fully determined.
    ordered.assign(overlays.begin(), overlays.end());
    std::sort(ordered.begin(), ordered.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    // Consecutive quads with the same texture and clip go in one draw. All
    // the quads go up in one upload; each draw takes its run of indices.
    // View textures hold premultiplied colour (cleared to transparent, edges
    // resolved from samples), so they blend as such: no dark fringe.
    auto sameClip = [](const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    std::size_t quadCount = 0;
    for (const Overlay& o : ordered) quadCount += o.list->quads().size();
    std::vector<FxVertex>& vertices = geometry.vertices;
    vertices.resize(quadCount * 4);  // written in place; cut to the quads drawn below
    // Points straight into the vector, which therefore must not grow until every quad is written.
    FxVertex* out = vertices.data();
    overlayBatches.clear();
    const GLuint whiteId = textures.get(white, false, frame);
    // Runs of quads share an image (a glyph page, a shape mask): its texture
    // is looked up once per run. Images do not change while a frame draws.
    const Image* lastImage = nullptr;
    GLuint lastImageTex = 0;
    std::size_t drawn = 0;
    for (const Overlay& o : ordered)
        for (const DrawQuad& q : o.list->quads()) {
            GLuint tex = 0;
            bool smooth = false;
            if (q.view) {
                // Skipping comes before any output, so out and drawn stay in step and quad k
                // always starts at vertex 4k, as the fixed index pattern requires.
                tex = targets.texture(q.view, frame);
                if (!tex) continue;  // no camera, no size, or no framebuffers: nothing to show
                smooth = true;
            } else {
                if (q.image && q.image != lastImage) {
                    lastImage = q.image;
                    lastImageTex = textures.get(*q.image, false, frame);
                }
                // A quad without an image, or whose image has no texture, uses the white texture
                // and so shows its plain colour.
                tex = q.image ? lastImageTex : 0;
                smooth = q.image && tex ? q.image->smooth : false;
                if (!tex) tex = whiteId;
            }
            const bool premultiplied = q.view != nullptr;
            // A batch starts at six indices per quad written so far. If three quads share a state
            // and the fourth differs, the fourth opens a batch with firstIndex 18.
            if (overlayBatches.empty() || overlayBatches.back().texture != tex || overlayBatches.back().smooth != smooth ||
                !sameClip(overlayBatches.back().clip, q.clip) || overlayBatches.back().premultiplied != premultiplied)
                overlayBatches.push_back({tex, smooth, q.clip, premultiplied, drawn * 6, 0});
            // A view's texture is premultiplied, so its tint has to be too: white at alpha 0.5
            // becomes 0.5 in all four channels and fades the picture evenly.
            const Color color = premultiplied ? Color{q.color.r * q.color.a, q.color.g * q.color.a,
                                                      q.color.b * q.color.a, q.color.a}
                                              : q.color;
            const Rect& r = q.rect;
            const Rect& uv = q.uv;
            const Transform2D& t = q.transform;
            // The transform moves only the position; the uv stays with its corner.
            auto corner = [&](float x, float y, float u, float v) {
                float px = 0, py = 0;
                t.apply(x, y, px, py);
                *out++ = {{px, py, 0}, color, {u, v}};
            };
            corner(r.x, r.y, uv.x, uv.y);
            corner(r.x, r.y + r.h, uv.x, uv.y + uv.h);
            corner(r.x + r.w, r.y + r.h, uv.x + uv.w, uv.y + uv.h);
            corner(r.x + r.w, r.y, uv.x + uv.w, uv.y);
            overlayBatches.back().indexCount += 6;
            ++drawn;
        }
    // Cuts off the room reserved for skipped quads, so that they are not uploaded.
    vertices.resize(drawn * 4);
    stats.overlayQuads += static_cast<int>(drawn);
    if (overlayBatches.empty()) return;

    // Overlays lie on top by order alone, and quads may be mirrored by their transform, so depth
    // and culling are both off.
    state.setEnabled(GL_DEPTH_TEST, false);
    state.setEnabled(GL_CULL_FACE, false);
    state.depthMask(false);
    state.useProgram(overlay.program.id());
    state.uniform(overlay.screen, static_cast<float>(width), static_cast<float>(height));
    // Brings the overlays' index buffer along, which the upload below writes to and the draws read
    // from.
    state.bindVertexArray(overlayVao.id());
    state.bindArrayBuffer(overlayVbo.id());
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FxVertex)), vertices.data(),
                  GL_STREAM_DRAW);
    // The pattern does not depend on the quads, so it is rewritten only when too short: 100 quads
    // make room for 256, and 300 make room for 600.
    if (drawn > overlayIndexQuads) {
        // Quad k is corners 4k..4k+3 as two triangles; room for twice as many as now.
        overlayIndexQuads = std::max<std::size_t>(2 * drawn, 256);
        std::vector<std::uint32_t>& indices = geometry.indices;
        indices.resize(overlayIndexQuads * 6);
        for (std::size_t k = 0; k < overlayIndexQuads; ++k) {
            // Quad 2 has base 8 and gets the indices 8, 9, 10 and 8, 10, 11.
            const auto base = static_cast<std::uint32_t>(4 * k);
            std::uint32_t* i = &indices[6 * k];
            i[0] = base, i[1] = base + 1, i[2] = base + 2, i[3] = base, i[4] = base + 2, i[5] = base + 3;
        }
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                      indices.data(), GL_STATIC_DRAW);
    }
    for (const OverlayBatch& batch : overlayBatches) {
        // A clip without width means no clipping at all, not an empty area.
        if (batch.clip.w > 0.0f) {
            state.setEnabled(GL_SCISSOR_TEST, true);
            // Rounds outwards to whole pixels so that partly covered ones are kept: x 10.5 with
            // width 20 runs from 10 to 31. The lower bound of 0 matters because GL rejects a
            // negative scissor size.
            const int x0 = static_cast<int>(std::floor(batch.clip.x));
            const int y0 = static_cast<int>(std::floor(batch.clip.y));
            const int x1 = static_cast<int>(std::ceil(batch.clip.x + batch.clip.w));
            const int y1 = static_cast<int>(std::ceil(batch.clip.y + batch.clip.h));
            state.scissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            state.setEnabled(GL_SCISSOR_TEST, false);
        }
        state.setEnabled(GL_BLEND, true);
        if (batch.premultiplied)
            state.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        state.bindTexture(batch.texture);
        state.bindSampler(sampler(false, batch.smooth));
        // The last argument is an offset in bytes into the bound index buffer: firstIndex 18 gives
        // 72.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    // Empties the shared scratch but keeps its memory for the next user.
    geometry.clear();
    state.setEnabled(GL_SCISSOR_TEST, false);
    state.setEnabled(GL_BLEND, false);
    state.depthMask(true);
}

// Copies the bound framebuffer, so the window's has to be bound. GL delivers the bottom row first
// and the rows are kept in that order.
Image Renderer::Impl::read(int width, int height) const {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Alpha left over from blending would make the picture partly see-through, so every fourth
    // byte is set to opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Reads the pixels once for all requests of the frame and reports each write on its own.
void Renderer::Impl::takeScreenshots(int width, int height) {
    if (screenshots.empty()) return;
    const Image image = read(width, height);
    // Takes the queue away before calling anyone, so a callback may request another screenshot: it
    // joins the emptied queue and waits for the next frame without disturbing this loop.
    std::vector<Screenshot> pending = std::move(screenshots);
    screenshots.clear();
    for (Screenshot& s : pending) {
        const bool ok = writePng(s.path, image);
        if (ok) Log::debug("RENDER: screenshot saved to {}", s.path);
        if (s.done) s.done(ok);
    }
}

// ---- Renderer ----

std::optional<Renderer> Renderer::create(Engine& engine, const Window& window, std::string* error) {
    auto impl = std::make_unique<Impl>(engine, window.context());
    if (!impl->init(error)) return std::nullopt;
    return Renderer(std::move(impl));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the class, because destroying the pointer needs the complete Impl.
Renderer::Renderer(Renderer&&) noexcept = default;
Renderer::~Renderer() = default;

// Draws and presents; drawFrame() alone leaves the picture in the back buffer, where readPixels()
// can fetch it.
void Renderer::render() {
    drawFrame();
    impl_->context->swap();
}

void Renderer::drawFrame() { impl_->draw(); }

// Adding a list again replaces its entry: it takes the new order and goes behind all others of
// that order in sequence, so it is drawn after them. Null is ignored.
void Renderer::addOverlay(const DrawList2D* list, int order) {
    if (!list) return;
    removeOverlay(list);
    impl_->overlays.push_back({list, order, impl_->overlaySequence++});
}

// Does nothing for a list that was not added. It has to be called before a registered list is
// destroyed.
void Renderer::removeOverlay(const DrawList2D* list) {
    std::erase_if(impl_->overlays, [list](const Overlay& o) { return o.list == list; });
}

// Only queues the request; the file is written at the end of the next frame that has a drawable
// area. The callback may be empty and otherwise learns whether writing succeeded.
void Renderer::requestScreenshot(std::string path, std::function<void(bool)> done) {
    impl_->screenshots.push_back({std::move(path), std::move(done)});
}

// Turns false before the callbacks run, as the queue is emptied first.
bool Renderer::screenshotPending() const { return !impl_->screenshots.empty(); }

Image Renderer::readPixels() const {
    int w = 0, h = 0;
    impl_->drawableSize(w, h);
    return impl_->read(w, h);
}

// Used whenever the scene has no environment of its own; changes through the reference show from
// the next scene drawn.
EnvironmentSettings& Renderer::defaultEnvironment() { return impl_->defaults; }

// Refers to live counters that the next draw resets, so copy them to compare frames.
const RenderStats& Renderer::stats() const { return impl_->stats; }

// Tries the shaders in the dialect asked for, which may differ from the context's own, and keeps
// nothing of the result but success or the error text.
bool Renderer::compiles(GlslDialect dialect, const ShaderBodies& bodies, std::string* error) const {
    const GlProgram p = GlProgram::build(impl_->gl, shaderSource(dialect, bodies.vertex),
                                         shaderSource(dialect, bodies.fragment), error);
    return static_cast<bool>(p);
}

}  // namespace eng
