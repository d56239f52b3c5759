// Which element takes a pointer, and how presses, drags and releases reach
// it: topmost first, hidden panels and inactive canvases take nothing, an
// element keeps its pointer until release, drags carry the movement since
// the previous drag, fingers are independent.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {


class PointerRoutingTest : public ::testing::Test, public UiFixture {
protected:
    PointerRoutingTest() {
        // Canvas units (1920x1080):
        //   Back   [100..900] x [100..700], a panel with a child Inner [200..400] x [200..400]
        //   Front  [500..1100] x [300..600], drawn after Back, so on top where they overlap
        //   Popup  on a second canvas of higher sort order created earlier... see below
        back = &box(canvas->object(), "Back", {100, 100, 800, 600});
        inner = &box(*back, "Inner", {100, 100, 200, 200});  // relative to Back
        front = &box(canvas->object(), "Front", {500, 300, 600, 300});
        label = &box(canvas->object(), "Label", {150, 150, 100, 100});  // over Inner, but takes no pointer
        label->getComponent<Image>()->raycastTarget = false;
        hud = &makeCanvas(*scene, "Hud", 5);
        popup = &box(hud->object(), "Popup", {1000, 500, 400, 300});
    }
    std::string hitName(float x, float y) const {
        SceneObject* o = ui->hitTest(px(x, y));
        return o ? o->name() : "-";
    }
    SceneObject *back, *inner, *front, *label, *popup;
    Canvas* hud;
};

TEST_F(PointerRoutingTest, TopmostElementThatTakesPointersIsHit) {
    struct Case {
        float x, y;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {150, 650, "Back"},     // Back alone
        {250, 250, "Inner"},    // a child is above its parent
        {175, 175, "Back"},     // outside Inner's corner (Inner is 200..400), Label takes nothing
        {300, 300, "Inner"},    // under the label that takes nothing
        {600, 400, "Front"},    // a later sibling is above an earlier one
        {1050, 550, "Popup"},   // a canvas of higher sort order is above, though created later
        {1300, 400, "-"},       // nothing there
    };
    for (const Case& c : cases) EXPECT_EQ(hitName(c.x, c.y), c.expected) << c.x << "," << c.y;

    front->setActive(false);  // a hidden panel takes nothing: what is below gets it
    EXPECT_EQ(hitName(600, 400), "Back");
    hud->setEnabled(false);  // a disabled canvas takes nothing
    EXPECT_EQ(hitName(1050, 550), "-");
    hud->setEnabled(true);
    hud->receivesPointer = false;
    EXPECT_EQ(hitName(1050, 550), "-");
    hud->receivesPointer = true;
    hud->object().setActive(false);
    EXPECT_EQ(hitName(1050, 550), "-");
    back->getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(hitName(150, 650), "-");
    EXPECT_EQ(hitName(250, 250), "Inner");
}

TEST_F(PointerRoutingTest, PressDragAndReleaseGoToThePressedElementOnly) {
    logOn(*back);
    logOn(*inner);
    logOn(*front);
    input->pointerDown(0, px(250, 250));
    input->pointerMove(0, px(260, 270));
    input->pointerMove(0, px(1000, 500));  // leaves Inner and crosses Front: still Inner's
    input->pointerMove(0, px(1000, 500));  // no movement, no drag
    input->pointerUp(0, px(1000, 500));
    step();
    EXPECT_EQ(whats(), (std::vector<std::string>{"Inner.down", "Inner.drag", "Inner.drag", "Inner.up"}));
    const float s = 2.0f / 3.0f;
    EXPECT_EQ(log[0].event.pressPosition, px(250, 250));
    EXPECT_NEAR(log[1].event.delta.x, 10 * s, 1e-4f);
    EXPECT_NEAR(log[1].event.delta.y, 20 * s, 1e-4f);  // upward is +y
    EXPECT_NEAR(log[2].event.delta.x, 740 * s, 1e-3f);
    EXPECT_NEAR(log[2].event.delta.y, 230 * s, 1e-3f);
    EXPECT_FALSE(log[3].event.releasedOverPressed);
    EXPECT_TRUE(log[3].event.eligibleForClick);

    log.clear();
    input->pointerDown(InputSystem::kMousePointer, px(600, 400));  // the mouse is one more finger
    input->pointerUp(InputSystem::kMousePointer, px(610, 410));
    step();
    EXPECT_EQ(whats(), (std::vector<std::string>{"Front.down", "Front.up"}));
    EXPECT_TRUE(log[1].event.releasedOverPressed);
}

TEST_F(PointerRoutingTest, FingersAreIndependentAndACancelReleasesWithoutClick) {
    logOn(*back);
    logOn(*front);
    input->pointerDown(0, px(150, 650));
    input->pointerDown(1, px(600, 400));
    input->pointerMove(1, px(650, 400));
    input->pointerMove(0, px(150, 600));
    input->pointerUp(1, px(650, 400));
    step();
    EXPECT_EQ(whats(), (std::vector<std::string>{"Back.down", "Front.down", "Front.drag", "Back.drag", "Front.up"}));
    EXPECT_NEAR(log[3].event.delta.y, -50 * 2.0f / 3.0f, 1e-3f);

    log.clear();
    input->setFocus(false);  // cancels finger 0
    step();
    ASSERT_EQ(whats(), std::vector<std::string>{"Back.up"});
    EXPECT_FALSE(log[0].event.eligibleForClick);
}

TEST_F(PointerRoutingTest, AnElementHiddenWhilePressedGetsNothingMore) {
    logOn(*front);
    input->pointerDown(0, px(600, 400));
    step();
    front->setActive(false);
    input->pointerMove(0, px(700, 400));
    input->pointerUp(0, px(700, 400));
    step();
    EXPECT_EQ(whats(), std::vector<std::string>{"Front.down"});
}

}  // namespace
}  // namespace eng::ui::test
