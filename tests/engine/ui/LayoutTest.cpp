// Rectangle layout inside a canvas, the canvas's scaling with the screen,
// and conversion between screen points and an element's local space.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {

// A failure is reported at the line in this helper, so `what` is needed to tell which case it came
// from.
void expectRect(Rect a, Rect b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.w, b.w, 1e-3f) << what;
    EXPECT_NEAR(a.h, b.h, 1e-3f) << what;
}

class LayoutTest : public ::testing::Test, public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotSizeAndPositionGiveTheRectangle) {
    // The canvas is 1920x1080 units on the 1280x720 screen.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // canvas units
    };
    // The anchors span a part of the canvas, `size` is added to that span, and the pivot is the
    // point of the element placed at the anchor plus `position`. Top-right: x = 1920 - 20 - 300 =
    // 1600, y = 1080 - 30 - 80 = 970. Stretched: the width is 1920 - 20 = 1900, centred, so x =
    // 960 - 950 = 10.
    const std::vector<Case> cases = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 80}, {1600, 970, 300, 80}},
        {"bottom-left, offset", {0, 0}, {0, 0}, {0, 0}, {40, 60}, {100, 50}, {40, 60, 100, 50}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960, 1920, 120}},
    };
    SceneObject& o = canvas->object().createChild("E");
    auto& l = o.addComponent<RectLayout>();
    // One element serves all cases, so each must set all five fields or the previous case would
    // show through. The rectangle is read without a step() in between and must follow the fields
    // at once.
    for (const Case& c : cases) {
        l.anchorMin = c.anchorMin;
        l.anchorMax = c.anchorMax;
        l.pivot = c.pivot;
        l.anchoredPosition = c.position;
        l.sizeDelta = c.size;
        expectRect(l.canvasRect(), c.expected, c.what);
        const Rect e = c.expected;
        // 1280 / 1920 and 720 / 1080 are both 2/3, so one factor turns canvas units into pixels on
        // both axes.
        const float s = 2.0f / 3.0f;
        expectRect(l.screenRect(), {e.x * s, e.y * s, e.w * s, e.h * s}, c.what);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndPointsConvertToLocalSpace) {
    RectLayout& panel = makeElement(canvas->object(), "Panel", {0.5f, 0.5f}, {0, 0}, {1000, 600});  // 460..1460, 240..840
    // The anchor (1, 0) is the pivot too: the child's bottom right corner lies 50 units in from
    // the panel's, at (1410, 290), and the child covers 1210..1410 by 290..390.
    RectLayout& child = makeElement(panel.object(), "Child", {1, 0}, {-50, 50}, {200, 100});
    expectRect(child.canvasRect(), {1460 - 50 - 200, 240 + 50, 200, 100}, "child");
    EXPECT_NEAR(child.worldPosition().x, (1460 - 50) * 2.0f / 3.0f, 1e-3f);  // pivot (1, 0)

    // A screen point in the panel's local space: canvas units from its pivot (its centre).
    const Vec2 local = panel.worldToLocal(px(960 + 120, 540 - 30));
    EXPECT_NEAR(local.x, 120.0f, 1e-3f);
    EXPECT_NEAR(local.y, -30.0f, 1e-3f);
    const Vec2 back = panel.localToWorld(local);
    EXPECT_NEAR(back.x, px(1080, 510).x, 1e-3f);
    EXPECT_NEAR(back.y, px(1080, 510).y, 1e-3f);
    EXPECT_TRUE(child.containsScreenPoint(px(1300, 330)));
    // 1430 is still inside the panel, which ends at 1460, but 20 units right of the child's edge.
    EXPECT_FALSE(child.containsScreenPoint(px(1430, 330)));
}

TEST_F(LayoutTest, ScaleWithScreenSizeKeepsLayoutsAtAnyWindowSize) {
    using Mode = Canvas::ScreenMatchMode;
    struct Case {
        int w, h;
        Mode mode;
        float match, expected;
    };
    // `expected` follows from the width and height ratios to 1920x1080. For 3840x1080 they are 2
    // and 1, and a match of 0.5 gives sqrt(2), the geometric mean, not 1.5. For 1024x768 they are
    // about 0.533 and 0.711: Expand takes the first, Shrink the second, and the match value plays
    // no part.
    const std::vector<Case> cases = {
        {1920, 1080, Mode::MatchWidthOrHeight, 0.5f, 1.0f},
        {1280, 720, Mode::MatchWidthOrHeight, 0.5f, 2.0f / 3.0f},
        {3840, 2160, Mode::MatchWidthOrHeight, 0.5f, 2.0f},
        {3840, 1080, Mode::MatchWidthOrHeight, 0.0f, 2.0f},
        {3840, 1080, Mode::MatchWidthOrHeight, 1.0f, 1.0f},
        {3840, 1080, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        // Expand: the smaller ratio, the whole 1920x1080 on screen; Shrink: the larger.
        {1024, 768, Mode::Expand, 0.5f, 1024.0f / 1920.0f},
        {2400, 1080, Mode::Expand, 0.5f, 1.0f},
        {1280, 720, Mode::Expand, 0.5f, 2.0f / 3.0f},
        {1024, 768, Mode::Shrink, 0.5f, 768.0f / 1080.0f},
    };
    RectLayout& corner = makeElement(canvas->object(), "Corner", {1, 1}, {-10, -10}, {100, 100});
    for (const Case& c : cases) {
        engine.screen() = {c.w, c.h, 1.0f};
        canvas->screenMatchMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // The corner element stays 10 units from the top-right corner, 100 units big.
        const Rect r = corner.screenRect();
        EXPECT_NEAR(r.x + r.w, static_cast<float>(c.w) - 10 * c.expected, 1e-2f);
        EXPECT_NEAR(r.y + r.h, static_cast<float>(c.h) - 10 * c.expected, 1e-2f);
        EXPECT_NEAR(r.w, 100 * c.expected, 1e-2f);
        if (c.mode == Mode::Expand) {
            // 1024x768 at 0.533 is 1920 by 1440 units: the tighter side keeps its reference size
            // and the other gains room.
            const Vec2 units = canvas->sizeInUnits();
            EXPECT_GE(units.x, 1920.0f - 1e-2f);
            EXPECT_GE(units.y, 1080.0f - 1e-2f);
        }
    }
    // In this mode the window size no longer matters: the factor is scale times dpiScale, 1.5 * 2
    // = 3. The cases above all use a dpiScale of 1.
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->scale = 1.5f;
    engine.screen().dpiScale = 2.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.0f);
}

}  // namespace
}  // namespace eng::ui::test
