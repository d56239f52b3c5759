// The AI steering and the AI manager: take-off before banking, the aim and
// its pitch limit, the speed gain, the target stepping through check points,
// the finish, and holding and releasing the AI planes' engines.
//
// The steering planes here have a flight model whose effects are all zero
// (no thrust, lift, torque, drag or aerodynamic pull) and no wander, so they
// keep their pose and velocity and the inputs their steering hands to Move
// can be read back from the flight model exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

// Checks the AI planes at two scales. Bare steering planes get a target, are stepped a few ticks,
// and have their inputs read back from the flight model; a spawned course covers check points, and
// full runs cover the finish and the manager that withholds engine power. Timing matters
// throughout: the AI sees the altitude measured by an earlier tick's Move, so banking starts on
// the third tick at the earliest, and the course lookup and the hold come about half a second in.
// Inputs are positive for right and for nose down.
constexpr float kDeg2Rad = 0.0174532924f;

struct SteeringPlane {
    eng::SceneObject* object = nullptr;
    eng::RigidBody* body = nullptr;
    flight::AeroplaneController* model = nullptr;
    flight::AeroplaneAiControl* ai = nullptr;
};

class AiTest : public PlayFixture {
protected:
    // The rotation is the identity, so the plane faces +z and an offset in its own frame is also
    // one in world axes. Gravity is off because the body would otherwise fall, as the flight model
    // gives no lift.
    SteeringPlane buildSteeringPlane(eng::Vec3 position) {
        auto tmpl = eng::makeTemplate("AIPlane", [](eng::SceneObject& root) {
            root.setTag("AIPlane");
            auto& body = root.addComponent<eng::RigidBody>();
            body.setUseGravity(false);
            body.setAngularDrag(0.0f);
            root.addComponent<eng::BoxCollider>(eng::Vec3(3.0f, 1.0f, 5.0f));
            auto& model = root.addComponent<flight::AeroplaneController>();
            model.m_MaxEnginePower = 0.0f;
            model.m_Lift = 0.0f;
            model.m_RollEffect = model.m_PitchEffect = model.m_YawEffect = model.m_BankedTurnEffect = 0.0f;
            model.m_AerodynamicEffect = 0.0f;
            model.m_DragIncreaseFactor = 0.0f;
            root.addComponent<flight::AeroplaneAiControl>().m_LateralWanderDistance = 0.0f;
        });
        SteeringPlane p;
        p.object = &scene->instantiate(*tmpl, position, eng::Quat(1, 0, 0, 0));
        p.body = p.object->getComponent<eng::RigidBody>();
        p.model = p.object->getComponent<flight::AeroplaneController>();
        p.ai = p.object->getComponent<flight::AeroplaneAiControl>();
        return p;
    }
    // A target that rides with the plane at a fixed offset in the plane's frame.
    static void aimAt(SteeringPlane& p, eng::Vec3 local) {
        // As a child the target moves with the plane, so the angle to it stays the same at speed
        // 100 as at rest.
        eng::SceneObject& target = p.object->createChild("Target");
        target.placement().setLocalPosition(local);
        p.ai->SetTarget(&target);
    }
};

struct TakeoffCase {
    float height;
    bool takesOff;
};

class Takeoff : public AiTest, public ::testing::WithParamInterface<TakeoffCase> {};

TEST_P(Takeoff, RollAndYawStayZeroUntilTheTickAfterTheAltitudePassesTakeoffHeight) {
    const TakeoffCase c = GetParam();
    SteeringPlane p = buildSteeringPlane({0.0f, c.height, 0.0f});
    // Pins the default height, which the cases straddle: 19 stays below it and 20.5 passes.
    EXPECT_EQ(p.ai->m_TakeoffHeight, 20.0f);
    // 5 to the right and 10 ahead is a yaw angle of about 0.464 rad, or 26.6 degrees, well under
    // the 45-degree bank limit.
    aimAt(p, {5.0f, 0.0f, 10.0f});

    step();  // the first Move measures the altitude
    EXPECT_FALSE(p.ai->m_TakenOff);
    EXPECT_EQ(p.model->RollInput(), 0.0f);
    step();  // this tick sees the altitude
    EXPECT_EQ(p.ai->m_TakenOff, c.takesOff);
    EXPECT_EQ(p.model->RollInput(), 0.0f) << "the flag takes effect from the next tick";
    EXPECT_EQ(p.model->YawInput(), 0.0f);
    step();
    const float yawAngle = std::atan2(5.0f, 10.0f);
    if (c.takesOff) {
        // Roll is the bank aimed for times 0.2: 0.464 * 0.2 is about 0.093. Yaw takes the whole
        // angle. At rest the speed gain is 1.
        EXPECT_NEAR(p.model->RollInput(), std::min(yawAngle, 45.0f * kDeg2Rad) * 0.2f, 1e-5f);
        EXPECT_NEAR(p.model->YawInput(), yawAngle, 1e-5f);
    } else {
        steps(20);
        EXPECT_FALSE(p.ai->m_TakenOff);
        EXPECT_EQ(p.model->RollInput(), 0.0f);
        EXPECT_EQ(p.model->YawInput(), 0.0f);
    }
    EXPECT_NEAR(p.model->PitchInput(), 0.0f, 1e-6f) << "a level target needs no pitch, taken off or not";
}

INSTANTIATE_TEST_SUITE_P(Ai, Takeoff, ::testing::Values(TakeoffCase{19.0f, false}, TakeoffCase{20.5f, true}),
                         [](const auto& info) { return info.param.takesOff ? "At20_5" : "At19"; });

struct PitchCase {
    const char* name;
    float degreesUp;
    float expectedPitch;  // the input handed to Move
};

class AimPitch : public AiTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AimPitch, IsClampedToTheMaximumClimbAngle) {
    const PitchCase& c = GetParam();
    // Height 5 is below take-off height, yet one tick is enough: pitch is steered from the start,
    // unlike roll and yaw.
    SteeringPlane p = buildSteeringPlane({0.0f, 5.0f, 0.0f});
    const float a = c.degreesUp * kDeg2Rad;
    aimAt(p, {0.0f, 50.0f * std::sin(a), 50.0f * std::cos(a)});
    step();
    EXPECT_NEAR(p.model->PitchInput(), c.expectedPitch, 1e-5f);
}

// Pitch input is half the clamped angle in radians with the sign turned: 30 degrees up gives
// -0.262, and 60 up is cut to 45 and gives -0.393.
INSTANTIATE_TEST_SUITE_P(Ai, AimPitch,
                         ::testing::Values(PitchCase{"DeadAhead", 0.0f, 0.0f},
                                           PitchCase{"ThirtyUp", 30.0f, -30.0f * kDeg2Rad * 0.5f},
                                           PitchCase{"SixtyUpClampedTo45", 60.0f, -45.0f * kDeg2Rad * 0.5f},
                                           PitchCase{"SixtyDownClampedTo45", -60.0f, 45.0f * kDeg2Rad * 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GainCase {
    const char* name;
    float forwardSpeed;
    eng::Vec3 target;
    float roll, pitch, yaw;  // after Move's clamp to -1..1
};

class SpeedGain : public AiTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(SpeedGain, ScalesAllThreeInputsBeforeMoveClampsThem) {
    const GainCase& c = GetParam();
    SteeringPlane p = buildSteeringPlane({0.0f, 100.0f, 0.0f});
    p.body->setVelocity({0.0f, 0.0f, c.forwardSpeed});
    aimAt(p, c.target);
    steps(3);  // airborne from the third tick
    ASSERT_TRUE(p.ai->m_TakenOff);
    EXPECT_FLOAT_EQ(p.model->ForwardSpeed(), c.forwardSpeed);
    EXPECT_NEAR(p.model->RollInput(), c.roll, 1e-5f);
    EXPECT_NEAR(p.model->PitchInput(), c.pitch, 1e-5f);
    EXPECT_NEAR(p.model->YawInput(), c.yaw, 1e-5f);
}

// The two angles are about 0.0997 and -0.0500 rad. Both stay far from the limits even when
// doubled, so the rows using them show the gain alone.
const float kSmallYaw = std::atan2(1.0f, 10.0f);
const float kSmallPitch = -std::atan2(0.5f, 10.0f);

// In the last row the target is 84 degrees to the right. Roll uses 45 degrees, 0.785 * 0.2 * 2 =
// 0.314, while yaw would be 2.94 and is cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Ai, SpeedGain,
    ::testing::Values(GainCase{"AtRestK1", 0.0f, {1.0f, 0.5f, 10.0f}, kSmallYaw * 0.2f, kSmallPitch * 0.5f, kSmallYaw},
                      GainCase{"At50K1_5", 50.0f, {1.0f, 0.5f, 10.0f}, kSmallYaw * 0.2f * 1.5f,
                               kSmallPitch * 0.5f * 1.5f, kSmallYaw * 1.5f},
                      GainCase{"At100K2", 100.0f, {1.0f, 0.5f, 10.0f}, kSmallYaw * 0.2f * 2.0f,
                               kSmallPitch * 0.5f * 2.0f, kSmallYaw * 2.0f},
                      // The bank aimed for stops at 45 degrees; the doubled yaw is clamped by Move.
                      GainCase{"At100HardRight", 100.0f, {10.0f, 0.0f, 1.0f}, 45.0f * kDeg2Rad * 0.2f * 2.0f, 0.0f,
                               1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiTest, WithoutATargetThePlaneGetsNoInputsAtAll) {
    SteeringPlane p = buildSteeringPlane({0.0f, 100.0f, 0.0f});
    steps(5);
    EXPECT_EQ(p.model->ThrottleInput(), 0.0f);
    EXPECT_EQ(p.model->Throttle(), 0.0f);
    aimAt(p, {0.0f, 0.0f, 10.0f});
    step();
    EXPECT_EQ(p.model->ThrottleInput(), 0.5f) << "half throttle toward a target, never air brakes";
    EXPECT_FALSE(p.model->AirBrakes());
}

TEST_F(AiTest, TheTargetStepsAtEveryCheckPointFlownThroughAndStopsAtTheLastValidIndex) {
    LevelOptions o;
    o.checkPoints = 4;
    scene->instantiate(*courseTemplate(o));
    eng::SceneObject& courseObject = *scene->find("Course");
    GameLevel& level = *courseObject.getComponent<GameLevel>();
    SteeringPlane p = buildSteeringPlane({-300.0f, 20.0f, 0.0f});
    steps(20);
    EXPECT_EQ(p.ai->m_Target.get(), nullptr) << "the course is looked up after 0.5 s";
    steps(10);
    EXPECT_EQ(p.ai->LevelData.get(), &level);
    EXPECT_EQ(p.ai->m_Target.get(), level.CheckPoints[1].get()) << "CheckPointNumber 1: element 0 is never a target";

    // One flight through a check point: the list index flown through, then the counter and the
    // target index expected afterwards.
    struct Pass {
        int through;
        int number;
        int target;
    };
    // Not the target (3), then the two that follow, then past the end of the list.
    const Pass passes[] = {{3, 2, 2}, {0, 3, 3}, {1, 4, 3}, {2, 5, 3}};
    // The counter starts at 1 and rises on every pass, whichever check point it was. The target
    // follows it while it is a valid index, so counters 2 and 3 select elements 2 and 3, and 4 and
    // 5 leave the target at 3.
    for (const Pass& pass : passes) {
        p.object->placement().setPosition(level.CheckPoints[static_cast<std::size_t>(pass.through)]->placement().position());
        step();
        // Moves out again so that the next pass is a fresh entry.
        p.object->placement().setPosition({-300.0f, 20.0f, 0.0f});
        step();
        EXPECT_EQ(p.ai->CheckPointNumber, pass.number) << "through " << pass.through;
        EXPECT_EQ(p.ai->m_Target.get(), level.CheckPoints[static_cast<std::size_t>(pass.target)].get())
            << "through " << pass.through;
    }

    // Element 0 raised the counter before, so an unchanged 5 is due to its being switched off.
    level.CheckPoints[0]->setActive(false);  // passed by the player
    p.object->placement().setPosition(level.CheckPoints[0]->placement().position());
    step();
    EXPECT_EQ(p.ai->CheckPointNumber, 5) << "a switched-off check point reports nothing";
}

TEST_F(AiTest, AnAiFinishAfterThePlayerWonLeavesAiWonFalse) {
    startRun();
    // The player must finish first; the AI plane is put on the finish only once the win is
    // recorded.
    flyPlaneTo(finish().placement().position());
    ASSERT_TRUE(gm->GameWon());
    eng::SceneObject& ai = *gm->AiPlanesList.front();
    ai.placement().setPosition(finish().placement().position());
    step();
    EXPECT_FALSE(gm->AiWon);
    runFor(5.1);
    EXPECT_TRUE(shown(hud->VictoryPanel));
    EXPECT_FALSE(shown(hud->FailedPanel));
}

TEST_F(AiTest, TheManagerHoldsTheAiPlanesHalfASecondInAndReleasesThemWhenAsked) {
    LevelOptions o;
    o.aiPlanes = 2;
    startRun(o);
    ASSERT_EQ(gm->AiPlanesList.size(), 2u);
    auto model = [this](std::size_t i) { return gm->AiPlanesList[i]->getComponent<flight::AeroplaneController>(); };
    eng::LogCapture log;

    // No planes are held yet, so the call has nothing to release and must not log or change the
    // power.
    aiManager->GiveBackSpeed();  // before OnStartFun
    EXPECT_TRUE(aiManager->AIPlanes.empty());
    EXPECT_EQ(log.count("AssignSpeed"), 0);
    EXPECT_EQ(model(0)->m_MaxEnginePower, o.aiEnginePower) << "the template's power";

    runFor(0.44);
    EXPECT_TRUE(aiManager->AIPlanes.empty());
    runFor(0.1);
    ASSERT_EQ(aiManager->AIPlanes.size(), 2u);
    EXPECT_EQ(aiManager->GameMan.get(), gm);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(aiManager->AIPlanes[i].get(), model(i)) << "in spawn order";
        EXPECT_EQ(model(i)->m_MaxEnginePower, 0.0f);
    }
    // Holding sets the maximum power to 0 but leaves the steering running, so the throttle still
    // opens while the resulting power stays 0.
    runFor(1.0);
    EXPECT_EQ(model(0)->ThrottleInput(), 0.5f) << "held: half throttle input";
    EXPECT_GT(model(0)->Throttle(), 0.0f);
    EXPECT_EQ(model(0)->EnginePower(), 0.0f) << "but no power";

    int lowest = 100;
    int highest = 0;
    // Every call gives each plane a new power. With 400 draws over the five values 15 to 19, both
    // ends turn up practically for certain.
    for (int call = 0; call < 200; ++call) {
        aiManager->GiveBackSpeed();
        for (std::size_t i = 0; i < 2; ++i) {
            const float power = model(i)->m_MaxEnginePower;
            ASSERT_EQ(power, std::floor(power)) << "a whole number";
            lowest = std::min(lowest, static_cast<int>(power));
            highest = std::max(highest, static_cast<int>(power));
        }
    }
    EXPECT_EQ(log.count("AssignSpeed"), 400) << "one line per plane per call";
    EXPECT_EQ(lowest, 15);
    EXPECT_EQ(highest, 19);
}

}  // namespace
}  // namespace play::test
