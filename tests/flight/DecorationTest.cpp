// Spinning objects, the turning sky and the scrolling course arrows.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/math/Rotation.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sky.h"
#include "flight/ArrowAnimator.h"
#include "flight/Rotate.h"
#include "flight/SkyBoxRotate.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight {
namespace {

// Checks three moving decorations by running a known number of frames and comparing the result
// with one worked out by hand. Rotate and SkyBoxRotate have to follow elapsed time, so their
// results depend on seconds and not on the frame count. ArrowAnimator is the opposite: it moves a
// fixed amount per frame. The tests set the public fields before the first frame, then read the
// result from the object's placement or from the material it shares with the renderer.
struct SpinCase {
    const char* name;
    RotationAxis axis;
    UpdateMethod method;
    double frame;  // seconds per frame
};

class RotateTest : public test::FlightFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(RotateTest, AQuarterTurnPerSecondAboutItsOwnAxisAtAnyFrameRate) {
    const SpinCase& c = GetParam();
    const eng::Quat start = eng::fromEuler({30.0f, 0.0f, 20.0f});  // tilted: own axes are not the world's
    eng::SceneObject& prop = scene->createObject("Prop");
    prop.placement().setRotation(start);
    auto& spin = prop.addComponent<Rotate>();
    spin.rotationAxis = c.axis;
    spin.updateMethod = c.method;
    spin.speed = 90.0f;

    // Rounds to the number of frames in one second. The division may land just under a whole
    // number, and plain truncation would then lose a frame.
    const int frames = static_cast<int>(std::lround(1.0 / c.frame));
    steps(frames, c.frame);

    eng::Vec3 own{0.0f};
    // Uses the enum value as a vector index, so RotationAxis must keep x, y and z as 0, 1 and 2.
    own[static_cast<int>(c.axis)] = 1.0f;
    // Multiplying on the right turns about the object's own axis; on the left it would turn about
    // the world's, which differs because of the tilted start.
    const eng::Quat expected = start * glm::angleAxis(glm::radians(90.0f), own);
    // A quaternion and its negative are the same rotation, hence the abs. The limit of 0.99999
    // allows an error of about half a degree.
    EXPECT_GT(std::abs(glm::dot(prop.placement().rotation(), expected)), 0.99999f)
        << "got euler " << prop.placement().eulerAngles().x << ", " << prop.placement().eulerAngles().y << ", "
        << prop.placement().eulerAngles().z;
}

// Each case must add up to 90 degrees: 50 frames of 1.8, 25 of 3.6 or 60 of 1.5. At 0.04 s per
// frame the physics tick has to run twice a frame, or the turn would stop at 45.
INSTANTIATE_TEST_SUITE_P(
    Ticks, RotateTest,
    ::testing::Values(SpinCase{"FrameTickAt50", RotationAxis::y, UpdateMethod::FrameTick, 1.0 / 50.0},
                      SpinCase{"FrameTickAt25", RotationAxis::y, UpdateMethod::FrameTick, 1.0 / 25.0},
                      SpinCase{"FrameTickAt60", RotationAxis::y, UpdateMethod::FrameTick, 1.0 / 60.0},
                      SpinCase{"LateTickAt30", RotationAxis::y, UpdateMethod::LateTick, 1.0 / 30.0},
                      SpinCase{"PhysicsTick", RotationAxis::y, UpdateMethod::PhysicsTick, 0.02},
                      SpinCase{"PhysicsTickTwoPerFrame", RotationAxis::y, UpdateMethod::PhysicsTick, 0.04},
                      SpinCase{"AboutX", RotationAxis::x, UpdateMethod::FrameTick, 1.0 / 50.0},
                      SpinCase{"AboutZ", RotationAxis::z, UpdateMethod::FrameTick, 1.0 / 50.0}),
    [](const auto& info) { return std::string(info.param.name); });

using SkyTest = test::FlightFixture;

TEST_F(SkyTest, TurnsAtItsSpeedOnTheSharedMaterial) {
    auto& sky = scene->createObject("Sky").addComponent<eng::Sky>();
    // Starting from 10 shows that the turn is added to the material's current rotation: 2 s at the
    // default speed adds 2.
    sky.material()->setFloat(eng::Sky::kRotation, 10.0f);
    auto& turn = scene->createObject("SkyTurner").addComponent<SkyBoxRotate>();
    steps(100);  // 2 s
    EXPECT_EQ(turn.sky, sky.material());
    EXPECT_NEAR(sky.material()->getFloat(eng::Sky::kRotation), 12.0f, 1e-3f);
}

struct ScrollCase {
    const char* name;
    OffsetWay way;
    eng::Vec2 after100;
};

class ArrowAnimatorTest : public test::FlightFixture, public ::testing::WithParamInterface<ScrollCase> {};

// 100 frames at 0.01 give an offset of 1.0, which also shows that it is not wrapped back to 0.
// Scaling by frame time would give only about 0.033, from 3.33 s in total.
TEST_P(ArrowAnimatorTest, StepsTheOffsetOncePerFrameWhateverTheFrameTime) {
    const ScrollCase& c = GetParam();
    eng::SceneObject& path = scene->createObject("PathLine");
    auto& line = path.addComponent<eng::LineRenderer>(std::vector<eng::Vec3>{{0, 0, 0}, {0, 0, 100}});
    auto& arrows = path.addComponent<ArrowAnimator>();
    arrows.offsetWay = c.way;
    arrows.speed = 0.01f;

    steps(50, 1.0 / 60.0);
    steps(50, 1.0 / 20.0);  // slower frames move it no faster per frame
    EXPECT_EQ(arrows.mat, line.material()) << "the line's own material";
    const eng::Vec2 offset = line.material()->mainTextureOffset();
    EXPECT_NEAR(offset.x, c.after100.x, 1e-4f);
    EXPECT_NEAR(offset.y, c.after100.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ways, ArrowAnimatorTest,
                         ::testing::Values(ScrollCase{"Both", OffsetWay::both, {1.0f, 1.0f}},
                                           ScrollCase{"X", OffsetWay::x, {1.0f, 0.0f}},
                                           ScrollCase{"Y", OffsetWay::y, {0.0f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flight
