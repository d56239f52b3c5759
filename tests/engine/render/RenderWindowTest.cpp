// Windowed renderer tests: they open a real window with a GL context (run
// them under xvfb-run) and skip when no display can be opened. The demo scene
// is drawn and its screenshot checked: not blank, sky above ground, the check
// point ring where the camera's matrices put it; then overlays, the sky's
// rotation, window events and the ES dialect of the shaders.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/render/Window.h"
#include "tests/support/WindowedSkip.h"

namespace eng {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
    float r, g, b;
};

Rgb pixel(const Image& img, int x, int y) {  // y from the bottom
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

Rgb rowsAverage(const Image& img, int y0, int y1) {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x, ++n) {
            const Rgb p = pixel(img, x, y);
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
        }
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The rings' orange, lit or in shade.
bool ringColored(Rgb p) { return p.r > 0.35f && p.r > p.g + 0.12f && p.g > p.b + 0.05f; }

Image loadPng(const std::string& path) {
    Image img;
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)  // file rows top to bottom, image rows bottom to top
        std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * w * 4, static_cast<std::size_t>(w) * 4,
                    img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    stbi_image_free(data);
    return img;
}

class RenderWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.clock = std::make_unique<FakeClock>();
        config.headless = false;
        engine = std::make_unique<Engine>(std::move(config));
        WindowConfig wc;
        wc.title = "Skyrace render test";
        wc.width = kWidth;
        wc.height = kHeight;
        wc.vsync = false;
        wc.msaaSamples = 4;
        std::string error;
        auto opened = Window::open(*engine, wc, &error);
        if (!opened) SKY_NO_DISPLAY("no window: " << error);
        window = &engine->addSystem<Window>(std::move(*opened));
        auto made = Renderer::create(*engine, *window, &error);
        ASSERT_TRUE(made) << error;
        renderer = &engine->addSystem<Renderer>(std::move(*made));
        scene = &engine->scenes().createActiveScene("Render Test");
    }

    void frames(int n) { engine->run(n, 1.0 / 60.0); }

    std::unique_ptr<Engine> engine;
    Window* window = nullptr;
    Renderer* renderer = nullptr;
    Scene* scene = nullptr;
};

TEST_F(RenderWindowTest, DemoSceneScreenshotShowsSkyGroundRingParticlesAndLine) {
    content::buildDemoScene(*scene);
    frames(59);  // the exhaust has smoked for a second by the 60th
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "skyrace_demo.png").string();
    std::filesystem::remove(path);
    bool saved = false;
    renderer->requestScreenshot(path, [&](bool ok) { saved = ok; });
    frames(1);
    ASSERT_TRUE(saved);
    ASSERT_FALSE(renderer->screenshotPending());
    std::cout << "screenshot: " << path << "\n";

    const Image img = loadPng(path);
    ASSERT_EQ(img.width, engine->screen().width);
    ASSERT_EQ(img.height, engine->screen().height);

    // What was drawn: the scene's pieces all reached the screen.
    const RenderStats& stats = renderer->stats();
    EXPECT_GT(stats.meshesDrawn, 10);
    EXPECT_EQ(stats.lines, 1);
    EXPECT_GT(stats.particles, 20);
    EXPECT_EQ(stats.glErrors, 0);

    // Not blank: many distinct colours.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
        colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // Sky above (blue wins), ground below (green wins over blue).
    const Rgb top = rowsAverage(img, img.height * 9 / 10, img.height);
    const Rgb bottom = rowsAverage(img, 0, img.height / 10);
    EXPECT_GT(top.b, top.r + 0.15f) << top.r << " " << top.g << " " << top.b;
    EXPECT_GT(bottom.g, bottom.b + 0.1f) << bottom.r << " " << bottom.g << " " << bottom.b;

    // The sea where the camera puts it, off to the right: the picture is not mirrored.
    const Camera* camera = Camera::main(*engine);
    ASSERT_NE(camera, nullptr);
    const Vec3 seaPoint{content::kDemoSeaPoint[0], content::kDemoSeaPoint[1], content::kDemoSeaPoint[2]};
    const Vec3 sea = camera->worldToScreenPoint(seaPoint, engine->screen());
    ASSERT_GT(sea.x, img.width * 0.6f);
    const Rgb seaColour = pixel(img, static_cast<int>(sea.x), static_cast<int>(sea.y));
    EXPECT_GT(seaColour.b, seaColour.g);
    EXPECT_GT(seaColour.b, seaColour.r + 0.2f);
    const Rgb mirrored = pixel(img, img.width - 1 - static_cast<int>(sea.x), static_cast<int>(sea.y));
    EXPECT_GT(mirrored.g, mirrored.b);

    // The nearest ring where the camera puts it: its rim is ring-coloured all
    // round, its hole is not.
    SceneObject* ringObject = scene->find(content::kDemoRingName);
    ASSERT_NE(ringObject, nullptr);
    const Placement& ring = ringObject->placement();
    const Vec3 centre = camera->worldToScreenPoint(ring.position(), engine->screen());
    ASSERT_GT(centre.z, 0.0f);
    EXPECT_FALSE(ringColored(pixel(img, static_cast<int>(centre.x), static_cast<int>(centre.y))));
    int rimHits = 0;
    const int rimPoints = 12;
    for (int i = 0; i < rimPoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / rimPoints;
        const Vec3 local{content::kDemoRingRadius * std::cos(a), content::kDemoRingRadius * std::sin(a), 0.0f};
        const Vec3 s = camera->worldToScreenPoint(ring.transformPoint(local), engine->screen());
        bool hit = false;
        for (int dy = -1; dy <= 1 && !hit; ++dy)
            for (int dx = -1; dx <= 1 && !hit; ++dx)
                hit = ringColored(pixel(img, static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy));
        rimHits += hit ? 1 : 0;
    }
    EXPECT_GE(rimHits, rimPoints - 1);
}

double meanDifference(const Image& x, const Image& y, int rowFrom, int rowTo) {
    double sum = 0;
    int n = 0;
    for (int row = rowFrom; row < rowTo; ++row)
        for (int col = 0; col < x.width; ++col, ++n) {
            const Rgb p = pixel(x, col, row), q = pixel(y, col, row);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / n;
}

TEST_F(RenderWindowTest, SkyRotationAndLineOffsetMoveWhatIsDrawn) {
    content::buildDemoScene(*scene);
    frames(2);
    auto sky = Sky::sceneMaterial(*engine);
    ASSERT_TRUE(sky);
    auto* line = scene->find(content::kDemoCourseLineName)->getComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    auto grab = [&](float degrees, float offset) {
        sky->setFloat(Sky::kRotation, degrees);
        line->material()->setMainTextureOffset({offset, 0.0f});
        renderer->drawFrame();  // draws without stepping: only the changed property differs
        return renderer->readPixels();
    };
    const Image a = grab(0.0f, 0.0f);
    const int h = a.height;
    EXPECT_LT(meanDifference(a, grab(0.0f, 0.0f), 0, h), 1e-6);  // drawing is repeatable
    // The top quarter is all sky: turning it moves the clouds there.
    EXPECT_GT(meanDifference(a, grab(40.0f, 0.0f), h * 3 / 4, h), 0.02);
    // Half an arrow tile along moves the arrows; the sky stays.
    const Image shifted = grab(0.0f, 0.5f);
    EXPECT_GT(meanDifference(a, shifted, 0, h), 1e-3);
    EXPECT_LT(meanDifference(a, shifted, h * 3 / 4, h), 1e-6);
}

// The renderer keeps its list of what to draw between frames: whatever
// comes to life or leaves after the first frame must still show or vanish.
TEST_F(RenderWindowTest, WhatComesToLifeOrLeavesAfterTheFirstFrameShowsInTheNext) {
    SceneObject& eye = scene->createObject("Camera");
    eye.setTag(std::string(Camera::kMainCameraTag));
    eye.addComponent<Camera>().setBackground({0, 0, 0, 1});
    SceneObject& holder = scene->createObject("Holder");
    SceneObject& box = holder.createChild("Box");
    box.placement().setLocalPosition({0, 0, 10});
    box.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::box({4, 4, 4})), Material::make({1, 1, 1, 1}));
    box.setActive(false);
    auto shot = [&] {
        renderer->drawFrame();
        return renderer->readPixels();
    };
    const int cx = kWidth / 2, cy = kHeight / 2, corner = kHeight - 5;

    frames(1);
    Image img = shot();
    EXPECT_EQ(renderer->stats().meshesDrawn, 0);
    EXPECT_LT(pixel(img, cx, cy).r, 0.05f);

    box.setActive(true);  // switched on after a drawn frame
    img = shot();
    EXPECT_EQ(renderer->stats().meshesDrawn, 1);
    const Rgb underDefaultSun = pixel(img, cx, cy);
    EXPECT_GT(underDefaultSun.g, 0.2f);

    // A red light shining along +z, straight onto the face the camera sees.
    scene->createObject("Sun").addComponent<DirectionalLight>(Color{1, 0, 0, 1}, 1.0f);
    img = shot();
    const Rgb underRedSun = pixel(img, cx, cy);
    EXPECT_GT(underRedSun.r, underRedSun.g + 0.2f) << underRedSun.r << " " << underRedSun.g;
    EXPECT_LT(underRedSun.g, underDefaultSun.g - 0.1f);

    // Moving the parent moves the box, though the box's own pose is unchanged.
    holder.placement().setPosition({0, 30, 0});
    img = shot();
    EXPECT_LT(pixel(img, cx, cy).r, 0.05f);
    holder.placement().setPosition({0, 0, 0});
    img = shot();
    EXPECT_GT(pixel(img, cx, cy).r, 0.2f);

    scene->createObject("Sky").addComponent<Sky>();  // the black background gives way to the sky
    img = shot();
    EXPECT_GT(pixel(img, 5, corner).b, 0.3f);

    box.getComponent<MeshRenderer>()->setEnabled(false);
    img = shot();
    EXPECT_EQ(renderer->stats().meshesDrawn, 0);
    EXPECT_EQ(renderer->stats().glErrors, 0);
}

TEST_F(RenderWindowTest, OverlaysDrawInOrderClippedAndReuploadChangedImages) {
    // No camera: the overlays alone on the plain background.
    auto image = std::make_shared<Image>();
    image->width = 2;
    image->height = 2;
    image->rgba.assign(16, 0);
    for (int i = 0; i < 4; ++i) image->rgba[static_cast<std::size_t>(i) * 4 + 1] = image->rgba[i * 4 + 3] = 255;  // green
    DrawList2D under, over;
    under.addRect({100, 100, 200, 100}, {1, 0, 0, 1});    // red, order 2
    over.addRect({150, 100, 200, 100}, {0, 0, 1, 0.5f});  // half-transparent blue, order 5
    over.pushClip({0, 0, 100, 100});
    over.addImage({0, 0, 200, 200}, *image);  // green, clipped to the bottom-left 100 x 100
    over.popClip();
    renderer->addOverlay(&over, 5);
    renderer->addOverlay(&under, 2);  // added later, drawn first
    renderer->drawFrame();
    Image shot = renderer->readPixels();

    const Rgb red = pixel(shot, 120, 150);
    EXPECT_GT(red.r, 0.95f);
    EXPECT_LT(red.b, 0.05f);
    const Rgb blended = pixel(shot, 200, 150);  // blue at half alpha over red
    EXPECT_NEAR(blended.r, 0.5f, 0.05f);
    EXPECT_NEAR(blended.b, 0.5f, 0.05f);
    EXPECT_GT(pixel(shot, 50, 50).g, 0.95f);       // inside the clip
    EXPECT_LT(pixel(shot, 150, 150).g, 0.05f);     // the image reaches here, the clip does not
    EXPECT_LT(pixel(shot, 50, 150).g, 0.2f);

    // New pixels with a new version are uploaded again.
    for (int i = 0; i < 4; ++i) {
        image->rgba[static_cast<std::size_t>(i) * 4] = 255;
        image->rgba[static_cast<std::size_t>(i) * 4 + 1] = 255;
    }
    ++image->version;
    renderer->drawFrame();
    shot = renderer->readPixels();
    EXPECT_GT(pixel(shot, 50, 50).r, 0.95f);

    renderer->removeOverlay(&under);
    renderer->drawFrame();
    shot = renderer->readPixels();
    EXPECT_LT(pixel(shot, 120, 150).r, 0.2f);
    EXPECT_EQ(renderer->stats().overlayQuads, 2);
    EXPECT_EQ(renderer->stats().glErrors, 0);
}

// The overlays' index pattern is kept between frames and grown when more
// quads come: a frame of one quad, then one of many, then one quad again
// each show every quad they hold.
TEST_F(RenderWindowTest, OverlayFramesOfFewThenManyQuadsShowEveryQuad) {
    DrawList2D list;
    renderer->addOverlay(&list, 1);
    list.addRect({0, 0, 10, 10}, {1, 0, 0, 1});
    renderer->drawFrame();
    EXPECT_GT(pixel(renderer->readPixels(), 5, 5).r, 0.95f);

    // 64 x 30 cells of 10 x 10 pixels (1,920 quads), each cell's colour from its place.
    constexpr int kColumns = 64, kRows = 30;
    auto colourOf = [](int column, int row) {
        return Color{static_cast<float>(column) / (kColumns - 1), static_cast<float>(row) / (kRows - 1), 0.5f, 1};
    };
    list.clear();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            list.addRect({column * 10.0f, row * 10.0f, 10, 10}, colourOf(column, row));
    renderer->drawFrame();
    const Image many = renderer->readPixels();
    EXPECT_EQ(renderer->stats().overlayQuads, kColumns * kRows);
    int wrong = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const Rgb p = pixel(many, column * 10 + 5, row * 10 + 5);
            const Color c = colourOf(column, row);
            if (std::abs(p.r - c.r) > 0.01f || std::abs(p.g - c.g) > 0.01f || std::abs(p.b - c.b) > 0.01f) ++wrong;
        }
    EXPECT_EQ(wrong, 0);

    list.clear();
    list.addRect({100, 100, 10, 10}, {0, 1, 0, 1});
    renderer->drawFrame();
    const Image one = renderer->readPixels();
    EXPECT_GT(pixel(one, 105, 105).g, 0.95f);
    EXPECT_LT(pixel(one, 5, 5).r, 0.2f);  // nothing left of the frame before
    EXPECT_EQ(renderer->stats().glErrors, 0);
}

// The renderer skips setting GL state it knows is set. Whatever another user
// of the context sets between frames (another texture bound, a scissor box,
// blending, no depth test, no program, a small viewport) must not reach the
// next frame: it draws the very same picture as before.
TEST_F(RenderWindowTest, GlStateSetByOthersBetweenFramesDoesNotChangeTheNextFrame) {
    SceneObject& eye = scene->createObject("Camera");
    eye.setTag(std::string(Camera::kMainCameraTag));
    eye.addComponent<Camera>().setBackground({0.1f, 0.2f, 0.3f, 1});
    auto checker = std::make_shared<Image>();
    checker->width = checker->height = 2;
    checker->rgba = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
    checker->smooth = false;
    auto material = Material::make({1, 0.8f, 0.2f, 1});
    material->setMainTexture(checker);
    SceneObject& box = scene->createObject("Box");
    box.placement().setLocalPosition({0, 0, 10});
    box.placement().setLocalRotation(glm::angleAxis(0.6f, glm::normalize(Vec3(1, 1, 0))));
    box.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::box({4, 4, 4})), material);
    auto green = std::make_shared<Image>();
    green->width = green->height = 2;
    green->rgba.assign(16, 0);
    for (int i = 0; i < 4; ++i) green->rgba[static_cast<std::size_t>(i) * 4 + 1] = green->rgba[i * 4 + 3] = 255;
    DrawList2D overlay;
    overlay.addImage({20, 20, 120, 80}, *green, {0, 0, 1, 1}, {1, 1, 1, 0.7f});
    overlay.pushClip({300, 20, 60, 60});
    overlay.addRect({280, 0, 200, 200}, {0, 0, 1, 0.5f});
    overlay.popClip();
    renderer->addOverlay(&overlay, 1);
    frames(1);
    renderer->drawFrame();
    const Image before = renderer->readPixels();
    ASSERT_GT(pixel(before, 80, 60).g, 0.5f);  // the overlay image shows

    const GlApi& gl = window->context()->gl();
    gl.ClearColor(1, 0, 1, 1);  // nothing of the last picture is left to show through
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLuint red = 0;
    gl.GenTextures(1, &red);
    const std::uint8_t redPixel[4] = {255, 0, 0, 255};
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, red);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, redPixel);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.BindSampler(0, 0);
    gl.UseProgram(0);
    gl.BindVertexArray(0);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, 0, 8, 8);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_FRONT);
    gl.FrontFace(GL_CCW);
    gl.DepthFunc(GL_ALWAYS);
    gl.Viewport(0, 0, 16, 16);

    renderer->drawFrame();
    const Image after = renderer->readPixels();
    gl.DeleteTextures(1, &red);
    EXPECT_EQ(after.rgba, before.rgba) << "mean difference " << meanDifference(before, after, 0, before.height);
    EXPECT_EQ(renderer->stats().glErrors, 0);
}

TEST_F(RenderWindowTest, WindowEventsReachListenersAndDriveQuitAndPause) {
    std::vector<Uint32> seen;
    const auto id = window->addEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window->handleEvent(e);
    EXPECT_TRUE(window->paused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    window->handleEvent(e);
    EXPECT_FALSE(window->paused());
    EXPECT_FALSE(engine->quitRequested());
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    window->handleEvent(e);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(seen.size(), 3u);

    window->removeEventListener(id);
    window->handleEvent(e);
    EXPECT_EQ(seen.size(), 3u);

    // F11 toggles full screen and back; the screen follows the drawable, in pixels.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    window->handleEvent(key);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(engine->screen().width, window->drawableWidth());
    window->setFullscreen(false);
    EXPECT_FALSE(window->fullscreen());

    // A resize reaches the screen through the window's events.
    SDL_SetWindowSize(window->sdlWindow(), 500, 300);
    for (int i = 0; i < 100 && engine->screen().width != window->drawableWidth(); ++i) {
        SDL_Delay(10);
        window->pollEvents();
    }
    EXPECT_EQ(window->windowWidth(), 500);
    EXPECT_EQ(engine->screen().width, window->drawableWidth());
    EXPECT_EQ(engine->screen().height, window->drawableHeight());
    EXPECT_FLOAT_EQ(engine->screen().dpiScale,
                    static_cast<float>(window->drawableWidth()) / static_cast<float>(window->windowWidth()));
}

TEST_F(RenderWindowTest, ShadersCompileAsGlslEs300) {
    std::string error;
    ShaderBodies probe{"precision highp float;\nvoid main() { gl_Position = vec4(0.0); }\n",
                       "precision highp float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n"};
    if (!renderer->compiles(GlslDialect::Es300, probe, &error))
        GTEST_SKIP() << "this driver takes no GLSL ES 3.00: " << error;
    for (const auto& [name, bodies] : {std::pair{"lit", shaders::lit()}, std::pair{"fx", shaders::fx()},
                                       std::pair{"sky", shaders::sky()}, std::pair{"overlay", shaders::overlay()}}) {
        EXPECT_TRUE(renderer->compiles(GlslDialect::Es300, bodies, &error)) << name << ": " << error;
        EXPECT_TRUE(renderer->compiles(GlslDialect::Desktop330, bodies, &error)) << name << ": " << error;
    }
}

}  // namespace
}  // namespace eng
