// Drag-to-look: screen drags turn the free-look orbit camera.
#include <gtest/gtest.h>

#include "engine/camera/FreeLookCamera.h"
#include "engine/ui/PointerEvent.h"
#include "flight/CMDreloMobileFreeLookInput.h"
#include "flight/TouchDragInput.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight {
namespace {

// Feeds made-up drag events to a TouchDragInput and checks what reaches a camera and a second
// listener. Each drag goes through area->OnDrag to the listeners bound with BindInput. The camera
// component gets its binding during the first frames, so engine.advance must run before the first
// drag. The listener list is reached through static members, so the exact counts expected here
// need a list with no leftovers from an earlier test.
struct OtherListener : eng::Component {
    int drags = 0;
    void onDrag(float, float) { ++drags; }
};

class CameraControlsTest : public test::FlightFixture {
protected:
    void drag(eng::Vec2 delta) {
        eng::PointerEvent ev;
        ev.delta = delta;
        area->OnDrag(ev);
    }
    // This initializer runs straight after the base fixture's constructor, so scene must already
    // exist by then; creating it in SetUp would be too late.
    TouchDragInput* area = &scene->createObject("Look Area").addComponent<TouchDragInput>();
};

TEST_F(CameraControlsTest, DragsMoveTheOrbitAxesOnlyWhileTheCameraObjectIsOn) {
    auto& cameraObject = scene->createObject("Pilot Camera");
    auto& camera = cameraObject.addComponent<eng::FreeLookCamera>();
    camera.setVerticalAxis(0.5f);
    camera.setHorizontalAxis(0.0f);
    cameraObject.addComponent<CMDreloMobileFreeLookInput>();
    auto& other = scene->createObject("Tutorial").addComponent<OtherListener>();
    TouchDragInput::BindInput(TouchDragInput::Listener(&other, &OtherListener::onDrag));
    engine.advance(0.02);  // first frames bind the listeners

    drag({30.0f, 40.0f});  // up 40 px lowers the vertical axis by 0.2; 30 px right turns 3 degrees
    EXPECT_NEAR(camera.verticalAxis(), 0.3f, 1e-5f);
    EXPECT_NEAR(camera.horizontalAxis(), 3.0f, 1e-4f);

    cameraObject.setActive(false);
    // With the camera on, this would turn it another 10 degrees, 100 px at 0.1 each, so unchanged
    // readings cannot come from a drag too small to notice.
    drag({100.0f, -100.0f});
    EXPECT_NEAR(camera.verticalAxis(), 0.3f, 1e-5f) << "an inactive camera ignores drags";
    EXPECT_NEAR(camera.horizontalAxis(), 3.0f, 1e-4f);
    EXPECT_EQ(other.drags, 2) << "the drag still reaches the other listeners";
}

TEST_F(CameraControlsTest, TheCamerasDragBindingEndsWithTheComponent) {
    auto& cameraObject = scene->createObject("Pilot Camera");
    cameraObject.addComponent<eng::FreeLookCamera>();
    cameraObject.addComponent<CMDreloMobileFreeLookInput>();
    auto& other = scene->createObject("Tutorial").addComponent<OtherListener>();
    TouchDragInput::BindInput(TouchDragInput::Listener(&other, &OtherListener::onDrag));
    engine.advance(0.02);
    ASSERT_EQ(TouchDragInput::ActiveFreeLookCamera->listenerCount(), 2u);

    cameraObject.destroy();
    // The count is read a frame after destroy(), so the binding may be removed during that frame.
    engine.advance(0.02);
    EXPECT_EQ(TouchDragInput::ActiveFreeLookCamera->listenerCount(), 1u) << "only the tutorial's listener is left";
    drag({10.0f, 0.0f});
    EXPECT_EQ(other.drags, 1);
}

}  // namespace
}  // namespace flight
