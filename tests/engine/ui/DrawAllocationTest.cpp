// Redrawing a UI that has not changed allocates nothing: a panel with every
// widget (text, buttons, a slider, gauges, a scroll view that clips, a
// joystick) drawn again and again once its glyphs and shapes exist. The
// windowed game redraws its whole UI every frame.
#include <gtest/gtest.h>

#include "tests/engine/ui/TestPanel.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CountingNew.h"

namespace eng::ui::test {
namespace {

class DrawAllocationTest : public ::testing::Test, public UiFixture {};

TEST_F(DrawAllocationTest, RedrawingAnUnchangedPanelAllocatesNothing) {
    buildTestPanel(*canvas, ui->theme());
    step();
    ui->rebuild();  // glyphs rasterised, shapes made, lists grown
    const std::size_t quads = ui->drawList().quads().size();
    ASSERT_GT(quads, 50u);

    const long before = testsupport::allocationCount();
    for (int frame = 0; frame < 100; ++frame) ui->rebuild();
    EXPECT_EQ(testsupport::allocationCount() - before, 0);
    EXPECT_EQ(ui->drawList().quads().size(), quads);
}

}  // namespace
}  // namespace eng::ui::test
