// Shake impulses: felt by listening cameras, strongest at once, gone after
// the impulse's duration, weaker far away, and never leaving a drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "tests/engine/camera/RigTestSupport.h"

namespace eng::test {
namespace {

class ImpulseTest : public RigFixture, public ::testing::Test {
protected:
    ImpulseTest() {
        vcam = &fixedCamera("Follow Camera", {0, 0, 0}, 10);
        listener = &vcam->object().addComponent<ImpulseListener>();
        listener->rotationGain = 0.0f;
        source = &scene->createObject("Wreck").addComponent<ImpulseSource>();
        source->placement().setPosition({0, 0, 20});
        step();
    }
    // The largest shake shown over the next `frames` frames.
    float largestShake(int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            step();
            most = std::max(most, magnitude(shownPosition()));
        }
        return most;
    }
    VirtualCamera* vcam = nullptr;
    ImpulseListener* listener = nullptr;
    ImpulseSource* source = nullptr;
};

TEST_F(ImpulseTest, ShakeDecaysToNothing) {
    source->generateImpulse(50.0f);  // default velocity (0, −1, 0), gain 0.02: one unit
    const float early = largestShake(15);  // 0 .. 0.25 s: the sustain, then the decay begins
    steps(6);
    const float middle = largestShake(12);  // 0.35 .. 0.55 s
    steps(6);
    const float late = largestShake(12);  // 0.65 .. 0.85 s
    EXPECT_NEAR(early, 1.0f, 0.05f);
    EXPECT_LT(middle, early * 0.9f);
    EXPECT_LT(late, middle * 0.5f);
    EXPECT_GT(late, 0.0f);
    steps(6);  // past 0.9 s: over
    EXPECT_EQ(shownPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(CameraRegistry::of(engine).activeImpulseCount(engine.time().time()), 0u);
    // The camera's own object never moved.
    EXPECT_EQ(vcam->placement().position(), Vec3(0, 0, 0));
}

TEST_F(ImpulseTest, ShakeFollowsTheVelocityAndWeakensWithDistance) {
    source->generateImpulse(Vec3(50, 0, 0));
    step();
    const Vec3 near = shownPosition();
    EXPECT_GT(std::abs(near.x), 0.5f);
    EXPECT_FLOAT_EQ(near.y, 0.0f);
    EXPECT_FLOAT_EQ(near.z, 0.0f);

    // Half way through the fall-off (impact radius 100, then 1000 more) half the shake reaches.
    source->placement().setPosition({0, 0, 600});
    steps(60);
    source->generateImpulse(Vec3(50, 0, 0));
    step();
    EXPECT_NEAR(std::abs(shownPosition().x), std::abs(near.x) * 0.5f, 0.02f);

    // Beyond the fall-off nothing arrives; a camera without a listener never shakes.
    source->placement().setPosition({0, 0, 5000});
    steps(60);
    source->generateImpulse(Vec3(50, 0, 0));
    step();
    EXPECT_EQ(shownPosition(), Vec3(0, 0, 0));
}

TEST_F(ImpulseTest, ListenerOnTheBrainShakesWhateverIsShown) {
    listener->destroy();
    step();
    auto& brainListener = cameraObject->addComponent<ImpulseListener>();
    brainListener.gain = 2.0f;
    brainListener.rotationGain = 0.0f;
    source->generateImpulse(50.0f);
    step();
    // 50 × 0.02 × gain 2 × cos(2π · 8 Hz · one frame)
    const float expected = 2.0f * std::cos(6.2831853f * 8.0f / 60.0f);
    EXPECT_NEAR(shownPosition().y, -expected, 1e-3f);
    EXPECT_EQ(vcam->state().position, Vec3(0, 0, 0));  // the camera itself feels nothing
}

}  // namespace
}  // namespace eng::test
