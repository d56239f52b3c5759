// The brain's choice of camera, its blends and the ticks it updates in.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/FreeLookCamera.h"
#include "tests/engine/camera/RigTestSupport.h"

namespace eng::test {
namespace {

using Method = CameraBrain::UpdateMethod;

class CameraBrainTest : public RigFixture, public ::testing::Test {};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndAmongEqualsTheLatestActivated) {
    brain->defaultBlend = CameraBlend{BlendStyle::Cut, 0.0f};
    VirtualCamera& a = fixedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = fixedCamera("B", {10, 0, 0}, 20);
    VirtualCamera& c = fixedCamera("C", {20, 0, 0}, 10);
    step();
    EXPECT_EQ(brain->activeCamera(), &b);
    EXPECT_EQ(shownPosition(), Vec3(10, 0, 0));

    b.object().setActive(false);  // A and C tie: C came later
    step();
    EXPECT_EQ(brain->activeCamera(), &c);

    a.object().setActive(false);
    a.object().setActive(true);  // A re-activated: now the latest of the tie
    step();
    EXPECT_EQ(brain->activeCamera(), &a);
    EXPECT_EQ(shownPosition(), Vec3(0, 0, 0));

    c.priority = 11;  // a priority change alone wins the next update
    step();
    EXPECT_EQ(brain->activeCamera(), &c);

    a.object().setActive(false);
    c.object().setActive(false);
    const Vec3 before = shownPosition();
    step();  // nothing live: the camera stays where it was
    EXPECT_EQ(shownPosition(), before);
}

TEST_F(CameraBrainTest, MidBlendPoseLiesBetweenTheTwoCameras) {
    fixedCamera("A", {0, 0, 0}, 10, 0.0f, 40.0f);
    VirtualCamera& b = fixedCamera("B", {10, 0, 0}, 5, 90.0f, 80.0f);
    step();  // the first camera is cut to
    EXPECT_EQ(shownPosition(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);

    b.priority = 20;
    step();  // the switch: the blend (ease in-out, 2 s) starts here
    EXPECT_TRUE(brain->isBlending());
    steps(60);  // 1 s: halfway in time, and ease in-out is symmetric
    EXPECT_NEAR(shownPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView(), 60.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(cameraObject->placement().rotation(), angleAxis(45.0f, Vec3(0, 1, 0))), 0.0f, 0.05f);

    steps(61);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(shownPosition(), Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 80.0f);
}

TEST(CameraBlendStyles, ShapeTheWayAcross) {
    struct Case {
        BlendStyle style;
        float expectedX;  // 10 × weight after a quarter of a 2 s blend
    };
    const Case cases[] = {
        {BlendStyle::EaseInOut, 1.5625f}, {BlendStyle::Linear, 2.5f}, {BlendStyle::EaseIn, 0.625f},
        {BlendStyle::EaseOut, 4.375f},    {BlendStyle::Cut, 10.0f},
    };
    for (const Case& c : cases) {
        RigFixture rig;
        rig.fixedCamera("A", {0, 0, 0}, 10);
        VirtualCamera& b = rig.fixedCamera("B", {10, 0, 0}, 5);
        rig.step();
        b.blendIn = CameraBlend{c.style, 2.0f};
        b.priority = 20;
        rig.step();
        rig.steps(30);
        EXPECT_NEAR(rig.shownPosition().x, c.expectedX, 2e-3f) << static_cast<int>(c.style);
    }
}

TEST_F(CameraBrainTest, ZeroSecondBlendIsACut) {
    fixedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = fixedCamera("B", {10, 0, 0}, 5);
    step();
    brain->defaultBlend.duration = 0.0f;
    b.priority = 20;
    step();
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(shownPosition(), Vec3(10, 0, 0));
}

TEST_F(CameraBrainTest, ChangeInTheMiddleOfABlendContinuesFromTheShownPose) {
    fixedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = fixedCamera("B", {10, 0, 0}, 5);
    VirtualCamera& c = fixedCamera("C", {0, 10, 0}, 5);
    step();
    b.priority = 20;
    steps(61);
    const Vec3 before = shownPosition();
    c.priority = 30;
    step();
    EXPECT_EQ(brain->activeCamera(), &c);
    // One frame of the new blend moves only a little from where the view was.
    EXPECT_LT(magnitude(shownPosition() - before), 0.01f);
    steps(121);
    EXPECT_EQ(shownPosition(), Vec3(0, 10, 0));
}

TEST_F(CameraBrainTest, BlendFromACameraThatGoesAwayHoldsItsLastPose) {
    VirtualCamera& a = fixedCamera("A", {0, 0, 0}, 10);
    fixedCamera("B", {10, 0, 0}, 5);
    step();
    a.object().destroy();  // at the end of this step
    step();
    step();  // B takes over, blending from where A was
    steps(60);
    EXPECT_NEAR(shownPosition().x, 5.0f, 1e-3f);
}

// Counts the moves of the main camera seen right after the brain's physics
// ticks and right after its late ticks (this probe ticks after the brain).
class MoveProbe : public Component {
public:
    explicit MoveProbe(Placement& watched) : watched_(&watched) {}
    void onPhysicsTick() override { physicsMoves += look(); }
    void onLateTick() override { lateMoves += look(); }
    int physicsMoves = 0;
    int lateMoves = 0;

private:
    int look() {
        const auto v = watched_->version();
        const int moved = v != last_ ? 1 : 0;
        last_ = v;
        return moved;
    }
    Placement* watched_;
    std::uint64_t last_ = 0;
};

class Walker : public Component {
public:
    void onFrameTick() override { placement().translate({time().deltaTime(), 0, 0}); }
};

TEST_F(CameraBrainTest, UpdateMethodDecidesInWhichTickTheCameraMoves) {
    SceneObject& target = scene->createObject("Pilot");
    target.addComponent<Walker>();
    VirtualCamera& follow = fixedCamera("Follow", {0, 0, 0}, 10);
    follow.body = VirtualCamera::Body::Follow;
    follow.followDamping = Vec3(0.0f);
    follow.setFollow(&target);
    auto& probe = scene->createObject("Probe").addComponent<MoveProbe>(cameraObject->placement());
    step();
    probe.physicsMoves = probe.lateMoves = 0;

    // 0.05 s frames: two or three physics ticks each, one late tick.
    brain->updateMethod = Method::LateTick;
    steps(10, 0.05);
    EXPECT_EQ(probe.lateMoves, 10);
    EXPECT_EQ(probe.physicsMoves, 0);

    brain->updateMethod = Method::PhysicsTick;
    step(0.05);  // the change shows from the next tick on
    probe.physicsMoves = probe.lateMoves = 0;
    steps(10, 0.05);
    EXPECT_EQ(probe.lateMoves, 0);
    EXPECT_EQ(probe.physicsMoves, 25);  // 10 × 0.05 s of 0.02 s ticks
    // The camera still follows the walker: it stands at its offset behind.
    EXPECT_NEAR(shownPosition().x, target.placement().position().x, 0.1f);
}

TEST_F(CameraBrainTest, BlendClockAdvancesOnlyInItsTick) {
    fixedCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = fixedCamera("B", {10, 0, 0}, 5);
    b.blendIn = CameraBlend{BlendStyle::Linear, 1.0f};
    step();
    brain->blendUpdateMethod = Method::PhysicsTick;
    b.priority = 20;
    step(0.01);  // the switch; no physics tick in this frame
    step(0.005);  // still below one fixed step in total: no physics tick
    EXPECT_FLOAT_EQ(brain->blendWeight(), 0.0f);
    EXPECT_EQ(shownPosition(), Vec3(0, 0, 0));
    step(0.01);  // one physics tick: 0.02 s of blend
    EXPECT_NEAR(brain->blendWeight(), 0.02f, 1e-5f);
    EXPECT_NEAR(shownPosition().x, 0.2f, 1e-4f);

    brain->blendUpdateMethod = Method::LateTick;
    step(0.01);  // now the late tick's 0.01 s counts (and no physics tick ran)
    EXPECT_NEAR(brain->blendWeight(), 0.03f, 1e-5f);
}

}  // namespace
}  // namespace eng::test
