// The phone's graphics path on a real OpenGL ES 3.0 context: the demo scene
// with an overlay panel is drawn once on desktop OpenGL 3.3 and once on ES
// 3.0 (each in its own window), and the two pictures must agree: at most 1 %
// of the pixels may differ by more than 8 levels in any channel. Both
// pictures are saved beside the test's temporary files for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/support/WindowedSkip.h"

namespace eng {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Picture {
    bool opened = false;
    std::string error;
    bool es = false;
    std::string version;
    Image image;
    RenderStats stats;
};

// A small texture with hard and soft edges, drawn scaled up on the overlay.
std::shared_ptr<Image> checker() {
    auto image = std::make_shared<Image>();
    image->width = image->height = 8;
    image->rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &image->rgba[static_cast<std::size_t>(y * 8 + x) * 4];
            const bool dark = (x + y) % 2 == 0;
            p[0] = dark ? 30 : 250;
            p[1] = static_cast<std::uint8_t>(32 * x);
            p[2] = static_cast<std::uint8_t>(32 * y);
            p[3] = 255;
        }
    return image;
}

// Draws the 60th frame of the demo scene (fixed frame time, fixed seed) on a
// context of the given kind.
Picture draw(bool gles) {
    Picture out;
    EngineConfig config;
    config.clock = std::make_unique<FakeClock>();
    config.headless = false;
    config.seed = 7;
    Engine engine(std::move(config));
    WindowConfig wc;
    wc.title = gles ? "Skyrace ES 3.0 picture" : "Skyrace OpenGL 3.3 picture";
    wc.width = kWidth;
    wc.height = kHeight;
    wc.vsync = false;
    wc.gles = gles;
    auto opened = Window::open(engine, wc, &out.error);
    if (!opened) return out;
    out.opened = true;
    Window& window = engine.addSystem<Window>(std::move(*opened));
    out.es = window.es();
    out.version = reinterpret_cast<const char*>(window.context()->gl().GetString(GL_VERSION));
    auto made = Renderer::create(engine, window, &out.error);
    if (!made) return out;
    Renderer& renderer = engine.addSystem<Renderer>(std::move(*made));

    content::buildDemoScene(engine.scenes().createActiveScene("Picture"));
    const std::shared_ptr<Image> texture = checker();
    DrawList2D panel;
    panel.addRect({20, 20, 260, 120}, {0.05f, 0.1f, 0.2f, 0.6f});
    panel.pushClip({30, 30, 120, 100});
    panel.addImage({30, 30, 160, 160}, *texture, {0, 0, 1, 1}, {1, 1, 1, 0.9f});
    panel.popClip();
    panel.addImage({170, 30, 100, 100}, *texture);
    renderer.addOverlay(&panel, 1);

    engine.run(59, 1.0 / 60.0);
    renderer.drawFrame();
    out.image = renderer.readPixels();
    out.stats = renderer.stats();
    renderer.removeOverlay(&panel);
    return out;
}

std::string save(const Image& image, const char* name) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
    writePng(path, image);
    return path;
}

std::size_t distinctColours(const Image& image) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7)
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    return colours.size();
}

TEST(GlesPictureTest, DesktopAndEsContextsDrawTheSamePicture) {
    const Picture desktop = draw(false);
    if (!desktop.opened) SKY_NO_DISPLAY("no window: " << desktop.error);
    ASSERT_TRUE(desktop.error.empty()) << desktop.error;
    const Picture es = draw(true);
    // Mesa (and every desktop driver that has a display) offers ES 3.0: a
    // window that opens on desktop GL but not on ES is a fault of our request.
    ASSERT_TRUE(es.opened) << "the desktop context opened, the ES 3.0 one did not: " << es.error;
    ASSERT_TRUE(es.error.empty()) << es.error;

    EXPECT_FALSE(desktop.es) << desktop.version;
    EXPECT_TRUE(es.es) << es.version;
    EXPECT_EQ(es.version.rfind("OpenGL ES 3", 0), 0u) << es.version;
    std::cout << "desktop: " << desktop.version << "\nES: " << es.version << "\n"
              << "pictures: " << save(desktop.image, "skyrace_picture_gl33.png") << " "
              << save(es.image, "skyrace_picture_gles30.png") << "\n";

    // Both drew the whole scene without a GL error, and a real picture.
    for (const Picture* p : {&desktop, &es}) {
        SCOPED_TRACE(p->es ? "ES" : "desktop");
        EXPECT_EQ(p->stats.glErrors, 0);
        EXPECT_GT(p->stats.meshesDrawn, 10);
        EXPECT_EQ(p->stats.lines, 1);
        EXPECT_GT(p->stats.particles, 20);
        EXPECT_EQ(p->stats.overlayQuads, 3);
        EXPECT_GT(distinctColours(p->image), 500u);
    }
    EXPECT_EQ(desktop.stats.meshesDrawn, es.stats.meshesDrawn);
    EXPECT_EQ(desktop.stats.particles, es.stats.particles);

    ASSERT_EQ(desktop.image.width, es.image.width);
    ASSERT_EQ(desktop.image.height, es.image.height);
    ASSERT_EQ(desktop.image.rgba.size(), es.image.rgba.size());
    std::size_t differing = 0;
    const std::size_t pixels = desktop.image.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c)
            differs |= std::abs(int(desktop.image.rgba[i * 4 + c]) - int(es.image.rgba[i * 4 + c])) > 8;
        differing += differs ? 1 : 0;
    }
    std::cout << "pixels differing by more than 8 levels: " << differing << " of " << pixels << "\n";
    EXPECT_LE(differing * 100, pixels) << differing << " of " << pixels << " pixels differ by more than 8 levels";
}

}  // namespace
}  // namespace eng
