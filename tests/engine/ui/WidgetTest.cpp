// The widgets' behaviour under the pointer and their value rules: buttons
// (listener order, pressable flag, drags in a scroll view), sliders
// (clamping, change events), filled images, the joystick and scroll views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {

// Feeds pointer, key and gamepad input to widgets on a fake-clock engine and checks the callbacks,
// states and values that result. Points and sizes are written in canvas units, and px turns them
// into the pixels the input system takes. Pointer events are handed in first and step() then runs
// a frame, after which a test looks at the widget; several events may share one frame. Listeners
// append to lists of the test, so both the order and the number of calls can be compared.
struct Clicks : Component {
    // Not owned. It has to point at the test's list before a listener runs, because the methods
    // write through it unchecked.
    std::vector<std::string>* calls = nullptr;
    void Configured() { calls->push_back("configured"); }
    void Runtime() { calls->push_back("runtime"); }
    void Second() { calls->push_back("second"); }
};

class WidgetTest : public ::testing::Test, public UiFixture {
protected:
    // Press and release come before a single step, so a click has to be recognised even when both
    // happen within one frame.
    void tap(Vec2 canvasPoint, int pointer = 0) {
        input->pointerDown(pointer, px(canvasPoint.x, canvasPoint.y));
        input->pointerUp(pointer, px(canvasPoint.x, canvasPoint.y));
        step();
    }
    // The name also serves as the label's text; the rectangle is measured from the canvas's
    // bottom-left corner.
    Button& button(const std::string& name, Rect r) {
        return makeButton(canvas->object(), name, name, ui->theme(), {0, 0}, {r.x, r.y}, {r.w, r.h});
    }
    std::vector<std::string> calls;
};

TEST_F(WidgetTest, ButtonRunsConfiguredListenersBeforeRunTimeOnesOnAClick) {
    Button& b = button("Play", {100, 100, 300, 100});
    auto& target = b.object().addComponent<Clicks>();
    target.calls = &calls;
    b.onClick.addListener(&target, &Clicks::Runtime);
    // Added after Runtime, yet expected to run before it: the kind of listener decides first, and
    // the order of adding counts only within a kind.
    b.onClick.addConfigured(Action(&target, &Clicks::Configured));
    b.onClick.addListener(&target, &Clicks::Second);

    tap({200, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"configured", "runtime", "second"}));

    calls.clear();  // a press released elsewhere is no click
    input->pointerDown(0, px(200, 150));
    input->pointerMove(0, px(900, 900));
    input->pointerUp(0, px(900, 900));
    step();
    EXPECT_TRUE(calls.empty());

    b.onClick.removeListener(&target, &Clicks::Runtime);  // removal by target and operation
    tap({200, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"configured", "second"}));
}

TEST_F(WidgetTest, NonPressableButtonIgnoresPressesButStillCoversWhatIsBehind) {
    // Lies under the button and logs too, so a press that got through would show up as an entry
    // starting with "Behind".
    SceneObject& behind = box(canvas->object(), "Behind", {0, 0, 1000, 1000});
    logOn(behind);
    Button& b = button("Nitro", {100, 100, 300, 100});
    PointerLog& onButton = logOn(b.object());  // e.g. a component watching press and release
    (void)onButton;
    b.onClick.addListener(Action([&] { calls.push_back("click"); }));

    b.interactable = false;
    tap({200, 150});
    EXPECT_TRUE(calls.empty());
    // The button's own object still receives both moments; only the click is held back. There is
    // no "Behind" entry, so the disabled button still blocks.
    EXPECT_EQ(whats(), (std::vector<std::string>{"Nitro.down", "Nitro.up"}));
    EXPECT_EQ(b.state(), Button::State::Disabled);

    // Made pressable between press and release: the press did not count.
    log.clear();
    input->pointerDown(0, px(200, 150));
    // The frame in between makes the button take the press while it is still disabled; without it,
    // press and release would both be handled after the change.
    step();
    b.interactable = true;
    input->pointerUp(0, px(200, 150));
    step();
    EXPECT_TRUE(calls.empty());
    tap({200, 150});
    EXPECT_EQ(calls, std::vector<std::string>{"click"});
}

TEST_F(WidgetTest, ButtonLooksPressedHoveredAndDisabled) {
    Button& b = button("Go", {100, 100, 300, 100});
    EXPECT_EQ(b.state(), Button::State::Normal);
    input->pointerMove(InputSystem::kMousePointer, px(200, 150));
    step();
    EXPECT_EQ(b.state(), Button::State::Highlighted);
    input->pointerDown(InputSystem::kMousePointer, px(200, 150));
    step();
    EXPECT_EQ(b.state(), Button::State::Pressed);
    EXPECT_LT(b.subtreeTint().multiply.r, 1.0f);
    // The release and the disabling fall into one frame while the mouse is still over the button,
    // so Disabled has to win over Highlighted.
    input->pointerUp(InputSystem::kMousePointer, px(200, 150));
    b.interactable = false;
    step();
    EXPECT_EQ(b.state(), Button::State::Disabled);
    EXPECT_LT(b.subtreeTint().saturation, 0.5f);
    EXPECT_LT(b.subtreeTint().multiply.a, 1.0f);
}

TEST_F(WidgetTest, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    // The content is 3000 wide in a viewport of 1000, which leaves 2000 units to scroll.
    ScrollView& view = makeHorizontalScrollView(canvas->object(), "Levels", ui->theme(), {0, 0}, {100, 100},
                                                {1000, 400}, 3000);
    Button& level = makeButton(view.content->object(), "Level1", "1", ui->theme(), {0, 0.5f}, {50, 0}, {300, 300});
    level.onClick.addListener(Action([&] { calls.push_back("level"); }));

    input->pointerDown(0, px(300, 300));
    input->pointerMove(0, px(295, 300));  // below the drag threshold: still a tap
    input->pointerUp(0, px(295, 300));
    step();
    EXPECT_EQ(calls, std::vector<std::string>{"level"});

    calls.clear();
    input->pointerDown(0, px(300, 300));
    // Moving 50 units, about 33 pixels, passes the threshold. From then on the gesture belongs to
    // the scroll view and the button's click is dropped.
    input->pointerMove(0, px(250, 300));
    input->pointerMove(0, px(100, 300));
    input->pointerUp(0, px(100, 300));
    step();
    EXPECT_TRUE(calls.empty()) << "a drag is not a click";
    EXPECT_NEAR(view.content->anchoredPosition.x, -200.0f, 1e-3f) << "the whole drag, threshold included";
    // 200 units scrolled out of the 2000 available.
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.1f, 1e-4f);
}

TEST_F(WidgetTest, SliderKeepsItsValueInRangeAndReportsEachChange) {
    Slider& s = makeSlider(canvas->object(), "Volume", ui->theme(), {0, 0}, {100, 100}, {600, 60});
    std::vector<float> changes;
    s.onValueChanged.add(BasicAction<float>([&](float v) { changes.push_back(v); }));
    // Added before setRange, so the first comparison also shows that setting this range reports
    // nothing.
    s.setRange(0.0f, 1.0f);

    struct Case {
        float set, expected;
    };
    // The order matters. NaN follows -3, when the value is already 0, so turning NaN into 0
    // changes nothing and must not be reported: five sets, four reports.
    const std::vector<Case> cases = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-3.0f, 0.0f},
                                     {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.7f, 0.7f}};
    for (const Case& c : cases) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f, 0.7f})) << "only changes are reported";

    changes.clear();
    s.setValueWithoutNotify(0.1f);
    EXPECT_TRUE(changes.empty());
    // The range becomes 2 to 10 and the silent 0.1 lies below it, so the value moves up to 2.
    s.setRange(10.0f, 2.0f);  // backwards: swapped, value clamped into it and reported
    EXPECT_FLOAT_EQ(s.minValue(), 2.0f);
    EXPECT_FLOAT_EQ(s.value(), 2.0f);
    s.setWholeNumbers(true);
    // Rounded to the nearest whole number, not cut off.
    s.setValue(4.6f);
    EXPECT_FLOAT_EQ(s.value(), 5.0f);
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 5.0f}));

    // The pointer moves the handle: the track runs between the handle's half widths (30 units).
    s.setWholeNumbers(false);
    // Needs whole numbers switched off first, or the 0.5 expected below would be rounded. The
    // value of 5 is clamped to 1 here, and the clear that follows drops any report of it.
    s.setRange(0.0f, 1.0f);
    changes.clear();
    // The slider spans x 100 to 700, so the handle's centre travels from 130 to 670, which is 540
    // units; 270 of them is half way.
    input->pointerDown(0, px(130 + 270, 130));  // the middle of the usable track
    input->pointerMove(0, px(2000, 130));       // dragged past the end
    step();
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    input->pointerUp(0, px(2000, 130));
    s.interactable = false;
    // On an active slider this point would give (200 - 130) / 540, about 0.13.
    tap({200, 130});
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

TEST_F(WidgetTest, FillAmountStaysWithinZeroAndOne) {
    Image& gauge = makeGauge(canvas->object(), "Gauge", ui->theme(), {0, 0}, {0, 0}, {400, 40}, ui->theme().success);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN becomes 0, so a bad computation shows an empty gauge and cannot spread into the drawing.
    const std::vector<std::pair<float, float>> cases = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {nan, 0.0f}, {1.0f, 1.0f}};
    for (auto [set, expected] : cases) {
        gauge.setFillAmount(set);
        EXPECT_FLOAT_EQ(gauge.fillAmount(), expected) << set;
    }
    // Draining below zero stops at exactly zero.
    gauge.setFillAmount(0.0005f);
    // 0.0005 - 0.0033 is negative, and the result is compared exactly: no small remainder may be
    // left.
    gauge.setFillAmount(gauge.fillAmount() - 0.1f * (1.0f / 30.0f));
    EXPECT_EQ(gauge.fillAmount(), 0.0f);
}

TEST_F(WidgetTest, JoystickDirectionIsAtMostOneWhileHeldAndZeroOnRelease) {
    Joystick& stick = makeJoystick(canvas->object(), "Stick", ui->theme(), {0, 0}, {100, 100}, 300);  // centre (250, 250), radius 150
    EXPECT_EQ(stick.direction(), Vec2(0.0f));

    // 75 units from the centre with a radius of 150 gives 0.5.
    input->pointerDown(0, px(250 + 75, 250));
    step();
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 0.0f, 1e-4f);

    // The offset (600, 800) is 1000 long; cut to length 1 it keeps its direction and becomes (0.6,
    // 0.8).
    input->pointerMove(0, px(250 + 600, 250 + 800));  // far outside: still this stick's, cut to 1
    step();
    EXPECT_NEAR(glm::length(stick.direction()), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.direction().x, 0.6f, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 0.8f, 1e-4f);

    input->pointerDown(1, px(250, 250 - 100));  // a second finger on the stick is ignored
    input->pointerMove(1, px(250, 250 - 140));
    step();
    EXPECT_NEAR(stick.direction().x, 0.6f, 1e-4f);

    // The second finger is still down here, and it must not take the stick over when the first one
    // lifts.
    input->pointerUp(0, px(850, 1050));
    step();
    EXPECT_EQ(stick.direction(), Vec2(0.0f));
    input->pointerUp(1, px(250, 110));
    step();

    // The offset (140, 140) is about 198 long, more than the radius of 150, although the point
    // lies inside the 300-unit square.
    input->pointerDown(2, px(390, 390));  // in the square, outside the round base: no press
    step();
    EXPECT_FALSE(stick.held());
    input->pointerUp(2, px(390, 390));
    step();
}

TEST_F(WidgetTest, JoystickAlsoTakesKeysAndAGamepadWhileTheWindowHasFocus) {
    Joystick& stick = makeJoystick(canvas->object(), "Stick", ui->theme(), {0, 0}, {100, 100}, 300);
    input->pressKey("w");
    input->pressKey("d");
    // Two keys together would give (1, 1), which is longer than 1; cut to length 1, both parts are
    // about 0.707.
    const float d = std::sqrt(0.5f);
    EXPECT_NEAR(stick.direction().x, d, 1e-5f);
    EXPECT_NEAR(stick.direction().y, d, 1e-5f);

    // The pad's values are expected unchanged, without being stretched for the dead zone.
    input->setGamepadAxis(GamepadAxis::LeftX, -0.3f);  // the pad wins over the keys
    input->setGamepadAxis(GamepadAxis::LeftY, -0.4f);
    EXPECT_NEAR(stick.direction().x, -0.3f, 1e-5f);
    EXPECT_NEAR(stick.direction().y, -0.4f, 1e-5f);
    input->setGamepadAxis(GamepadAxis::LeftX, 0.05f);  // inside the dead zone: the keys again
    input->setGamepadAxis(GamepadAxis::LeftY, 0.0f);
    EXPECT_NEAR(stick.direction().y, d, 1e-5f);

    input->pointerDown(0, px(250, 250 - 150));  // a touch wins over both
    step();
    EXPECT_NEAR(stick.direction().y, -1.0f, 1e-5f);
    // Released first, so that only the held keys and the pad are left when the focus goes.
    input->pointerUp(0, px(250, 100));
    step();

    // "w" and "d" have been held since the start of the test, so losing the focus has to silence
    // keys already down as well as new ones.
    input->setFocus(false);
    input->pressKey("w");  // no key reaches an unfocused window
    input->setGamepadAxis(GamepadAxis::LeftX, 1.0f);
    EXPECT_EQ(stick.direction(), Vec2(0.0f));
}

TEST_F(WidgetTest, ScrollViewDragsWithinItsContentAndSnapsToANormalisedPosition) {
    ScrollView& view = makeHorizontalScrollView(canvas->object(), "Levels", ui->theme(), {0, 0}, {100, 100},
                                                {1000, 400}, 3000);
    // Without inertia the content stays exactly where the drag leaves it, so fixed positions can
    // be compared after the release.
    view.inertia = false;
    RectLayout& content = *view.content;

    input->pointerDown(0, px(500, 300));  // on the viewport itself
    input->pointerMove(0, px(800, 300));  // to the right, past the start: stays at the start
    step();
    EXPECT_NEAR(content.anchoredPosition.x, 0.0f, 1e-3f);
    input->pointerMove(0, px(-5000, 300));  // far left: stops at the end
    input->pointerUp(0, px(-5000, 300));
    step();
    // The end is reached when the content's right edge meets the viewport's: 1000 - 3000 = -2000.
    EXPECT_NEAR(content.anchoredPosition.x, -2000.0f, 1e-2f);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 1.0f, 1e-5f);

    // Each position is -2000 times the requested value, with that value first clamped to 0..1:
    // 0.25 gives -500, and 2 gives the same as 1.
    const std::vector<std::pair<float, float>> positions = {{0.0f, 0.0f}, {0.5f, -1000.0f}, {0.25f, -500.0f},
                                                            {2.0f, -2000.0f}, {-1.0f, 0.0f}};
    for (auto [t, x] : positions) {
        view.setHorizontalNormalizedPosition(t);
        EXPECT_NEAR(content.anchoredPosition.x, x, 1e-2f) << t;
        EXPECT_NEAR(view.horizontalNormalizedPosition(), std::clamp(t, 0.0f, 1.0f), 1e-5f) << t;
    }
}

TEST_F(WidgetTest, ScrollViewCoastsAfterARelease) {
    ScrollView& view = makeHorizontalScrollView(canvas->object(), "Levels", ui->theme(), {0, 0}, {100, 100},
                                                {1000, 400}, 6000);
    RectLayout& content = *view.content;
    input->pointerDown(0, px(900, 300));
    step();
    // One step per move gives the view a speed to measure: 30 units in a sixtieth of a second is
    // 1800 units per second.
    for (int i = 1; i <= 6; ++i) {  // 30 units a frame to the left
        input->pointerMove(0, px(900 - 30.0f * static_cast<float>(i), 300));
        step();
    }
    // The same point as the last move (900 - 180), so the release itself adds no drag.
    input->pointerUp(0, px(720, 300));
    step();
    const float released = content.anchoredPosition.x;
    EXPECT_LT(view.velocity().x, 0.0f);
    for (int i = 0; i < 30; ++i) step();
    const float coasted = content.anchoredPosition.x;
    EXPECT_LT(coasted, released - 50.0f) << "keeps moving after the release";
    // Ten seconds of frames. The velocity is then compared with exactly zero, so it has to be
    // stopped at some point and not just shrink for ever.
    for (int i = 0; i < 600; ++i) step();
    EXPECT_EQ(view.velocity(), Vec2(0.0f)) << "and comes to rest";
    const float rest = content.anchoredPosition.x;
    step();
    EXPECT_EQ(content.anchoredPosition.x, rest);
}

}  // namespace
}  // namespace eng::ui::test
