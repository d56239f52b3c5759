// An animated placement moving, sizing and hiding a UI element on a small canvas.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "play/UiMotion.h"

namespace play::test {
namespace {

namespace ui = eng::ui;

struct UiMotionTest : ::testing::Test {
    UiMotionTest() : engine(config()) {
        input = &engine.addSystem<eng::InputSystem>();
        system = &engine.addSystem<ui::UiSystem>(engine, *input);
        scene = &engine.scenes().createActiveScene("Motion");
        canvas = &ui::makeCanvas(*scene, "Canvas");
    }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        return c;
    }
    void step() { engine.advance(1.0 / 60.0); }

    eng::Engine engine;
    eng::InputSystem* input = nullptr;
    ui::UiSystem* system = nullptr;
    eng::Scene* scene = nullptr;
    ui::Canvas* canvas = nullptr;
};

TEST_F(UiMotionTest, CopiesTheAnimatedPlacementOntoItsTargetAndHidesItAtScaleZero) {
    eng::SceneObject& banner = ui::makeStretched(canvas->object(), "Banner").object();
    auto& art = ui::makeElement(banner, "Art", {0.5f, 0.5f}, {0, 90}, {400, 100});
    auto& text = ui::makeLabel(art.object(), "Text", "HELLO", system->theme(), {0.5f, 0.5f}, {0, 0}, {380, 90}, 60.0f);
    auto& motion = banner.addComponent<UiMotion>();
    motion.target = &art;
    step();
    banner.placement().setLocalScale({0.5f, 0.5f, 1.0f});
    banner.placement().setLocalPosition({0.0f, 30.0f, 0.0f});
    step();
    EXPECT_TRUE(art.object().activeSelf());
    EXPECT_NEAR(art.sizeDelta.x, 200.0f, 1e-3f);
    EXPECT_NEAR(art.anchoredPosition.y, 120.0f, 1e-3f);
    EXPECT_NEAR(text.fontSize, 30.0f, 0.51f);
    banner.placement().setLocalScale({0.0f, 0.0f, 1.0f});
    step();
    EXPECT_FALSE(art.object().activeSelf());
    banner.placement().setLocalScale({1.0f, 1.0f, 1.0f});
    step();
    EXPECT_TRUE(art.object().activeSelf());
    EXPECT_NEAR(art.sizeDelta.x, 400.0f, 1e-3f);
    EXPECT_NEAR(text.fontSize, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace play::test
