// The follow body (offset in the target's frame, damping) and the free-look
// orbit camera (its axes and orbits).
#include <gtest/gtest.h>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/math/Vector.h"
#include "tests/engine/camera/RigTestSupport.h"

namespace eng::test {
namespace {

// Runs virtual cameras through the whole rig and checks where the main camera ends up. The rig
// tests change settings, advance the engine by one or more steps, and read the main camera's
// placement, because a setting shows there after a step. The fixture aims one follow camera at a
// target facing +x, so a mix-up between the world's frame and the target's would show in the
// numbers. The free-look test adds a second camera, whose priority of 50 beats the follow camera's
// 10. The axis test calls the setters and getters directly, without a step.
class FollowCameraTest : public RigFixture, public ::testing::Test {
protected:
    FollowCameraTest() {
        target = &scene->createObject("Plane");
        target->placement().setRotation(angleAxis(90.0f, Vec3(0, 1, 0)));  // nose along +x
        follow = &fixedCamera("Follow", {0, 0, 0}, 10);
        follow->body = VirtualCamera::Body::Follow;
        // The offset is in the target's frame. The 90 degree turn carries local +z to world +x, so
        // (0, 3, -10) becomes (-10, 3, 0) in the world.
        follow->followOffset = Vec3(0, 3, -10);
        follow->setFollow(target);
    }
    SceneObject* target = nullptr;
    VirtualCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, SitsAtItsOffsetInTheTargetsFrameAndTurnsWithIt) {
    // With no damping a single step reaches the desired place, so the result can be compared at
    // once.
    follow->followDamping = Vec3(0.0f);
    step();
    EXPECT_NEAR(magnitude(shownPosition() - Vec3(-10, 3, 0)), 0.0f, 1e-4f);  // behind a nose along +x
    EXPECT_TRUE(quatEquals(cameraObject->placement().rotation(), target->placement().rotation()));
    // The follow camera's own object stands where it looks from.
    EXPECT_NEAR(magnitude(follow->placement().position() - Vec3(-10, 3, 0)), 0.0f, 1e-4f);

    target->placement().setRotation(angleAxis(180.0f, Vec3(0, 1, 0)));  // nose along −z
    step();
    EXPECT_NEAR(magnitude(shownPosition() - Vec3(0, 3, 10)), 0.0f, 1e-4f);
}

TEST_F(FollowCameraTest, DampingClosesAGapToOnePercentInTheDampingTime) {
    follow->followDamping = Vec3(1.0f);
    step();  // the first update snaps
    target->placement().translate({20, 0, 0});  // 20 units forward along the nose
    steps(60);
    const Vec3 desired = Vec3(10, 3, 0);
    EXPECT_NEAR(desired.x - shownPosition().x, 0.2f, 0.01f);  // 1 % of 20 left after 1 s
    EXPECT_NEAR(shownPosition().y, 3.0f, 1e-4f);
    // Two more seconds each leave 1 % of the gap before them: 0.2, then 0.002, then 0.00002, well
    // inside the tolerance.
    steps(120);
    EXPECT_NEAR(magnitude(shownPosition() - desired), 0.0f, 1e-3f);
}

TEST_F(FollowCameraTest, LooksAtItsLookAtTarget) {
    follow->followDamping = Vec3(0.0f);
    SceneObject& tower = scene->createObject("Tower");
    // Same x and height as the camera at (-10, 3, 0), so the line of sight is exactly +z, a right
    // angle away from the target's own heading of +x.
    tower.placement().setPosition({-10, 3, 50});
    follow->setLookAt(&tower);
    step();
    const Vec3 forward = rotate(cameraObject->placement().rotation(), Vec3(0, 0, 1));
    EXPECT_NEAR(angleBetween(forward, Vec3(0, 0, 1)), 0.0f, 0.01f);
    tower.destroy();  // an absent look-at target falls back to the target's heading
    // Destruction takes effect at the end of a step, so the second step is the first to run wholly
    // without the tower.
    steps(2);
    EXPECT_TRUE(quatEquals(cameraObject->placement().rotation(), target->placement().rotation()));
}

TEST(FreeLookAxes, VerticalClampsAndHorizontalWrapsIntoMinus180To180) {
    struct Case {
        float set;
        float vertical;
        float horizontal;
    };
    // Columns are the value set, the vertical result held to 0..1, and the horizontal result. The
    // wrapped range includes -180 but not 180: 540 - 360 = 180, which reads as -180.
    const Case cases[] = {
        {-0.5f, 0.0f, -0.5f},  {0.25f, 0.25f, 0.25f}, {1.7f, 1.0f, 1.7f},     {190.0f, 1.0f, -170.0f},
        {-190.0f, 0.0f, 170.0f}, {180.0f, 1.0f, -180.0f}, {-180.0f, 0.0f, -180.0f}, {540.0f, 1.0f, -180.0f},
        {725.0f, 1.0f, 5.0f},  {-725.0f, 0.0f, -5.0f}, {359.0f, 1.0f, -1.0f},
    };
    EngineFixture f;
    f.engine.addSystem<CameraRegistry>();
    auto& cam = f.scene->createObject("FreeLook").addComponent<FreeLookCamera>();
    for (const Case& c : cases) {
        cam.setVerticalAxis(c.set);
        cam.setHorizontalAxis(c.set);
        EXPECT_FLOAT_EQ(cam.verticalAxis(), c.vertical) << c.set;
        EXPECT_NEAR(cam.horizontalAxis(), c.horizontal, 1e-4f) << c.set;
    }
    // Adding drags one at a time wraps the same way.
    cam.setHorizontalAxis(170.0f);
    // 170 + 15 = 185, and 185 - 360 = -175.
    cam.setHorizontalAxis(cam.horizontalAxis() + 15.0f);
    EXPECT_NEAR(cam.horizontalAxis(), -175.0f, 1e-4f);
}

TEST_F(FollowCameraTest, FreeLookOrbitsItsTargetOnTheThreeOrbits) {
    // Switches to the free-look camera at once. A blend would show a place between the two cameras
    // in the first cases.
    brain->defaultBlend.duration = 0.0f;
    target->placement().setPosition({100, 0, 0});
    auto& orbit = scene->createObject("FreeLook").addComponent<FreeLookCamera>();
    orbit.priority = 50;
    orbit.setFollow(target);
    // An orbit is a height above the target, then a radius around it.
    orbit.topOrbit = {8.0f, 2.0f};
    orbit.middleOrbit = {4.0f, 6.0f};
    orbit.bottomOrbit = {0.0f, 4.0f};
    struct Case {
        float vertical;
        float heading;
        Vec3 offset;  // from the target
    };
    // Vertical 0, 0.5 and 1 select the bottom, middle and top orbits. 0.75 is half way from middle
    // to top: height (4 + 8) / 2 = 6, radius (6 + 2) / 2 = 4. Heading 0 stands on the world's -z
    // side although the target faces +x, so the target's own turn does not carry the orbit round.
    const Case cases[] = {
        {0.0f, 0.0f, {0, 0, -4}},    {0.5f, 0.0f, {0, 4, -6}},   {1.0f, 0.0f, {0, 8, -2}},
        {0.75f, 0.0f, {0, 6, -4}},   {0.5f, 90.0f, {-6, 4, 0}},  {0.5f, -90.0f, {6, 4, 0}},
        {0.5f, 180.0f, {0, 4, 6}},
    };
    for (const Case& c : cases) {
        orbit.setVerticalAxis(c.vertical);
        orbit.setHorizontalAxis(c.heading);
        step();
        EXPECT_NEAR(magnitude(shownPosition() - (Vec3(100, 0, 0) + c.offset)), 0.0f, 1e-3f)
            << c.vertical << " " << c.heading;
        const Vec3 forward = rotate(cameraObject->placement().rotation(), Vec3(0, 0, 1));
        EXPECT_NEAR(angleBetween(forward, -c.offset), 0.0f, 0.05f);  // it looks at the target
    }
}

}  // namespace
}  // namespace eng::test
