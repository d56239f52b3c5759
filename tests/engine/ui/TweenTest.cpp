// UI tweens: easings, the once/loop/ping-pong timeline with its delay, game
// time against real time while paused, replay on enable, the properties
// they drive, and the settings read from data with their refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/DataDocument.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiTween.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace eng::ui::test {
namespace {

using S = UiTweenSettings;

// Checks the curves at single points. SinePingPong is the exception to the test's name: it reaches
// 1 halfway and is back at 0 at the end, so with it a tween finishes on its start value.
TEST(TweenEasingTest, EasingsStartAtFromAndEndAtTo) {
    struct Case {
        S::Easing easing;
        float t, expected;
    };
    // EaseOut at 0.5 gives 1 - 0.5 * 0.5 * 0.5 = 0.875, a cubic curve. The last two rows pin the
    // clamping: a time below 0 counts as 0 and one above 1 counts as 1.
    const std::vector<Case> cases = {
        {S::Easing::Linear, 0.25f, 0.25f},      {S::Easing::EaseOut, 0.5f, 0.875f},
        {S::Easing::EaseOut, 1.0f, 1.0f},       {S::Easing::BackOut, 0.0f, 0.0f},
        {S::Easing::BackOut, 1.0f, 1.0f},       {S::Easing::SinePingPong, 0.5f, 1.0f},
        {S::Easing::SinePingPong, 1.0f, 0.0f},  {S::Easing::SinePingPong, 0.25f, 0.5f},
        {S::Easing::Linear, -2.0f, 0.0f},       {S::Easing::Linear, 7.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(S::ease(c.easing, c.t), c.expected, 1e-5f) << static_cast<int>(c.easing) << " at " << c.t;
    // BackOut is exactly 0 and 1 at its ends, so the overshoot can only be seen by sampling
    // between them, here in steps of 0.01.
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, S::ease(S::Easing::BackOut, static_cast<float>(i) / 100.0f));
    EXPECT_GT(peak, 1.05f) << "back-out overshoots before it settles";
}

class TweenTest : public ::testing::Test, public UiFixture {
protected:
    // The settings must be in place before play(), because play() applies the start value at once.
    // They are taken by value, so a test may change its own copy afterwards and start a second
    // tween with it.
    UiTween& tweenOn(RectLayout& l, S settings) {
        auto& t = l.object().addComponent<UiTween>();
        t.settings = settings;
        t.play();
        return t;
    }
    RectLayout& element() { return makeElement(canvas->object(), "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300}); }
};

// Drives the tween by hand with step(), so the times are exact and do not depend on the engine's
// frames.
TEST_F(TweenTest, OnceHoldsFromThroughTheDelayThenEndsOnToAndReportsIt) {
    RectLayout& l = element();
    S s;
    s.from = {0.5f, 0.5f, 0, 0};
    s.to = {1.5f, 1.0f, 0, 0};
    s.duration = 1.0f;
    s.delay = 0.5f;
    s.easing = S::Easing::Linear;
    UiTween& t = tweenOn(l, s);
    // A count rather than a flag, so that a second report from the extra step after the end would
    // be noticed.
    int completed = 0;
    t.onComplete.addListener(Action([&] { ++completed; }));
    EXPECT_FLOAT_EQ(l.scale.x, 0.5f) << "the start value is applied at once";

    struct Step {
        float seconds, x, y;
    };
    // The seconds add up. After 0.25 the delay still holds the start value; after 1.0 the tween is
    // 0.5 into its 1 second, giving x = 0.5 + 0.5 * 1.0 = 1.0 and y = 0.5 + 0.5 * 0.5 = 0.75;
    // after 1.4 it is 0.9 in, giving 1.4 and 0.95.
    for (const Step& st : std::vector<Step>{{0.25f, 0.5f, 0.5f}, {0.75f, 1.0f, 0.75f}, {0.4f, 1.4f, 0.95f}}) {
        t.step(st.seconds);
        EXPECT_NEAR(l.scale.x, st.x, 1e-4f) << t.elapsed();
        EXPECT_NEAR(l.scale.y, st.y, 1e-4f) << t.elapsed();
    }
    EXPECT_TRUE(t.playing());
    t.step(5.0f);  // far past the end: lands exactly on `to`
    EXPECT_FLOAT_EQ(l.scale.x, 1.5f);
    EXPECT_FALSE(t.playing());
    // A finished tween ignores further steps and does not report its end again.
    t.step(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(l.sizeDelta.x, 400.0f) << "the layout is never touched";

    t.play();  // replays from the start
    EXPECT_FLOAT_EQ(l.scale.x, 0.5f);
}

TEST_F(TweenTest, LoopsRepeatAndPingPongTurnsBack) {
    RectLayout& l = element();
    S s;
    s.property = S::Property::Rotation;
    s.from = Vec4(0.0f);
    s.to = {90, 0, 0, 0};
    s.duration = 2.0f;
    s.easing = S::Easing::Linear;
    s.loop = S::Loop::Loop;
    UiTween& loop = tweenOn(l, s);
    struct Step {
        float seconds, expected;
    };
    // The rotation runs at 45 degrees a second and wraps every 2 seconds. Totals of 2.5 and 4.5
    // seconds both lie 0.5 into a round, so both give 22.5; the last step also crosses a whole
    // round at once.
    for (const Step& st : std::vector<Step>{{1.0f, 45.0f}, {1.5f, 22.5f}, {2.0f, 22.5f}}) {
        loop.step(st.seconds);
        EXPECT_NEAR(l.rotation, st.expected, 1e-3f) << loop.elapsed();
    }
    // Both tweens drive the same rotation, so the first is removed before the next is added.
    loop.destroy();

    s.loop = S::Loop::PingPong;
    UiTween& pp = tweenOn(l, s);
    // A full there-and-back takes 4 seconds. At 3.0 it is 1 second into the way back, at 45; at
    // 3.5 it has come down to 22.5; at 4.5 it is going up again and passes 22.5 once more.
    for (const Step& st : std::vector<Step>{{1.0f, 45.0f}, {2.0f, 45.0f}, {0.5f, 22.5f}, {1.0f, 22.5f}}) {
        pp.step(st.seconds);
        EXPECT_NEAR(l.rotation, st.expected, 1e-3f) << pp.elapsed();
    }
    EXPECT_TRUE(pp.playing());
    // A repeating tween has no end of its own; finish() puts it on `to` wherever it is in its
    // round.
    pp.finish();
    EXPECT_FLOAT_EQ(l.rotation, 90.0f);

    // The loop mode is still PingPong here, but a zero duration takes precedence over it.
    s.duration = 0.0f;  // nothing to repeat: straight to the end, then done
    UiTween& instant = tweenOn(l, s);
    instant.step(0.016f);
    EXPECT_FLOAT_EQ(l.rotation, 90.0f);
    EXPECT_FALSE(instant.playing());
}

// Two tweens with the same settings except for the clock they follow, run by the engine's own
// frames rather than by hand.
TEST_F(TweenTest, RealTimeTweensRunWhileThePauseStopsGameTimeOnes) {
    RectLayout& a = element();
    RectLayout& b = makeElement(canvas->object(), "Other", {0.5f, 0.5f}, {0, 0}, {100, 100});
    S s;
    s.property = S::Property::Offset;
    s.from = Vec4(0.0f);
    s.to = {100, -50, 0, 0};
    s.duration = 1.0f;
    s.easing = S::Easing::Linear;
    tweenOn(a, s);
    s.unscaledTime = true;
    tweenOn(b, s);
    engine.time().setTimeScale(0.0f);
    // Thirty frames are half a second, so the offset is halfway to (100, -50). One frame moves x
    // by about 1.67 and y by about 0.83, more than the tolerances, so even one frame too many or
    // too few would fail.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FLOAT_EQ(a.offset.x, 0.0f) << "game time stands still";
    EXPECT_NEAR(b.offset.x, 50.0f, 1.0f) << "half a second of real time";
    EXPECT_NEAR(b.offset.y, -25.0f, 0.5f);
}

TEST_F(TweenTest, ShowingAnObjectAgainReplaysItsEntrance) {
    RectLayout& l = element();
    S s;
    s.property = S::Property::Alpha;
    s.from = Vec4(0.0f);
    s.to = Vec4(1.0f);
    s.duration = 0.5f;
    // Added without tweenOn and without a call to play(), so the fade starts through playOnEnable
    // alone, which is on by default.
    auto& t = l.object().addComponent<UiTween>();
    t.settings = s;
    step();
    UiGroup* group = l.object().getComponent<UiGroup>();
    ASSERT_NE(group, nullptr) << "the fade brings its group";
    // Sixty frames are a full second, twice the duration, so the fade is surely over.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_FLOAT_EQ(group->color.a, 1.0f);
    EXPECT_FALSE(t.playing());

    // No step runs between hiding, showing and the next check: enabling by itself must put the
    // start value back, or the old alpha could show for a frame.
    l.object().setActive(false);
    l.object().setActive(true);
    EXPECT_FLOAT_EQ(group->color.a, 0.0f) << "enabled again: from the start";
    // The replay uses the group made the first time; a second one would be left behind on each
    // showing.
    EXPECT_EQ(l.object().getComponents<UiGroup>().size(), 1u);
    step();
    EXPECT_GT(group->color.a, 0.0f);

    t.playOnEnable = false;
    t.stop();
    const float held = group->color.a;
    l.object().setActive(false);
    l.object().setActive(true);
    step();
    EXPECT_FLOAT_EQ(group->color.a, held);
}

TEST(TweenDataTest, SettingsAreReadFromData) {
    const DataDocument doc = DataDocument::parse(R"({
        "pulse": {"property": "scale", "from": 1, "to": [1.1, 1.05], "duration": 1.2,
                  "easing": "sinePingPong", "loop": "loop", "unscaledTime": true},
        "fade": {"property": "color", "to": [0.5, 0.6, 0.7], "delay": 0.2},
        "plain": {}
    })", "menu/tweens.json");
    // A single number for a scale counts for both axes, so 1 becomes (1, 1), while a pair sets
    // them separately. Components the property does not use stay 0.
    const S pulse = S::fromData(doc.root().at("pulse"));
    EXPECT_EQ(pulse.property, S::Property::Scale);
    EXPECT_EQ(pulse.from, Vec4(1, 1, 0, 0));
    EXPECT_EQ(pulse.to, Vec4(1.1f, 1.05f, 0, 0));
    EXPECT_FLOAT_EQ(pulse.duration, 1.2f);
    EXPECT_EQ(pulse.easing, S::Easing::SinePingPong);
    EXPECT_EQ(pulse.loop, S::Loop::Loop);
    EXPECT_TRUE(pulse.unscaledTime);
    const S fade = S::fromData(doc.root().at("fade"));
    EXPECT_EQ(fade.from, Vec4(1.0f)) << "from defaults to the rest value";
    EXPECT_EQ(fade.to, Vec4(0.5f, 0.6f, 0.7f, 1.0f)) << "alpha 1 when left out";
    EXPECT_FLOAT_EQ(fade.delay, 0.2f);
    // Every key is optional: an empty object gives a scale tween that runs once.
    const S plain = S::fromData(doc.root().at("plain"));
    EXPECT_EQ(plain.property, S::Property::Scale);
    EXPECT_EQ(plain.loop, S::Loop::Once);
}

TEST(TweenDataTest, BadSettingsAreRefusedNamingThePlace) {
    struct Case {
        const char* json;
        DataErrorKind kind;
        // Text the error message must contain: a leading slash means the path of the key at fault,
        // otherwise it is the offending word or key itself.
        const char* mentions;
    };
    // The kinds differ by fault: an unknown word is Invalid, an unknown key is UnknownKey, and a
    // value of the wrong type is WrongType. OutOfRange covers numbers beyond their limits, such as
    // an alpha of 1.5, and also a list of the wrong length, such as two numbers for a colour.
    const std::vector<Case> cases = {
        {R"({"property": "size"})", DataErrorKind::Invalid, "size"},
        {R"({"easing": "bounce"})", DataErrorKind::Invalid, "bounce"},
        {R"({"loop": "forever"})", DataErrorKind::Invalid, "/loop"},
        {R"({"speed": 2})", DataErrorKind::UnknownKey, "speed"},
        {R"({"property": "alpha", "to": 1.5})", DataErrorKind::OutOfRange, "/to"},
        {R"({"property": "color", "to": [1, 0]})", DataErrorKind::OutOfRange, "/to"},
        {R"({"property": "offset", "to": "left"})", DataErrorKind::WrongType, "/to"},
        {R"({"duration": -1})", DataErrorKind::OutOfRange, "/duration"},
        {R"({"unscaledTime": "yes"})", DataErrorKind::WrongType, "/unscaledTime"},
    };
    for (const Case& c : cases) {
        // Parsed outside the try block, so a syntax error in a case cannot pass for a refusal of
        // its settings.
        const DataDocument doc = DataDocument::parse(c.json, "menu/tweens.json");
        try {
            S::fromData(doc.root());
            // Reached only if fromData threw nothing; without it a case that is wrongly accepted
            // would pass silently.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace eng::ui::test
