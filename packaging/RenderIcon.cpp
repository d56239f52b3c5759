// skyrace-icon FILE SIZE [CONTENT_DIR]: the desktop icon, drawn by the game's
// own renderer. It builds the demo scene in a SIZE x SIZE window, moves the
// main camera to frame the flying plane from ahead and to its left, with the
// sky and the course behind it, and saves the 60th frame as a PNG. Needs a
// display (the packaging runs it under xvfb-run when there is none).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataFolder.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

constexpr float kFieldOfView = 30.0f;
// Where the camera stands, in the plane's own axes (x right, y up, z ahead):
// ahead, to its left and a little above, so the nose and the wing show.
constexpr float kViewFrom[3] = {-0.75f, 0.28f, 1.0f};
constexpr float kFill = 1.05f;  // share of the view's height the plane's span takes

int fail(const std::string& message) {
    std::fprintf(stderr, "skyrace-icon: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return fail("usage: skyrace-icon FILE SIZE [CONTENT_DIR]");
    const std::string file = argv[1];
    const std::string sizeText = argv[2];
    int size = 0;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 || size > 1024)
        return fail("SIZE must be a whole number from 16 to 1024, not '" + sizeText + "'");

    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    config.headless = false;
    eng::Engine engine(std::move(config));
    std::string error;
    const auto folder = eng::DataFolder::locate(argc == 4 ? argv[3] : "", {}, error);
    if (!folder) return fail(error);
    engine.addSystem<eng::DataFolder>(*folder);

    eng::WindowConfig wc;
    wc.title = "Skyrace icon";
    wc.width = wc.height = size;
    wc.resizable = false;
    wc.highDpi = false;
    wc.vsync = false;
    wc.msaaSamples = 4;
    auto window = eng::Window::open(engine, wc, &error);
    if (!window) return fail("cannot open a window: " + error);
    eng::Window& w = engine.addSystem<eng::Window>(std::move(*window));
    auto renderer = eng::Renderer::create(engine, w, &error);
    if (!renderer) return fail(error);
    eng::Renderer& r = engine.addSystem<eng::Renderer>(std::move(*renderer));

    eng::Scene& scene = engine.scenes().createActiveScene("Icon");
    try {
        content::buildDemoScene(scene);
    } catch (const std::exception& e) {
        return fail(std::string("the demo scene does not build: ") + e.what());
    }
    eng::SceneObject* plane = scene.find("Flying Plane");
    eng::Camera* camera = eng::Camera::main(engine);
    const eng::MeshRenderer* body = plane ? plane->getComponent<eng::MeshRenderer>() : nullptr;
    if (!plane || !camera || !body || !body->mesh()) return fail("the demo scene has no flying plane or no camera");

    // Frame the plane's bounding sphere: its centre in the middle of the view,
    // its diameter kFill of the view's height.
    const eng::Bounds bounds = body->mesh()->bounds();
    const float radius = 0.5f * std::sqrt(glm::dot(bounds.size(), bounds.size()));
    const eng::Vec3 centre = plane->placement().transformPoint(bounds.center());
    const eng::Vec3 from = plane->placement().transformPoint(bounds.center() + eng::Vec3(kViewFrom[0], kViewFrom[1], kViewFrom[2])) - centre;
    const float distance = radius / (kFill * std::tan(glm::radians(kFieldOfView) * 0.5f));
    const eng::Vec3 eye = centre + glm::normalize(from) * distance;
    camera->setFieldOfView(kFieldOfView);
    camera->object().placement().setPosition(eye);
    camera->object().placement().setRotation(eng::lookRotation(glm::normalize(centre - eye)));

    engine.run(59, 1.0 / 60.0);
    r.drawFrame();
    eng::Image image = r.readPixels();
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
    if (image.width != size || image.height != size)
        return fail("the window's drawable is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                    ", not " + sizeText + " x " + sizeText);
    if (!eng::writePng(file, image)) return fail("cannot write " + file);
    std::printf("skyrace-icon: %s (%d x %d)\n", file.c_str(), size, size);
    return 0;
}
