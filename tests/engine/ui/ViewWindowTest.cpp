// A 3D view inside the UI, drawn by the real renderer: a red box seen by a
// camera of its own, shown by a ViewImage between a panel's backdrop and a
// widget on top of it, and a scaled, rotated button drawn where its
// transform puts it. Skips without a display (run it under xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/ViewImage.h"
#include "tests/support/WindowedSkip.h"


namespace eng::ui::test {
namespace {

// Renders real frames, reads the framebuffer back and compares single pixels with the colours the
// scene should leave there. The fixture makes canvas units equal to pixels, so a widget's
// screenRect can index the picture directly; row 0 is the bottom row, because the rectangles' y
// axis points up. Engine, window, renderer and UI are built in SetUp, and the tests add widgets
// before they advance the engine. The advance brings layout and camera views up to date; drawFrame
// followed by readPixels then gives the picture to check.
Color pixel(const eng::Image& img, float fx, float fy) {
    const int x = std::clamp(static_cast<int>(fx), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(fy), 0, img.height - 1);
    // Four bytes per pixel, rows one after another: in a picture 1280 wide, the point (5, 5)
    // starts at byte (5 * 1280 + 5) * 4 = 25620.
    const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
    return {img.rgba[i] / 255.0f, img.rgba[i + 1] / 255.0f, img.rgba[i + 2] / 255.0f, 1.0f};
}

// Compares channel by channel and ignores alpha; the default tolerance allows a difference of
// about 30 steps out of 255, which leaves room for rounding and blending.
bool near(Color a, Color b, float tolerance = 0.12f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class ViewWindowTest : public ::testing::Test {
protected:
    // The order matters: the renderer is created from the window and the UI system takes the input
    // system. The renderer is created early, so that a failure skips the test, but joins the
    // engine after the UI system.
    void SetUp() override {
        EngineConfig config;
        config.clock = std::make_unique<FakeClock>();
        config.headless = false;
        engine = std::make_unique<Engine>(std::move(config));
        WindowConfig wc;
        wc.width = 1280;
        wc.height = 720;
        wc.vsync = false;
        wc.resizable = false;
        std::string error;
        auto opened = Window::open(*engine, wc, &error);
        // The skip has to leave SetUp here, because opened is dereferenced on the next line.
        if (!opened) SKY_NO_DISPLAY("no window: " << error);
        Window& window = engine->addSystem<Window>(std::move(*opened));
        auto created = Renderer::create(*engine, window, &error);
        if (!created) SKY_NO_DISPLAY("no renderer: " << error);
        auto& input = engine->addSystem<InputSystem>();
        ui = &engine->addSystem<UiSystem>(*engine, input);
        renderer = &engine->addSystem<Renderer>(std::move(*created));
        scene = &engine->scenes().createActiveScene("ViewWindow");
        canvas = &makeCanvas(*scene, "Canvas");
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        // Dividing by the DPI scale cancels it: with a dpiScale of 2 the canvas scale becomes 0.5.
        canvas->scale = 1.0f / engine->screen().dpiScale;  // canvas units are pixels
    }

    // A red box far below the world with a camera 5 m in front of it.
    Camera& boxCamera() {
        auto& box = scene->createObject("ShowBox");
        box.placement().setPosition({0.0f, -1000.0f, 0.0f});
        // Unlit, so the red on screen needs no light in the scene and the pixel checks can rely on
        // it.
        box.addComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::box({2, 2, 2})),
                                       Material::make(Color{1, 0, 0, 1}, Shading::Unlit));
        auto& cameraObject = scene->createObject("ShowCamera");
        cameraObject.placement().setPosition({0.0f, -1000.0f, -5.0f});
        auto& camera = cameraObject.addComponent<Camera>();
        // The box, 5 m away, lies well inside this range, while things near the world's origin are
        // 1000 m off and beyond the far plane.
        camera.setClipPlanes(0.1f, 50.0f);
        return camera;
    }

    // Owns the systems and the scene; the raw pointers below are valid only as long as it lives.
    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(ViewWindowTest, ViewShowsItsCameraBetweenBackdropAndWidgetsAndTransformsMoveWhatIsDrawn) {
    Camera& camera = boxCamera();
    SceneObject& root = canvas->object();
    const Color blue{0.1f, 0.2f, 0.9f, 1.0f}, green{0.1f, 0.85f, 0.2f, 1.0f};
    Image& backdrop = makeElement(root, "Backdrop", {0, 0}, {100, 100}, {600, 400}).object().addComponent<Image>();
    backdrop.color = blue;
    // Placed relative to the backdrop's corner: 100 + 150 and 100 + 100 put the view at (250,
    // 200), and its middle at (400, 300).
    ViewImage& view = makeElement(backdrop.object(), "View", {0, 0}, {150, 100}, {300, 200}).object().addComponent<ViewImage>();
    view.camera = &camera;
    Image& onTop = makeElement(backdrop.object(), "OnTop", {0, 0}, {400, 130}, {100, 40}).object().addComponent<Image>();
    onTop.color = green;
    Button& turned = makeButton(root, "Turned", "GO", ui->theme(), {0, 0}, {900, 300}, {200, 80});
    RectLayout& turnedLayout = *turned.layout();
    // With the pivot in the middle, turning and scaling leave the button's centre where the layout
    // puts it, which the corner checks below count on.
    turnedLayout.pivot = {0.5f, 0.5f};
    turnedLayout.rotation = 30.0f;
    turnedLayout.scale = {1.5f, 1.5f};

    for (int i = 0; i < 3; ++i) engine->advance(1.0 / 60.0);
    const std::string path = SKYRACE_UI_TEST_OUTPUT_DIR "/ui_view_and_transform_window.png";
    // The next advance serves the request. The file is there to be looked at; the checks use the
    // pixels read back after a separate draw.
    renderer->requestScreenshot(path);
    engine->advance(1.0 / 60.0);
    renderer->drawFrame();
    const eng::Image frame = renderer->readPixels();
    // Screen rectangles can only be used as picture coordinates if both have the same width, so
    // the test stops here otherwise.
    ASSERT_EQ(frame.width, engine->screen().width);

    EXPECT_EQ(renderer->stats().views, 1);
    EXPECT_EQ(renderer->stats().glErrors, 0);
    const Rect v = view.screenRect();
    EXPECT_EQ(view.texture().width, static_cast<int>(v.w));
    const Color centre = pixel(frame, v.x + v.w * 0.5f, v.y + v.h * 0.5f);
    EXPECT_GT(centre.r, 0.8f) << "the box is seen through the view";
    EXPECT_LT(centre.g, 0.2f);
    EXPECT_TRUE(near(pixel(frame, v.x + 8, v.y + 8), blue)) << "the backdrop shows where the camera sees nothing";
    EXPECT_TRUE(near(pixel(frame, v.x + v.w - 8, v.y + v.h - 8), blue));
    const Rect top = onTop.screenRect();
    EXPECT_TRUE(near(pixel(frame, top.x + top.w * 0.5f, top.y + top.h * 0.5f), green)) << "a later widget lies on the view";
    const Rect b = backdrop.screenRect();
    EXPECT_FALSE(near(pixel(frame, b.x - 10, b.y - 10), blue)) << "nothing outside the backdrop";
    // The red box appears only inside the view's rectangle.
    int redOutside = 0;
    // A grid of every fourth pixel in both directions, 320 by 180 samples for a 1280x720 frame,
    // keeps the scan quick.
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            const Color c = pixel(frame, static_cast<float>(x), static_cast<float>(y));
            if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f && !v.contains(static_cast<float>(x), static_cast<float>(y)))
                ++redOutside;
        }
    EXPECT_EQ(redOutside, 0);

    // The turned button: its scaled, rotated corner region is drawn, the laid-out corner it left is not.
    const Rect laid = turnedLayout.screenRect();
    const Vec2 c{laid.x + laid.w * 0.5f, laid.y + laid.h * 0.5f};
    // This point is 60 above the centre. Turned back by 30 degrees it lies about 52 up in the
    // button's own frame: inside the scaled half height of 60, but outside the unscaled 40, so it
    // is covered only if the scale is applied.
    const Color above = pixel(frame, c.x, c.y + laid.h * 0.5f + 20.0f);  // beyond the laid-out top edge
    EXPECT_GT(above.r, 0.6f) << "the 1.5x button reaches above its laid-out rectangle";
    // Relative to the centre this is (-96, 36). Turned back by 30 degrees it is about 79 up,
    // beyond the scaled half height of 60; without the turn the button would still cover it.
    const Color leftCorner = pixel(frame, laid.x + 4, laid.y + laid.h - 4);
    EXPECT_LT(leftCorner.r, 0.3f) << "the turned button leaves its laid-out top-left corner";
}

TEST_F(ViewWindowTest, ViewWithoutCameraOrWithOpaqueBackgroundDrawsAsConfigured) {
    Camera& camera = boxCamera();
    SceneObject& root = canvas->object();
    ViewImage& none = makeElement(root, "NoCamera", {0, 0}, {50, 50}, {200, 150}).object().addComponent<ViewImage>();
    ViewImage& yellow = makeElement(root, "Yellow", {0, 0}, {400, 50}, {200, 150}).object().addComponent<ViewImage>();
    yellow.camera = &camera;
    yellow.background = {1, 1, 0, 1};
    for (int i = 0; i < 2; ++i) engine->advance(1.0 / 60.0);
    renderer->drawFrame();
    const eng::Image frame = renderer->readPixels();
    const Rect n = none.screenRect(), y = yellow.screenRect();
    // A point outside both views gives the colour of the empty screen, so the test need not know
    // the clear colour.
    const Color plain = pixel(frame, 5, 5);
    EXPECT_TRUE(near(pixel(frame, n.x + n.w * 0.5f, n.y + n.h * 0.5f), plain)) << "no camera: nothing drawn";
    EXPECT_TRUE(near(pixel(frame, y.x + 6, y.y + 6), Color{1, 1, 0, 1})) << "an opaque background fills the view";
    EXPECT_GT(pixel(frame, y.x + y.w * 0.5f, y.y + y.h * 0.5f).r, 0.8f);
    EXPECT_EQ(renderer->stats().glErrors, 0);

    // Single-sampled and resized, then hidden: a view nobody shows is not drawn.
    yellow.samples = 1;
    yellow.layout()->sizeDelta = {120, 90};
    engine->advance(1.0 / 60.0);
    renderer->drawFrame();
    // One view, not two: the view without a camera does not count.
    EXPECT_EQ(renderer->stats().views, 1);
    EXPECT_EQ(yellow.texture().width, 120);
    EXPECT_GT(pixel(renderer->readPixels(), y.x + 60, y.y + 45).r, 0.8f);
    yellow.object().setActive(false);
    engine->advance(1.0 / 60.0);
    // No drawFrame is needed before this, since the renderer is one of the engine's systems and
    // advance has already refreshed its numbers.
    EXPECT_EQ(renderer->stats().views, 0);
    // Shown again, so that the empty quad below is due to the lost camera and not to the view
    // being hidden.
    yellow.object().setActive(true);

    // Removing the camera stops the picture; the quad then shows nothing.
    camera.object().destroy();
    for (int i = 0; i < 2; ++i) engine->advance(1.0 / 60.0);
    renderer->drawFrame();
    const eng::Image after = renderer->readPixels();
    // The corner was yellow before, so this also shows that the background colour goes away
    // together with the camera.
    EXPECT_TRUE(near(pixel(after, y.x + 6, y.y + 6), plain));
}

}  // namespace
}  // namespace eng::ui::test
