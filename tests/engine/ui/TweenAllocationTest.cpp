// Running tweens allocate nothing: this program counts allocations with a
// replaced global operator new (its own program, so no other test is
// touched) across many steps of tweens of every property and loop mode,
// after their first frame has found or made what they drive.
#include <gtest/gtest.h>

#include "engine/ui/UiTween.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CountingNew.h"

namespace eng::ui::test {
namespace {

class TweenAllocationTest : public ::testing::Test, public UiFixture {};

TEST_F(TweenAllocationTest, TheCounterSeesAllocations) {
    const long before = testsupport::allocationCount();
    auto* p = new int(7);
    EXPECT_EQ(testsupport::allocationCount() - before, 1);
    delete p;
}

TEST_F(TweenAllocationTest, SteadyTweensAllocateNothing) {
    RectLayout& l = makeElement(canvas->object(), "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    std::vector<UiTween*> tweens;
    using S = UiTweenSettings;
    const S::Property properties[] = {S::Property::Scale, S::Property::Rotation, S::Property::Alpha,
                                      S::Property::Color, S::Property::Offset};
    const S::Loop loops[] = {S::Loop::Loop, S::Loop::PingPong, S::Loop::Loop, S::Loop::PingPong, S::Loop::Loop};
    for (int i = 0; i < 5; ++i) {
        auto& t = l.object().addComponent<UiTween>();
        t.settings.property = properties[i];
        t.settings.loop = loops[i];
        t.settings.easing = S::Easing::SinePingPong;
        t.settings.to = Vec4(0.5f);
        t.settings.duration = 0.7f;
        t.play();
        t.step(0.01f);
        tweens.push_back(&t);
    }
    const long before = testsupport::allocationCount();
    for (int frame = 0; frame < 500; ++frame)
        for (UiTween* t : tweens) t->step(1.0f / 60.0f);
    EXPECT_EQ(testsupport::allocationCount() - before, 0);
    for (UiTween* t : tweens) EXPECT_TRUE(t->playing());
}

}  // namespace
}  // namespace eng::ui::test
