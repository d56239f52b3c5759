#pragma once
// Shared set-up for the UI tests: an engine on a fake clock with an input
// system and a UI system, a 1280x720 screen (the 1920x1080 reference then
// scales by 2/3), one canvas, and a component that records the pointer
// moments its object receives.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui::test {

struct PointerLog : Component {
    struct Entry {
        std::string what;  // "down", "drag", "up"
        PointerEvent event;
    };
    std::vector<Entry>* log = nullptr;
    std::string name;
    void onPointerDown(const PointerEvent& e) override { log->push_back({name + ".down", e}); }
    void onDrag(const PointerEvent& e) override { log->push_back({name + ".drag", e}); }
    void onPointerUp(const PointerEvent& e) override { log->push_back({name + ".up", e}); }
};

struct UiFixture {
    static constexpr double kFrame = 1.0 / 60.0;

    UiFixture() : engine(makeConfig()) {
        input = &engine.addSystem<InputSystem>();
        ui = &engine.addSystem<UiSystem>(engine, *input);
        scene = &engine.scenes().createActiveScene("UiTest");
        canvas = &makeCanvas(*scene, "Canvas");
    }
    static EngineConfig makeConfig() {
        EngineConfig config;
        config.clock = std::make_unique<FakeClock>();
        config.screen = {1280, 720, 1.0f};
        return config;
    }
    void step(double seconds = kFrame) { engine.advance(seconds); }

    // An element with an Image (a pointer target) at a rectangle given in
    // canvas units from the canvas's bottom-left corner.
    SceneObject& box(SceneObject& parent, const std::string& name, Rect r) {
        RectLayout& l = makeElement(parent, name, {0, 0}, {r.x, r.y}, {r.w, r.h});
        l.object().addComponent<Image>();
        return l.object();
    }
    PointerLog& logOn(SceneObject& o) {
        auto& p = o.addComponent<PointerLog>();
        p.log = &log;
        p.name = o.name();
        return p;
    }
    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (const auto& e : log) out.push_back(e.what);
        return out;
    }
    // Pixels of a canvas-unit point at the fixture's 2/3 scale.
    static Vec2 px(float x, float y) { return Vec2{x, y} * (2.0f / 3.0f); }

    std::vector<PointerLog::Entry> log;  // before the engine: teardown may still write
    Engine engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    Scene* scene = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace eng::ui::test
