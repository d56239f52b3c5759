// The content components of the HUD on a small canvas: the throttle lever
// and the brake button write the flight controls' registry names from
// pointers and keys, the instrument strip draws an endless ladder from a
// clamped texture and the compass tape places its bearings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "flight/BrakeButton.h"
#include "flight/CompassTape.h"
#include "flight/InstrumentStrip.h"
#include "flight/ThrottleControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace content::test {
namespace {

namespace ui = eng::ui;
using flight::BrakeButton;
using flight::ThrottleControl;

struct WidgetsTest : ::testing::Test {
    WidgetsTest() : engine(config()) {
        input = &engine.addSystem<eng::InputSystem>();
        system = &engine.addSystem<ui::UiSystem>(engine, *input);
        scene = &engine.scenes().createActiveScene("Widgets");
        canvas = &ui::makeCanvas(*scene, "Canvas");
    }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        return c;
    }
    void step() { engine.advance(1.0 / 60.0); }
    eng::Vec2 at(const ui::UiElement& e, float fx, float fy) const {
        const eng::Rect r = e.screenRect();
        return {r.x + r.w * fx, r.y + r.h * fy};
    }

    eng::Engine engine;
    eng::InputSystem* input = nullptr;
    ui::UiSystem* system = nullptr;
    eng::Scene* scene = nullptr;
    ui::Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ThrottleLeverWritesVerticalFromThePointerAndTheKeys) {
    auto& lever = ui::makeElement(canvas->object(), "Throttle", {1, 0}, {-80, 80}, {150, 470}).object().addComponent<ThrottleControl>();
    step();
    ASSERT_TRUE(input->axes().axisExists("Vertical"));
    EXPECT_EQ(input->axes().findAxis("Vertical"), lever.axis()) << "the lever owns the name";

    // Pointer heights on the lever -> the axis value: the ends are the full
    // range, the middle (with a small detent) holds, and above the middle the
    // value grows with the height.
    const auto pressAt = [&](float height) {
        input->pointerDown(0, at(lever, 0.5f, height));
        step();
        input->pointerUp(0, at(lever, 0.5f, height));
        step();
        return input->axes().axis("Vertical");
    };
    const struct {
        float height;  // share of the rectangle from the bottom
        float axis;
    } cases[] = {{1.0f, 1.0f}, {0.0f, -1.0f}, {0.5f, 0.0f}, {0.53f, 0.0f}, {0.47f, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(pressAt(c.height), c.axis) << "at " << c.height;
    float previous = 0.0f;
    for (float height : {0.6f, 0.7f, 0.8f, 0.9f}) {
        const float v = pressAt(height);
        EXPECT_GT(v, previous) << "at " << height;
        EXPECT_LT(v, 1.0f) << "at " << height;
        previous = v;
    }
    // A drag follows the finger.
    input->pointerDown(0, at(lever, 0.5f, 0.5f));
    step();
    input->pointerMove(0, at(lever, 0.5f, 0.98f));
    step();
    EXPECT_NEAR(input->axes().axis("Vertical"), 1.0f, 0.02f);
    input->pointerUp(0, at(lever, 0.5f, 0.98f));
    step();

    // The keys move the lever at its key rate; it stays where it is left.
    lever.setValue(0.0f);
    input->pressKey("uparrow");
    for (int i = 0; i < 30; ++i) step();  // 0.5 s
    input->releaseKey("uparrow");
    EXPECT_NEAR(lever.value(), 0.5f * lever.keyRate, 0.05f);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(input->axes().axis("Vertical"), 0.5f * lever.keyRate, 0.05f);
    input->pressKey("leftctrl");
    for (int i = 0; i < 120; ++i) step();
    EXPECT_EQ(input->axes().axis("Vertical"), -1.0f) << "clamped at the bottom";
}

TEST_F(WidgetsTest, BrakeButtonHoldsFire1WhilePressedOrWhileSpaceIsDown) {
    auto& r = ui::makeElement(canvas->object(), "Brake", {0.5f, 0.5f}, {0, 0}, {190, 190});
    auto& look = r.object().addComponent<ui::Image>();
    look.color = {0.9f, 0.2f, 0.2f, 1.0f};
    auto& brake = r.object().addComponent<BrakeButton>();
    step();
    ASSERT_TRUE(input->axes().buttonExists("Fire1"));
    EXPECT_FALSE(input->axes().button("Fire1"));

    input->pointerDown(3, at(look, 0.5f, 0.5f));
    step();
    step();
    EXPECT_TRUE(input->axes().button("Fire1"));
    EXPECT_LT(look.color.r, 0.9f) << "shown pressed";
    input->pointerMove(3, at(look, 3.0f, 3.0f));  // held while the finger slides off
    step();
    EXPECT_TRUE(input->axes().button("Fire1"));
    input->pointerUp(3, at(look, 3.0f, 3.0f));
    step();
    EXPECT_FALSE(input->axes().button("Fire1"));
    EXPECT_FLOAT_EQ(look.color.r, 0.9f);

    input->pressKey("space");
    step();
    EXPECT_TRUE(input->axes().button("Fire1"));
    input->releaseKey("space");
    step();
    EXPECT_FALSE(input->axes().button("Fire1"));

    // Hidden while held (the flight controls go at the end of a run): released.
    input->pointerDown(3, at(look, 0.5f, 0.5f));
    step();
    ASSERT_TRUE(brake.held());
    r.object().setActive(false);
    EXPECT_FALSE(input->axes().button("Fire1"));
}

TEST_F(WidgetsTest, InstrumentStripDrawsTheWrappedLadderInPiecesWithinTheTexture) {
    auto& r = ui::makeElement(canvas->object(), "Strip", {0, 0}, {0, 0}, {60, 200});
    auto& strip = r.object().addComponent<flight::InstrumentStrip>();
    auto texture = std::make_shared<eng::Image>();
    texture->width = texture->height = 4;
    texture->rgba.assign(64, 255);
    strip.texture = texture;
    // UV windows of height 0.5 at various scroll positions: the drawn pieces
    // stay within 0..1 of the texture, cover the whole rectangle, and start
    // where the window's y wraps to.
    const struct {
        float y;
        int pieces;
        float firstV;
    } cases[] = {{0.2f, 1, 0.2f}, {2.478f, 1, 0.478f}, {0.8f, 2, 0.8f}, {-0.2f, 2, 0.8f}, {-3.6f, 1, 0.4f}};
    for (const auto& c : cases) {
        strip.uvRect = {0.0f, c.y, 1.0f, 0.5f};
        system->rebuild();
        std::vector<eng::DrawQuad> quads;
        for (const eng::DrawQuad& q : system->drawList().quads())
            if (q.image == texture.get()) quads.push_back(q);
        ASSERT_EQ(static_cast<int>(quads.size()), c.pieces) << "y " << c.y;
        float height = 0.0f, uvHeight = 0.0f;
        for (const eng::DrawQuad& q : quads) {
            EXPECT_GE(q.uv.y, -1e-5f);
            EXPECT_LE(q.uv.y + q.uv.h, 1.0f + 1e-5f);
            height += q.rect.h;
            uvHeight += q.uv.h;
        }
        EXPECT_NEAR(height, r.screenRect().h, 0.01f);
        EXPECT_NEAR(uvHeight, 0.5f, 1e-4f);
        EXPECT_NEAR(quads.front().uv.y, c.firstV, 1e-4f) << "y " << c.y;
    }
}

TEST_F(WidgetsTest, CompassTapePlacesBearingsByTheHeadingItIsTurnedTo) {
    auto& r = ui::makeElement(canvas->object(), "Compass", {0.5f, 1}, {0, -36}, {520, 96});
    auto& tape = r.object().addComponent<flight::CompassTape>();
    tape.visibleDegrees = 130.0f;
    auto& east = ui::makeElement(r.object(), "E", {0.5f, 0.5f}, {0, 0}, {80, 60});
    tape.addLabel(east, 90.0f);
    const float perDegree = 520.0f / 130.0f;
    const struct {
        float heading;
        float bearing;
        float offsetDegrees;
    } cases[] = {{0, 0, 0}, {0, 90, 90}, {90, 90, 0}, {350, 0, 10}, {10, 350, -20}, {180, 0, -180}, {270, 90, -180}};
    for (const auto& c : cases) {
        r.object().placement().setLocalRotation(eng::angleAxis(c.heading, {0, 0, 1}));
        EXPECT_NEAR(tape.heading(), std::fmod(c.heading, 360.0f), 1e-3f);
        const float offset = tape.offsetOf(c.bearing);
        EXPECT_NEAR(std::fabs(offset), std::fabs(c.offsetDegrees * perDegree), 0.05f) << c.heading << " " << c.bearing;
        if (std::fabs(c.offsetDegrees) < 179.0f) {
            EXPECT_NEAR(offset, c.offsetDegrees * perDegree, 0.05f);
        }
    }
    r.object().placement().setLocalRotation(eng::angleAxis(45.0f, {0, 0, 1}));
    step();
    EXPECT_NEAR(east.anchoredPosition.x, 45.0f * perDegree, 0.05f) << "the late tick moves the labels";
}

}  // namespace
}  // namespace content::test
