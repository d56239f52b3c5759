// The stick producers and the look-drag source: the action asset of the W/A/S/D
// keys, which producer owns the three steer axes, what a frame writes, and the
// drag scaling of TouchDragInput.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "flight/HandleArrowMovement.h"
#include "flight/HandleTiltMovement.h"
#include "engine/data/DataFolder.h"
#include "flight/PlaneInputs.h"
#include "flight/TouchDragInput.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight::test {
namespace {

// Three input paths are driven here: the action asset of the keys, the stick producers that write
// named axes, and drags turned into look deltas. Input is set first, a step lets the producers
// read it, and the results are then read back through the axis registry and through events. The
// registry holds one axis per name, so a producer created later replaces the earlier one's axes.
// The stick events belong to the producer classes and start afresh when a producer is created, so
// a listener has to be added after its producer. Drag deltas skip the registry and reach their
// listeners directly.
TEST(PlaneInputsTest, DescribesThePlaneMapWithItsActionsBindingsAndDistinctIdentifiers) {
    PlaneInputs inputs(nullptr, eng::DataFolder(eng::DataFolder::sourceFolder()));
    const eng::InputActionMap& map = inputs.Plane();
    EXPECT_EQ(map.name(), "Plane");
    ASSERT_EQ(map.actions().size(), 2u);

    const eng::InputAction& direction = inputs.Direction();
    EXPECT_EQ(direction.type(), eng::InputActionType::Value);
    EXPECT_EQ(direction.expectedControlType(), "Vector2");
    EXPECT_EQ(direction.interactions(), "");
    EXPECT_EQ(direction.processors(), "");
    EXPECT_TRUE(direction.initialStateCheck());

    const eng::InputAction& touch = inputs.Touch();
    EXPECT_EQ(touch.type(), eng::InputActionType::Button);
    EXPECT_EQ(touch.expectedControlType(), "Button");
    EXPECT_EQ(touch.interactions(), "Tap");
    EXPECT_EQ(touch.processors(), "");
    EXPECT_FALSE(touch.initialStateCheck());

    struct Expected {
        const char* name;
        const char* path;
        const char* action;
        bool composite;
        bool part;
    };
    // The rows stand in the order the map must list its bindings: the composite head, its four
    // parts, then the touch binding. The composite's path names its kind, while the parts carry
    // the real key paths.
    const Expected expected[] = {
        {"2D Vector", "2DVector", "Direction", true, false}, {"up", "<Keyboard>/w", "Direction", false, true},
        {"down", "<Keyboard>/s", "Direction", false, true},  {"left", "<Keyboard>/a", "Direction", false, true},
        {"right", "<Keyboard>/d", "Direction", false, true}, {"", "<Touchscreen>/Press", "Touch", false, false},
    };
    // This has to stop the test on a mismatch, because the loop below indexes the map's bindings
    // up to the length of the expected table.
    ASSERT_EQ(map.bindings().size(), std::size(expected));
    // The set starts with the ids of the map and its two actions. The six bindings join in the
    // loop, so 3 + 6 = 9 distinct entries are due, and any repeated id would leave fewer.
    std::set<std::string> ids{map.id(), direction.id(), touch.id()};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const eng::InputBinding& b = map.bindings()[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.name, expected[i].name);
        EXPECT_EQ(b.path, expected[i].path);
        EXPECT_EQ(b.action, expected[i].action);
        EXPECT_EQ(b.isComposite, expected[i].composite);
        EXPECT_EQ(b.isPartOfComposite, expected[i].part);
        ids.insert(b.id);
    }
    EXPECT_EQ(ids.size(), 9u);
    // A single empty id would still count as distinct and pass the check for nine, so it is ruled
    // out separately.
    EXPECT_EQ(ids.count(""), 0u);
    EXPECT_FALSE(map.enabled()) << "the wrapper leaves enabling to its user";
}

struct StickProducerTest : FlightFixture {
    eng::AxisRegistry& axes() { return input().axes(); }
};

TEST_F(StickProducerTest, KeysWAndDTogetherPushTheStickUpAndRightIntoAllThreeAxes) {
    scene->createObject("Stick").addComponent<HandleArrowMovement>();
    std::vector<eng::Vec2> raised;
    // The listener goes on after the component, since adding a producer restarts the class's event
    // and would drop a listener added earlier.
    HandleArrowMovement::GetStickInput->add(
        eng::Event<eng::Vec2>::Listener([&](eng::Vec2 direction) { raised.push_back(direction); }));

    input().pressKey("w");
    input().pressKey("d");
    step();

    // Two keys at once give (1, 1), which is scaled to length 1, so each axis reads the square
    // root of 0.5, about 0.707. Without the scaling a diagonal would steer harder than a single
    // key.
    const float diagonal = std::sqrt(0.5f);
    EXPECT_NEAR(axes().axis("Mouse X"), diagonal, 1e-6f);
    EXPECT_NEAR(axes().axis("Mouse Y"), diagonal, 1e-6f);
    // Compared exactly, because yaw and roll are fed the same x value; the tolerance above covers
    // just the scaling.
    EXPECT_EQ(axes().axis("Horizontal"), axes().axis("Mouse X"));
    EXPECT_EQ(HandleArrowMovement::inputDirection, eng::Vec2(axes().axis("Mouse X"), axes().axis("Mouse Y")));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.back(), HandleArrowMovement::inputDirection);

    input().releaseKey("w");
    input().releaseKey("d");
    input().pressKey("a");
    step();
    EXPECT_EQ(axes().axis("Mouse X"), -1.0f);
    EXPECT_EQ(axes().axis("Mouse Y"), 0.0f);
    EXPECT_EQ(axes().axis("Horizontal"), -1.0f);
    // Three key changes took place before this step, yet one more event was raised: the producer
    // reports once per frame, not once per key.
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(StickProducerTest, TheProducerCreatedLastOwnsTheAxesAndKeepsThemAfterItIsGone) {
    auto& first = scene->createObject("First").addComponent<HandleArrowMovement>();
    int heardByOldListener = 0;
    HandleArrowMovement::GetStickInput->add(eng::Event<eng::Vec2>::Listener([&](eng::Vec2) { ++heardByOldListener; }));
    input().pressKey("d");
    step();
    EXPECT_EQ(axes().axis("Mouse X"), 1.0f);
    EXPECT_EQ(heardByOldListener, 1);

    // A second producer takes the names over with fresh axes reset to 0, and
    // starts its class's event afresh.
    auto& secondObject = scene->createObject("Second");
    auto& second = secondObject.addComponent<HandleArrowMovement>();
    EXPECT_EQ(axes().findAxis("Mouse X"), second.m_SteerAxisX);
    EXPECT_EQ(axes().findAxis("Mouse Y"), second.m_SteerAxisY);
    EXPECT_EQ(axes().findAxis("Horizontal"), second.m_SteerAxisYaw);
    // The axis objects themselves differ. The first producer keeps its own, which merely can no
    // longer be found by name.
    EXPECT_NE(first.m_SteerAxisX, second.m_SteerAxisX);
    // D is still held, but no frame has run since the takeover, so the new axis has its starting
    // value and not the 1 read above.
    EXPECT_EQ(axes().axis("Mouse X"), 0.0f);
    EXPECT_EQ(HandleArrowMovement::GetStickInput->listenerCount(), 0u);

    // The first producer's writes now reach nobody.
    second.setEnabled(false);
    // With the second producer disabled, the change from D to A is seen by the first one alone.
    // Its own axis goes to -1 while the name still leads to the second producer's axis at 0.
    input().releaseKey("d");
    input().pressKey("a");
    step();
    EXPECT_EQ(first.m_SteerAxisX->value(), -1.0f);
    EXPECT_EQ(axes().axis("Mouse X"), 0.0f);
    // Still 1 after another frame of the first producer: the old listener went with the old event,
    // so it has to be added again after a takeover.
    EXPECT_EQ(heardByOldListener, 1);

    // The owner going away does not give the names back: its last values stay.
    second.setEnabled(true);
    step();
    EXPECT_EQ(axes().axis("Mouse X"), -1.0f);
    secondObject.destroy();
    step();
    // Releasing A separates the two producers. The first still runs and brings its own axis back
    // to 0, while the registered axis has no writer left and stays at -1.
    input().releaseKey("a");
    step();
    EXPECT_TRUE(axes().axisExists("Mouse X"));
    EXPECT_EQ(axes().axis("Mouse X"), -1.0f);
    EXPECT_EQ(first.m_SteerAxisX->value(), 0.0f);
}

TEST_F(StickProducerTest, ADragTurnsPixelsIntoLookDeltasForEveryListener) {
    auto& area = scene->createObject("Drag area").addComponent<TouchDragInput>();
    std::vector<std::pair<float, float>> heard;
    TouchDragInput::Listener recorder([&](float y, float x) { heard.emplace_back(y, x); });
    TouchDragInput::BindInput(recorder);

    eng::PointerEvent drag;
    drag.delta = eng::Vec2(-30.0f, 100.0f);
    // Called directly, without a UI system. Sideways pixels are scaled by 0.1, so -30 gives -3,
    // and vertical pixels by -0.005, so 100 gives -0.5; the sign of the vertical movement turns
    // round.
    area.OnDrag(drag);
    EXPECT_EQ(TouchDragInput::XAxisValue, -3.0f);
    EXPECT_EQ(TouchDragInput::YAxisValue, -0.5f);
    ASSERT_EQ(heard.size(), 1u);
    // Listeners receive the vertical value first and the horizontal one second, the reverse of the
    // order in the pointer's delta.
    EXPECT_EQ(heard[0], std::make_pair(-0.5f, -3.0f));

    // A listener may remove itself while the event runs; the others still hear it.
    int selfRemoving = 0;
    // Declared before it is assigned, because its own callback needs the variable to take itself
    // off the event.
    TouchDragInput::Listener once;
    once = TouchDragInput::Listener(&selfRemoving, [&](float, float) {
        ++selfRemoving;
        TouchDragInput::ActiveFreeLookCamera->remove(once);
    });
    TouchDragInput::BindInput(once);
    drag.delta = eng::Vec2(10.0f, -200.0f);
    area.OnDrag(drag);
    // The first of these two drags runs both listeners and the self-removing one leaves. The
    // second reaches the recorder alone, which makes 1 + 2 = 3 recorded drags.
    area.OnDrag(drag);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), std::make_pair(1.0f, 1.0f));
    // The event is reached through the class and the recorder writes into a local vector, so it is
    // taken off before that vector goes away.
    TouchDragInput::ActiveFreeLookCamera->remove(recorder);
}

TEST_F(StickProducerTest, TheJoystickProducerTakesTheAxesOverAndRaisesItsOwnEvent) {
    scene->createObject("Keys").addComponent<HandleArrowMovement>();
    eng::SceneObject& stickObject = scene->createObject("Joystick");
    auto& joystick = stickObject.addComponent<eng::ui::Joystick>();
    joystick.useKeyboard = false;  // only the pad's stick here, so the keys reach the arrow producer alone
    // Added after the joystick, which it finds on its own object, and after the arrow producer, so
    // that the axis names pass to it.
    auto& tilt = stickObject.addComponent<HandleTiltMovement>();
    EXPECT_EQ(tilt.inputs.get(), &joystick);
    EXPECT_EQ(axes().findAxis("Mouse X"), tilt.m_SteerAxisX);
    EXPECT_EQ(axes().findAxis("Horizontal"), tilt.m_SteerAxisYaw);

    std::vector<eng::Vec2> tiltRaised, arrowRaised;
    HandleTiltMovement::GetStickInput->add(eng::Event<eng::Vec2>::Listener([&](eng::Vec2 d) { tiltRaised.push_back(d); }));
    HandleArrowMovement::GetStickInput->add(eng::Event<eng::Vec2>::Listener([&](eng::Vec2 d) { arrowRaised.push_back(d); }));

    // The stick position (-0.6, 0.8) has length 1, as 0.36 + 0.64 = 1, so limiting the stick to
    // unit length would leave these numbers unchanged.
    input().setGamepadAxis(eng::GamepadAxis::LeftX, -0.6f);
    input().setGamepadAxis(eng::GamepadAxis::LeftY, 0.8f);
    input().pressKey("d");  // the arrow producer still reads it, into axes nobody reads
    step();
    EXPECT_NEAR(axes().axis("Mouse X"), -0.6f, 1e-6f);
    EXPECT_NEAR(axes().axis("Mouse Y"), 0.8f, 1e-6f);
    EXPECT_NEAR(axes().axis("Horizontal"), -0.6f, 1e-6f);
    ASSERT_EQ(tiltRaised.size(), 1u);
    EXPECT_NEAR(tiltRaised[0].x, -0.6f, 1e-6f);
    ASSERT_EQ(arrowRaised.size(), 1u) << "a separate event";
    EXPECT_EQ(arrowRaised[0], eng::Vec2(1.0f, 0.0f));
    EXPECT_EQ(HandleArrowMovement::inputDirection, eng::Vec2(1.0f, 0.0f)) << "only the arrow producer writes it";
}

// The UI system joins the engine in the constructor, before the test body creates a canvas, so
// pointer input travels through the UI and no test calls `OnDrag` itself.
struct DragThroughUiTest : StickProducerTest {
    DragThroughUiTest() { engine.addSystem<eng::ui::UiSystem>(engine, input()); }
};

TEST_F(DragThroughUiTest, DragsOverTheAreaArriveFromTheUiSystemInPixels) {
    eng::ui::Canvas& canvas = eng::ui::makeCanvas(*scene, "Hud");
    eng::ui::RectLayout& area = eng::ui::makeStretched(canvas.object(), "Look area");
    // The image is fully transparent, so the look area covers the screen without being seen and
    // still receives the drags.
    area.object().addComponent<eng::ui::Image>().color = {0, 0, 0, 0};
    area.object().addComponent<TouchDragInput>();
    std::vector<std::pair<float, float>> heard;
    TouchDragInput::BindInput(TouchDragInput::Listener([&](float y, float x) { heard.emplace_back(y, x); }));
    step();

    input().pointerDown(0, {600.0f, 300.0f});
    step();
    input().pointerMove(0, {570.0f, 400.0f});
    step();
    // One event after a press and a move: pressing alone raises none. The move is (-30, 100), the
    // same delta as in the direct test, so the same values are due.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].first, -0.5f);
    EXPECT_FLOAT_EQ(heard[0].second, -3.0f);
    // From (570, 400) this is a move of (5, -20), giving 0.1 and 0.5. Measured from the press
    // point it would be (-25, 80), giving -0.4 and -2.5.
    input().pointerMove(0, {575.0f, 380.0f});
    step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[1].first, 0.1f) << "each event carries the movement since the previous one";
    EXPECT_FLOAT_EQ(heard[1].second, 0.5f);
    input().pointerUp(0, {575.0f, 380.0f});
    step();
    // Lifting the pointer where it already was adds no drag.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace flight::test
