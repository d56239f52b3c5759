// The UI under input no player gives on purpose: thousands of pointer
// changes a frame from dozens of fingers at any coordinates, the screen
// shrunk to one pixel (or none) and back, and the focus lost with widgets
// held. Nothing may stay pressed or held once every finger is up, values
// stay in range, layouts come back exactly, and a plain tap still clicks
// once afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "tests/engine/ui/TestPanel.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {

struct ClickCount : Component {
    int clicks = 0;
    void Clicked() { ++clicks; }
};

bool finite(const Rect& r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h); }

class HostileInputTest : public ::testing::Test, public UiFixture {
protected:
    HostileInputTest() : t(buildTestPanel(*canvas, ui->theme())) {
        counter = &t.play->object().addComponent<ClickCount>();
        t.play->onClick.addListener(counter, &ClickCount::Clicked);
        step();
    }
    Vec2 centreOf(const UiElement& e) const {
        const Rect r = e.screenRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    void tapPlay(int pointer = 7) {
        input->pointerDown(pointer, centreOf(*t.play));
        step();
        input->pointerUp(pointer, centreOf(*t.play));
        step();
    }
    // Nothing held: no widget pressed, the stick at rest, values in range.
    void expectAtRest() {
        EXPECT_FALSE(ui->isPressed(t.play->object()));
        EXPECT_FALSE(ui->isPressed(t.locked->object()));
        EXPECT_FALSE(t.joystick->held());
        EXPECT_EQ(t.joystick->direction(), Vec2(0.0f));
        EXPECT_GE(t.slider->value(), t.slider->minValue());
        EXPECT_LE(t.slider->value(), t.slider->maxValue());
        const float scroll = t.levels->horizontalNormalizedPosition();
        EXPECT_TRUE(std::isfinite(scroll));
    }
    std::vector<Rect> rects() const {
        std::vector<Rect> out;
        for (const UiElement* e : std::initializer_list<const UiElement*>{t.play, t.locked, t.slider, t.joystick, t.levels})
            out.push_back(e->screenRect());
        return out;
    }

    TestPanel t;
    ClickCount* counter = nullptr;
};

TEST_F(HostileInputTest, ThousandsOfPointerChangesAFrameFromManyFingersLeaveNothingHeld) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> finger(0, 39), kind(0, 9);
    std::uniform_real_distribution<float> x(-200.0f, 1480.0f), y(-200.0f, 920.0f), wild(-1e9f, 1e9f);
    const Vec2 stick = centreOf(*t.joystick), play = centreOf(*t.play);
    std::map<int, Vec2> down;
    for (int f = 0; f < 120; ++f) {  // two seconds at 60 frames, 6000 changes a frame
        for (int i = 0; i < 6000; ++i) {
            const int id = finger(rng);
            const int k = kind(rng);
            Vec2 at{x(rng), y(rng)};
            if (k == 9) at = {wild(rng), wild(rng)};
            if (k == 8) at = (i % 2) ? stick : play;  // fight over the same widgets
            if (k < 3) {
                input->pointerDown(id, at);
                down[id] = at;
            } else if (k < 7) {
                input->pointerMove(id, at);
            } else if (k == 7 || k == 9) {
                input->pointerUp(id, at);
                down.erase(id);
            } else if (down.count(id)) {
                input->pointerCancel(id);
                down.erase(id);
            }
        }
        step();
        ASSERT_LE(glm::length(t.joystick->direction()), 1.0f + 1e-5f);
        ASSERT_TRUE(std::isfinite(t.slider->value()));
    }
    for (const auto& [id, at] : down) input->pointerUp(id, at);
    step();
    step();
    expectAtRest();

    const int before = counter->clicks;
    tapPlay();
    EXPECT_EQ(counter->clicks, before + 1) << "a plain tap after the storm clicks once";
}

TEST_F(HostileInputTest, AScreenShrunkToOnePixelOrNoneAndBackRestoresEveryLayout) {
    const std::vector<Rect> before = rects();
    for (const ScreenSize tiny : {ScreenSize{1, 1, 1.0f}, ScreenSize{0, 0, 1.0f}, ScreenSize{1, 4000, 1.0f}}) {
        engine.screen() = tiny;
        input->pointerDown(3, {0.0f, 0.0f});
        step();
        input->pointerMove(3, {0.5f, 0.5f});
        step();
        input->pointerUp(3, {0.5f, 0.5f});
        step();
        for (const Rect& r : rects()) EXPECT_TRUE(finite(r)) << tiny.width << "x" << tiny.height;
        for (const DrawQuad& q : ui->drawList().quads()) ASSERT_TRUE(finite(q.rect) && finite(q.uv));
    }
    engine.screen() = {1280, 720, 1.0f};
    step();
    const std::vector<Rect> after = rects();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].x, before[i].x) << i;
        EXPECT_FLOAT_EQ(after[i].y, before[i].y) << i;
        EXPECT_FLOAT_EQ(after[i].w, before[i].w) << i;
        EXPECT_FLOAT_EQ(after[i].h, before[i].h) << i;
    }
    expectAtRest();
    const int clicks = counter->clicks;
    tapPlay();
    EXPECT_EQ(counter->clicks, clicks + 1);
}

TEST_F(HostileInputTest, FocusLostWithWidgetsHeldReleasesThemWithoutAClick) {
    input->pointerDown(1, centreOf(*t.joystick) + Vec2{60.0f, 0.0f});
    input->pointerDown(2, centreOf(*t.play));
    step();
    ASSERT_TRUE(t.joystick->held());
    ASSERT_TRUE(ui->isPressed(t.play->object()));

    input->setFocus(false);
    step();
    expectAtRest();
    // The releases the window never saw arrive after the focus came back.
    input->setFocus(true);
    input->pointerUp(1, centreOf(*t.joystick));
    input->pointerUp(2, centreOf(*t.play));
    step();
    EXPECT_EQ(counter->clicks, 0) << "a press the focus loss cancelled never clicks";
    expectAtRest();
    tapPlay();
    EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
}  // namespace eng::ui::test
