// An animated placement moving, sizing and hiding a UI element on a small canvas.
#include <gtest/gtest.h>

#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "play/UiMotion.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace play::test {
namespace {

class UiMotionTest : public ::testing::Test, public eng::ui::test::UiFixture {};

TEST_F(UiMotionTest, CopiesTheAnimatedPlacementOntoItsTargetAndHidesItAtScaleZero) {
    eng::SceneObject& banner = eng::ui::makeStretched(canvas->object(), "Banner").object();
    auto& art = eng::ui::makeElement(banner, "Art", {0.5f, 0.5f}, {0, 90}, {400, 100});
    auto& text = eng::ui::makeLabel(art.object(), "Text", "HELLO", ui->theme(), {0.5f, 0.5f}, {0, 0}, {380, 90}, 60.0f);
    auto& motion = banner.addComponent<UiMotion>();
    // The motion sits on the banner and its target is the child, so hiding the art does not switch
    // off the component that has to show it again.
    motion.target = &art;
    step();
    // Scale multiplies the size and position is added to the offset: 400 * 0.5 = 200 wide, 90 + 30
    // = 120 up, and a font of 60 * 0.5 = 30.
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
    // Coming back from zero gives the full 400 and 60 again, so sizes are worked out from the
    // original values, not from the last ones applied.
    banner.placement().setLocalScale({1.0f, 1.0f, 1.0f});
    step();
    EXPECT_TRUE(art.object().activeSelf());
    EXPECT_NEAR(art.sizeDelta.x, 400.0f, 1e-3f);
    EXPECT_NEAR(text.fontSize, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace play::test
