// Scale, rotation and offset of UI elements: pointers hit elements where
// they are drawn, the layout (and so text wrapping) stays as it was, quads
// carry the composed transform, widgets that read the pointer undo it, and
// a 3D view element without a renderer only adds its quad.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/ViewImage.h"
#include "tests/engine/ui/SoftRaster.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {

class TransformTest : public ::testing::Test, public UiFixture {
protected:
    // An element with an Image whose pivot is its centre, at a centre given
    // in canvas units relative to the parent's bottom-left corner.
    RectLayout& centred(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        RectLayout& l = makeElement(parent, name, {0, 0}, centre, size);
        l.pivot = {0.5f, 0.5f};
        l.object().addComponent<Image>();
        return l;
    }
    std::string hitName(float x, float y) const {
        SceneObject* o = ui->hitTest(px(x, y));
        return o ? o->name() : "-";
    }
};

TEST_F(TransformTest, PointersHitElementsWhereTheirComposedTransformDrawsThem) {
    // Back spans [400..1200] x [200..800] (centre 800, 500); Button is
    // 200 x 100 around the same centre.
    RectLayout& back = centred(canvas->object(), "Back", {800, 500}, {800, 600});
    RectLayout& button = centred(back.object(), "Button", {400, 300}, {200, 100});
    const Rect laidOut = button.screenRect();

    struct Case {
        float x, y;
        const char* expected;
    };
    auto check = [&](const char* what, const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(hitName(c.x, c.y), c.expected) << what << " at " << c.x << "," << c.y;
    };
    check("as laid out", {{800, 500, "Button"}, {880, 500, "Button"}, {800, 600, "Back"}});

    // 1.5 wide then a quarter turn: drawn over [750..850] x [350..650].
    button.scale = {1.5f, 1.0f};
    button.rotation = 90.0f;
    check("turned", {{800, 630, "Button"}, {760, 360, "Button"}, {880, 500, "Back"}, {800, 670, "Back"}});
    const Rect after = button.screenRect();
    EXPECT_FLOAT_EQ(after.x, laidOut.x) << "the layout is left alone";
    EXPECT_FLOAT_EQ(after.w, laidOut.w);

    // The parent at half size about its centre takes the child along: [775..825] x [425..575].
    back.scale = {0.5f, 0.5f};
    check("in a half-size parent",
          {{800, 560, "Button"}, {800, 600, "Back"}, {840, 500, "Back"}, {1100, 700, "-"}, {500, 300, "-"}});
    EXPECT_FLOAT_EQ(button.screenRect().y, laidOut.y);

    // An offset moves what is drawn, scaled by the parent: 200 units up are 100 here.
    button.offset = {0, 200};
    check("moved", {{800, 660, "Button"}, {800, 500, "Back"}});

    // Squashed flat: nothing to hit, nothing breaks.
    button.offset = {0, 0};
    button.scale = {0.0f, 1.0f};
    check("squashed", {{800, 500, "Back"}});
    EXPECT_EQ(button.worldToLocal(px(800, 500)), Vec2(0.0f));
    step();
}

TEST_F(TransformTest, LocalPointsFollowTheTransformBothWays) {
    RectLayout& back = centred(canvas->object(), "Back", {800, 500}, {800, 600});
    RectLayout& button = centred(back.object(), "Button", {400, 300}, {200, 100});
    back.rotation = 30.0f;
    button.scale = {2.0f, 0.5f};
    button.rotation = -75.0f;
    button.offset = {40, -20};
    for (const Vec2 local : {Vec2{0, 0}, Vec2{100, 50}, Vec2{-30, 12}}) {
        const Vec2 back2 = button.worldToLocal(button.localToWorld(local));
        EXPECT_NEAR(back2.x, local.x, 1e-3f);
        EXPECT_NEAR(back2.y, local.y, 1e-3f);
    }
    // The pivot (local 0, 0) is where the element is drawn.
    const Vec2 w = button.worldPosition(), l = button.localToWorld({0, 0});
    EXPECT_NEAR(w.x, l.x, 1e-3f);
    EXPECT_NEAR(w.y, l.y, 1e-3f);
    // A point 100 units along the button's own x axis lies 200 units away on screen (scale 2).
    const Vec2 along = button.localToWorld({100, 0});
    EXPECT_NEAR(glm::length(along - w), 200.0f * (2.0f / 3.0f), 1e-2f);
}

TEST_F(TransformTest, ChildrenAndTextKeepTheirLayoutWhileAParentScales) {
    RectLayout& panel = centred(canvas->object(), "Panel", {960, 540}, {800, 400});
    Text& label = makeLabel(panel.object(), "Label", "a few words that wrap in a narrow box", ui->theme(), {0.5f, 0.5f},
                            {0, 0}, {300, 200}, 40);
    ui->rebuild();
    std::vector<Rect> before;
    for (const DrawQuad& q : ui->drawList().quads())
        if (q.image && q.rect.w < 60) before.push_back(q.rect);
    ASSERT_GT(before.size(), 10u);

    panel.scale = {1.6f, 1.6f};
    panel.rotation = 10.0f;
    step();
    ui->rebuild();
    std::vector<Rect> after;
    Transform2D seen;
    for (const DrawQuad& q : ui->drawList().quads())
        if (q.image && q.rect.w < 60) {
            after.push_back(q.rect);
            seen = q.transform;
        }
    ASSERT_EQ(after.size(), before.size()) << "no re-wrap, no new glyphs";
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].x, before[i].x);
        EXPECT_FLOAT_EQ(after[i].y, before[i].y);
    }
    EXPECT_NEAR(seen.determinant(), 1.6f * 1.6f, 1e-3f) << "the glyphs are drawn scaled";
    EXPECT_FLOAT_EQ(label.layout()->screenRect().w, 300 * (2.0f / 3.0f));
}

TEST_F(TransformTest, RotatedImageIsRasterisedWhereItIsTurned) {
    RectLayout& bar = centred(canvas->object(), "Bar", {960, 540}, {600, 60});
    bar.object().getComponent<Image>()->color = {1, 0, 0, 1};
    bar.rotation = 90.0f;
    step();
    const Picture pic = rasterize(ui->drawList(), 1280, 720, {0, 0, 0, 1});
    const Vec2 c = px(960, 540);
    auto red = [&](Vec2 p) { return pic.at(static_cast<int>(p.x), static_cast<int>(p.y)).r > 0.9f; };
    EXPECT_TRUE(red(c));
    EXPECT_TRUE(red(c + px(0, 280))) << "turned upright, it reaches up";
    EXPECT_FALSE(red(c + px(280, 0))) << "and no longer sideways";
}

TEST_F(TransformTest, SliderAndJoystickReadThePointerInTheirTurnedFrame) {
    Slider& s = makeSlider(canvas->object(), "Volume", ui->theme(), {0, 0}, {660, 510}, {600, 60});
    s.setRange(0.0f, 1.0f);
    s.setValue(0.5f);
    RectLayout& l = *s.layout();
    l.pivot = {0.5f, 0.5f};
    l.anchoredPosition = {960, 540};
    l.rotation = 90.0f;  // the track's high end is now at the top
    input->pointerDown(0, px(960, 540 + 280));
    step();
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    input->pointerMove(0, px(960, 540));
    step();
    EXPECT_NEAR(s.value(), 0.5f, 1e-3f);
    input->pointerUp(0, px(960, 540));
    step();

    Joystick& j = makeJoystick(canvas->object(), "Stick", ui->theme(), {0, 0}, {1400, 300}, 300);
    j.layout()->pivot = {0.5f, 0.5f};
    j.layout()->anchoredPosition = {1550, 450};
    j.layout()->rotation = 90.0f;
    input->pointerDown(1, px(1550, 450 + 140));  // a quarter turn left: screen up is the stick's own +x
    step();
    EXPECT_GT(j.direction().x, 0.5f);
    EXPECT_NEAR(j.direction().y, 0.0f, 0.05f);
    input->pointerUp(1, px(1550, 590));
    step();

    // A scroll view at twice the size: the content follows the finger, moving half as many units.
    ScrollView& view = makeHorizontalScrollView(canvas->object(), "Levels", ui->theme(), {0, 0}, {100, 100},
                                                {1000, 300}, 3000);
    view.inertia = false;
    view.layout()->scale = {2.0f, 2.0f};
    input->pointerDown(2, px(600, 250));
    input->pointerMove(2, px(200, 250));
    input->pointerUp(2, px(200, 250));
    step();
    EXPECT_NEAR(view.content->anchoredPosition.x, -200.0f, 1e-2f);
}

TEST_F(TransformTest, GroupTintAndViewQuadsWithoutARenderer) {
    RectLayout& panel = centred(canvas->object(), "Panel", {960, 540}, {800, 400});
    UiGroup& group = panel.object().addComponent<UiGroup>();
    group.color = {1, 1, 1, 0.25f};
    auto& cameraObject = scene->createObject("ShowCamera");
    Camera& camera = cameraObject.addComponent<Camera>();
    ViewImage& view = makeElement(panel.object(), "View", {0, 0}, {100, 50}, {300, 150}).object().addComponent<ViewImage>();
    view.camera = &camera;
    panel.scale = {2.0f, 2.0f};
    for (int i = 0; i < 3; ++i) step();  // no renderer: nothing is drawn or needed each frame

    const DrawList2D& list = ui->drawList();
    const DrawQuad* shown = nullptr;
    for (const DrawQuad& q : list.quads())
        if (q.view) shown = &q;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->view, &view.texture());
    EXPECT_EQ(view.texture().width, 400) << "300 units at 2/3, scaled twice, in pixels";
    EXPECT_EQ(view.texture().height, 200);
    EXPECT_EQ(view.texture().camera.get(), &camera);
    EXPECT_FLOAT_EQ(shown->color.a, 0.25f) << "the group fades the view too";
    EXPECT_FALSE(view.raycastTarget) << "a picture does not take the widgets' pointers";

    cameraObject.destroy();
    step();
    for (const DrawQuad& q : ui->drawList().quads()) EXPECT_EQ(q.view, nullptr) << "no camera, no picture";
}

}  // namespace
}  // namespace eng::ui::test
