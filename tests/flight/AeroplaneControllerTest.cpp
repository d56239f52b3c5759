// The flight model's Move pipeline on the test plane (gravity off, no wheels,
// so the only forces are the ones Move adds). One table of single-call cases
// checks each step's result against values worked out by hand from the
// inputs; separate tests cover what needs a sequence of calls or a special
// scene (immobilising, the vertical nose, the altitude ray, the offsets).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Frame.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/flight/FlightTestSupport.h"
#include "tests/flight/MoveDriver.h"

namespace flight::test {
namespace {

// Flies a test plane through single physics steps and compares the controller with values computed
// in the tests. buildFlyingPlane sets pose and speed, a test fills in the driver's inputs, and
// step() runs a frame in which MoveDriver calls Move. Results come from three places: the
// controller's getters, the driver's ...AfterMove copies taken right after the call, and the body
// itself, whose velocity and spin already include the integration of the forces. kDt has to equal
// the fixture's step length, since the expected values are built from it.
constexpr float kDt = 0.02f;
constexpr float kRad2DegF = 57.2957795f;

// Bundles what a test needs of one plane. The driver is a component of the plane's object, so this
// pointer does not own it.
struct FlyingPlane {
    TestPlane plane;
    MoveDriver* driver = nullptr;
};

// Gives the plane its velocity before the first step, so the first Move already sees it. The
// defaults, 500 up with a drag of 0.15, suit cases where neither height nor drag is the subject.
FlyingPlane buildFlyingPlane(eng::Scene& scene, eng::Vec3 eulerDegrees, eng::Vec3 velocity, float drag = 0.15f,
                             eng::Vec3 position = {0.0f, 500.0f, 0.0f}) {
    PlaneSetup setup;
    setup.gravity = false;
    setup.wheels = false;
    setup.drag = drag;
    FlyingPlane f{buildTestPlane(scene, position, eng::fromEuler(eulerDegrees), setup), nullptr};
    f.plane.body->setVelocity(velocity);
    f.driver = &f.plane.object->addComponent<MoveDriver>();
    return f;
}

// ---- one call of Move, case by case ----

struct MoveCase {
    std::string name;
    eng::Vec3 euler;     // the plane's rotation, degrees (z, then x, then y)
    eng::Vec3 velocity;  // world units per second
    // Raw inputs as a pilot would give them; they may exceed -1..1 on purpose, since clamping is
    // Move's task.
    float roll, pitch, yaw, throttle;
    bool airBrakes;
    std::function<void(FlyingPlane&)> prepare;  // tuning and flags, before the first frame
    // Runs after the step, so it may read the state right after Move as well as the integrated
    // body.
    std::function<void(const FlyingPlane&)> check;
    // Last and with a default, so a case names it only when it needs another drag.
    float drag = 0.15f;
};

const float kBank = 0.3f;  // radians, right wing down
// About -17.2 degrees. The sign flips because a negative turn about z lowers the right wing, while
// RollAngle counts that as positive.
const float kBankDegrees = -kBank * kRad2DegF;

// The expected numbers use the controller's default tuning, such as a throttle rate of 0.3, a full
// power of 40 and a levelling factor of 0.2. Changing one of those defaults means working the
// cases out again.
std::vector<MoveCase> moveCases() {
    std::vector<MoveCase> cases;

    cases.push_back({"AtRestOnlyTheEngineForceActs", {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 1, false, nullptr,
                     [](const FlyingPlane& f) {
                         const AeroplaneController& c = *f.plane.controller;
                         EXPECT_EQ(c.ForwardSpeed(), 0.0f);
                         EXPECT_EQ(f.driver->angularDragAfterMove, 0.0f) << "no angular drag at rest";
                         EXPECT_TRUE(eng::quatEquals(f.driver->rotationAfterMove, eng::Quat(1, 0, 0, 0)));
                         // 0.02 * 0.3 = 0.006 after one call, which makes the engine power 0.24.
                         EXPECT_FLOAT_EQ(c.Throttle(), 1.0f * kDt * 0.3f);
                         EXPECT_FLOAT_EQ(c.EnginePower(), c.Throttle() * 40.0f);
                         // After the step: pushed along the nose by the engine alone, no spin.
                         const eng::Vec3 v = f.plane.body->velocity();
                         // The integration first adds power * kDt and then takes the drag off as a
                         // factor: 0.24 * 0.02 * 0.997, about 0.00479.
                         EXPECT_NEAR(v.z, c.EnginePower() * kDt * (1.0f - 0.15f * kDt), 1e-6f);
                         EXPECT_NEAR(v.x, 0.0f, 1e-7f);
                         EXPECT_NEAR(v.y, 0.0f, 1e-7f);
                         EXPECT_LT(eng::magnitude(f.plane.body->angularVelocity()), 1e-7f);
                     }});

    cases.push_back({"RollInputExactlyZeroWhileBankedLevelsTheWings", {0, 0, kBankDegrees}, {0, 0, 0}, 0, 0, 0, 0,
                     false, nullptr, [](const FlyingPlane& f) {
                         EXPECT_NEAR(f.plane.controller->RollAngle(), kBank, 1e-5f);
                         // A bank of 0.3 to the right is answered with -0.06, a gentle roll to the
                         // left.
                         EXPECT_NEAR(f.plane.controller->RollInput(), -kBank * 0.2f, 1e-6f);
                     }});

    cases.push_back({"RollInputOfOneTenThousandthSwitchesTheRollAutoLevelOff", {0, 0, kBankDegrees}, {0, 0, 0},
                     0.0001f, 0, 0, 0, false, nullptr, [](const FlyingPlane& f) {
                         EXPECT_NEAR(f.plane.controller->RollAngle(), kBank, 1e-5f);
                         // Compared exactly: auto-level is not blended in for small inputs, it
                         // acts only when the input is zero.
                         EXPECT_EQ(f.plane.controller->RollInput(), 0.0001f);
                     }});

    cases.push_back({"NoPitchInputNoBankLevelsTheNose", {-10, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, false, nullptr,
                     [](const FlyingPlane& f) {
                         const float pitchAngle = -10.0f / kRad2DegF;  // nose up reads negative
                         EXPECT_NEAR(f.plane.controller->PitchAngle(), pitchAngle, 1e-5f);
                         // The nose is about 0.175 radians up, so the input becomes about +0.035;
                         // a positive pitch input pushes the nose down.
                         EXPECT_NEAR(f.plane.controller->PitchInput(), -pitchAngle * 0.2f, 1e-6f);
                         EXPECT_NEAR(f.plane.controller->RollInput(), 0.0f, 1e-6f);
                     }});

    cases.push_back({"NoPitchInputInANinetyDegreeBankAddsTheTurnPitch", {0, 0, -90}, {0, 0, 0}, 0, 0, 0, 0, false,
                     nullptr, [](const FlyingPlane& f) {
                         const AeroplaneController& c = *f.plane.controller;
                         EXPECT_NEAR(c.RollAngle(), 1.5707963f, 1e-5f);
                         // Two parts add up: the levelling of the pitch angle, nearly zero here,
                         // and a pull of -0.5 that a ninety-degree bank brings in to hold the
                         // turn.
                         EXPECT_NEAR(c.PitchInput(), -c.PitchAngle() * 0.2f - 0.5f, 1e-6f);
                         EXPECT_NEAR(c.PitchInput(), -0.5f, 1e-5f);
                     }});

    // The plane is banked, so this also shows that a clamped roll input still counts as input and
    // keeps auto-level out.
    cases.push_back({"InputsBeyondTheRangeAreClampedBeforeAnythingElse", {0, 0, kBankDegrees}, {0, 0, 0}, 5, -5, 5,
                     -5, false, nullptr, [](const FlyingPlane& f) {
                         const AeroplaneController& c = *f.plane.controller;
                         EXPECT_EQ(c.RollInput(), 1.0f);
                         EXPECT_EQ(c.PitchInput(), -1.0f);
                         EXPECT_EQ(c.YawInput(), 1.0f);
                         EXPECT_EQ(c.ThrottleInput(), -1.0f);
                         // A throttle input of -1 would take the throttle below zero from its
                         // start at 0, so it is held there.
                         EXPECT_EQ(c.Throttle(), 0.0f);
                     }});

    // The rate becomes 25 per second, so one call at full input moves the throttle by 1 * 0.02 *
    // 25 = 0.5.
    auto halfThrottleInOneCall = [](FlyingPlane& f) { f.plane.controller->m_ThrottleChangeSpeed = 0.5f / kDt; };
    cases.push_back({"BoostDoublesTheEnginePowerAtHalfThrottle", {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 1, false,
                     [=](FlyingPlane& f) {
                         halfThrottleInOneCall(f);
                         f.plane.controller->setBost(true);
                     },
                     [](const FlyingPlane& f) {
                         EXPECT_FLOAT_EQ(f.plane.controller->Throttle(), 0.5f);
                         // Half of 40 is 20, and the boost doubles it to the power of a full
                         // throttle.
                         EXPECT_FLOAT_EQ(f.plane.controller->EnginePower(), 40.0f);
                         EXPECT_NEAR(f.plane.body->velocity().z, 40.0f * kDt * (1.0f - 0.15f * kDt), 1e-5f);
                     }});
    cases.push_back({"WithoutBoostHalfThrottleGivesHalfThePower", {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 1, false,
                     halfThrottleInOneCall, [](const FlyingPlane& f) {
                         EXPECT_FLOAT_EQ(f.plane.controller->Throttle(), 0.5f);
                         EXPECT_FLOAT_EQ(f.plane.controller->EnginePower(), 20.0f);
                         EXPECT_NEAR(f.plane.body->velocity().z, 20.0f * kDt * (1.0f - 0.15f * kDt), 1e-5f);
                     }});

    // Level flight along the nose with no inputs: no torque, no alignment,
    // no engine; the only vertical velocity after the step is the lift's.
    cases.push_back({"LiftBelowTheZeroLiftSpeed", {0, 0, 0}, {0, 0, 150}, 0, 0, 0, 0, false, nullptr,
                     [](const FlyingPlane& f) {
                         // 150 squared times 0.002 is 45. The factor 0.5 is for being half way to
                         // the zero-lift speed of 300, and the last 1 is for flying exactly along
                         // the nose; the lift is 22.5.
                         const float lift = 150.0f * 150.0f * 0.002f * 0.5f * 1.0f;
                         // The drag in this step is 0.3: the plane's 0.15 plus 150 * 0.001 for
                         // speed. That gives 0.45 * 0.994, about 0.447.
                         EXPECT_NEAR(f.plane.body->velocity().y, lift * kDt * (1.0f - 0.3f * kDt), 1e-4f);
                         EXPECT_LT(eng::magnitude(f.plane.body->angularVelocity()), 1e-6f);
                     }});
    cases.push_back({"NoLiftAtTheZeroLiftSpeed", {0, 0, 0}, {0, 0, 300}, 0, 0, 0, 0, false, nullptr,
                     [](const FlyingPlane& f) { EXPECT_NEAR(f.plane.body->velocity().y, 0.0f, 1e-5f); }});
    // A zero-lift speed of 0 leaves no range to measure the speed against; the expected result is
    // no lift, not a division by zero.
    cases.push_back({"NoLiftEverWithAZeroLiftSpeedOfZero", {0, 0, 0}, {0, 0, 150}, 0, 0, 0, 0, false,
                     [](FlyingPlane& f) { f.plane.controller->m_ZeroLiftSpeed = 0.0f; },
                     [](const FlyingPlane& f) { EXPECT_NEAR(f.plane.body->velocity().y, 0.0f, 1e-5f); }});

    cases.push_back({"AirBrakesTripleTheSpeedDependentDrag", {0, 0, 0}, {0, 0, 100}, 0, 0, 0, 0, true, nullptr,
                     [](const FlyingPlane& f) {
                         // The plane's own drag is set to 0 in this case, which leaves 100 * 0.001
                         // = 0.1 from speed, and the brakes multiply the sum by 3.
                         EXPECT_NEAR(f.driver->dragAfterMove, (0.0f + 0.1f) * 3.0f, 1e-6f);
                         // Angular drag is the plane's own value times the forward speed, which is
                         // why it is zero for a plane at rest.
                         EXPECT_NEAR(f.driver->angularDragAfterMove, PlaneSetup{}.angularDrag * 100.0f, 1e-4f);
                     },
                     0.0f});
    cases.push_back({"WithoutAirBrakesTheDragGrowsWithSpeedOnly", {0, 0, 0}, {0, 0, 100}, 0, 0, 0, 0, false, nullptr,
                     [](const FlyingPlane& f) { EXPECT_NEAR(f.driver->dragAfterMove, 0.1f, 1e-6f); }, 0.0f});

    cases.push_back({"FlyingBackwardsHasNoForwardSpeed", {0, 0, 0}, {0, 0, -50}, 1, 1, 1, 0, false, nullptr,
                     [](const FlyingPlane& f) {
                         EXPECT_EQ(f.plane.controller->ForwardSpeed(), 0.0f);
                         EXPECT_EQ(f.driver->angularDragAfterMove, 0.0f);
                         // The extra drag follows the length of the velocity, not the forward
                         // speed: 50 flown backwards still adds 0.05, while the angular drag drops
                         // to zero.
                         EXPECT_NEAR(f.driver->dragAfterMove, 0.15f + 50.0f * 0.001f, 1e-6f);
                         // Aligned with the nose axis, so the blend keeps it; no forward speed, no torque.
                         EXPECT_NEAR(f.driver->velocityAfterMove.z, -50.0f, 1e-4f);
                         EXPECT_LT(eng::magnitude(f.plane.body->angularVelocity()), 1e-6f);
                     }});

    // A sideslip: velocity (10, 0, 100) with the nose along +z.
    cases.push_back({"AlignmentPullsVelocityTowardTheNoseAndTheNoseTowardTheVelocity", {0, 0, 0}, {10, 0, 100}, 0, 0,
                     0, 0, false, nullptr, [](const FlyingPlane& f) {
                         // The square of the cosine between nose and velocity, about 0.990: the
                         // more the plane slips sideways, the weaker the alignment.
                         const float aero = (100.0f * 100.0f) / (10.0f * 10.0f + 100.0f * 100.0f);
                         // The share of the gap closed in this call, about 0.0396, so the sideways
                         // 10 shrinks to about 9.604.
                         const float t = 100.0f * aero * 0.02f * kDt;
                         const eng::Vec3 v = f.driver->velocityAfterMove;
                         EXPECT_NEAR(v.x, 10.0f - 10.0f * t, 1e-4f);
                         // The blend aims at the nose direction times the forward speed, (0, 0,
                         // 100), so the part along the nose stays as it is.
                         EXPECT_NEAR(v.z, 100.0f, 1e-4f);
                         EXPECT_NEAR(f.plane.controller->ForwardSpeed(), 100.0f, 1e-4f);
                         // The nose turned right, toward the new velocity, by 0.02 * dt of the gap.
                         const float gapDegrees = std::atan2(v.x, v.z) * kRad2DegF;
                         const float yaw = eng::toEuler(f.driver->rotationAfterMove).y;
                         // The gap is about 5.49 degrees, and 0.02 * 0.02 of it is only about
                         // 0.0022 degrees. The tolerance is therefore one percent of the result,
                         // not a fixed amount that might hide a missing turn.
                         EXPECT_NEAR(yaw, gapDegrees * 0.02f * kDt, gapDegrees * 0.02f * kDt * 0.01f);
                     }});

    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the name in messages; without it,
// a failing case would appear as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// Adds the table's parameter to the fixture the other Move tests use, so both kinds run on the
// same set-up.
struct MoveTableTest : FlightFixture, ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTableTest, OneCall) {
    const MoveCase& c = GetParam();
    FlyingPlane f = buildFlyingPlane(*scene, c.euler, c.velocity, c.drag);
    f.driver->roll = c.roll;
    f.driver->pitch = c.pitch;
    f.driver->yaw = c.yaw;
    f.driver->throttle = c.throttle;
    f.driver->airBrakes = c.airBrakes;
    // Before the step, because tuning changed afterwards would miss the one call that is checked.
    if (c.prepare) c.prepare(f);
    step();
    // The ...AfterMove copies mean something only if Move ran, and the expected values hold for
    // exactly one call.
    ASSERT_EQ(f.driver->calls, 1);
    c.check(f);
}

// The case's name becomes part of the test's name, so names have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Move, MoveTableTest, ::testing::ValuesIn(moveCases()),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// ---- sequences and special scenes ----

using MoveTest = FlightFixture;

TEST_F(MoveTest, FirstFrameCapturesTheDragsAndGivesTheChildrensActiveWheelsTheirMotorTorque) {
    TestPlane plane = buildTestPlane(*scene, {0.0f, 100.0f, 0.0f});  // three wheels below the child "Wheels"
    // A wheel on the plane's own object, to show that the search covers the children and leaves
    // out the root.
    auto& onRoot = plane.object->addComponent<eng::WheelCollider>();
    eng::SceneObject& parked = plane.object->createChild("Spare");
    auto& inactive = parked.addComponent<eng::WheelCollider>();
    // Switched off before the first frame, since that is when the controller looks for wheels.
    parked.setActive(false);
    plane.body->setDrag(0.07f);
    plane.body->setAngularDrag(0.03f);
    for (eng::WheelCollider* w : plane.wheels) EXPECT_EQ(w->motorTorque(), 0.0f);

    auto& driver = plane.object->addComponent<MoveDriver>();
    // Keeps Move out of the first frame, so what is seen after it comes from the controller's
    // start-up alone.
    driver.active = false;
    step();
    for (eng::WheelCollider* w : plane.wheels) EXPECT_EQ(w->motorTorque(), 0.18f);
    EXPECT_EQ(onRoot.motorTorque(), 0.0f) << "only wheels on the children or below";
    EXPECT_EQ(inactive.motorTorque(), 0.0f) << "only active ones";

    // Drags set after the first frame are not what Move starts from.
    plane.body->setDrag(5.0f);
    plane.body->setAngularDrag(5.0f);
    plane.body->setVelocity({0.0f, 0.0f, 50.0f});
    driver.active = true;
    step();
    // 0.07 + 0.05 = 0.12. Starting from the drag set later would give 5.05.
    EXPECT_NEAR(driver.dragAfterMove, 0.07f + 50.0f * 0.001f, 1e-6f);
    // Uses the controller's own forward speed and not 50, because gravity and wheels are on in
    // this test.
    EXPECT_NEAR(driver.angularDragAfterMove, 0.03f * plane.controller->ForwardSpeed(), 1e-5f);
}

TEST_F(MoveTest, ImmobilisedThrottleFallsAtAFixedRateWhateverTheInput) {
    FlyingPlane f = buildFlyingPlane(*scene, {0, 0, 0}, {0, 0, 0});
    AeroplaneController& c = *f.plane.controller;
    f.driver->throttle = 1.0f;
    steps(100);  // 100 calls at 0.006 per call
    ASSERT_NEAR(c.Throttle(), 0.6f, 1e-5f);

    c.Immobilize();
    steps(100);
    // The driver still asks for full throttle, but the immobilised controller replaces that with
    // -0.5.
    EXPECT_EQ(c.ThrottleInput(), -0.5f);
    // 100 calls at 0.003 each take off 0.3, half of what was there.
    EXPECT_NEAR(c.Throttle(), 0.6f - 100 * 0.5f * kDt * 0.3f, 1e-5f) << "0.15 per second";
    // The remaining 0.3 is gone after 100 calls; the other 50 show that the throttle does not go
    // negative.
    steps(150);
    EXPECT_EQ(c.Throttle(), 0.0f) << "stops at zero";
    EXPECT_EQ(c.EnginePower(), 0.0f);

    // After the reset the driver's full throttle counts again, and the climb starts from zero: 10
    // * 0.006 = 0.06.
    c.Reset();
    steps(10);
    EXPECT_EQ(c.ThrottleInput(), 1.0f);
    EXPECT_NEAR(c.Throttle(), 10 * kDt * 0.3f, 1e-6f);
}

TEST_F(MoveTest, AZeroLiftSpeedChangedBetweenCallsTakesEffectOnTheNextCall) {
    FlyingPlane f = buildFlyingPlane(*scene, {0, 0, 0}, {0, 0, 150});
    step();  // lift at the default zero-lift speed of 300
    ASSERT_GT(f.plane.body->velocity().y, 0.0f);

    // Level flight at 150 again, now with a zero-lift speed of 1200.
    f.plane.body->setRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    f.plane.body->setVelocity({0, 0, 150});
    f.plane.body->setAngularVelocity({0, 0, 0});
    f.plane.controller->m_ZeroLiftSpeed = 1200.0f;
    step();
    ASSERT_EQ(f.driver->calls, 2);
    // The factor is now 0.875 and the lift 39.375. A value kept from the first call would still
    // use 0.5, and the upward speed would come out near 0.447 instead of 0.783.
    const float lift = 150.0f * 150.0f * 0.002f * ((150.0f - 1200.0f) / -1200.0f);
    EXPECT_NEAR(f.plane.body->velocity().y, lift * kDt * (1.0f - 0.3f * kDt), 1e-4f);
}

TEST_F(MoveTest, NoseStraightUpKeepsTheAnglesOfThePreviousCall) {
    FlyingPlane f = buildFlyingPlane(*scene, {-10, 0, kBankDegrees}, {0, 0, 0});
    step();
    const float roll = f.plane.controller->RollAngle();
    const float pitch = f.plane.controller->PitchAngle();
    // Both angles have to be clearly away from zero first, or a controller that reset them to zero
    // would pass as well.
    ASSERT_GT(roll, 0.2f);
    ASSERT_LT(pitch, -0.1f);

    // A rotation with exactly representable components turning +z onto +y.
    f.plane.body->setRotation(eng::Quat(0.5f, -0.5f, -0.5f, -0.5f));
    // Wraps the driver's call, so the nose is checked at the moment Move runs. The hook has to
    // call move() itself, or the second call would not take place.
    f.driver->around = [&] {
        const eng::Vec3 nose = eng::rotate(f.plane.body->rotation(), {0, 0, 1});
        ASSERT_EQ(nose.x, 0.0f);
        ASSERT_EQ(nose.z, 0.0f);
        f.driver->move();
    };
    step();
    ASSERT_EQ(f.driver->calls, 2);
    // Compared exactly: straight up, the nose has no horizontal part to measure an angle against,
    // so the old values are kept and not computed again.
    EXPECT_EQ(f.plane.controller->RollAngle(), roll);
    EXPECT_EQ(f.plane.controller->PitchAngle(), pitch);
    // The auto-level still works from the kept angles.
    EXPECT_NEAR(f.plane.controller->RollInput(), -roll * 0.2f, 1e-7f);
}

struct AltitudeCase {
    const char* name;
    float planeY;
    std::vector<std::pair<float, int>> surfaces;  // top y and layer of thin boxes below the plane
    float expected;
};

TEST_F(MoveTest, AltitudeIsTheFirstSurfaceMoreThanTenUnitsBelowOrElseTheHeight) {
    // The ray starts 10 units below the plane and those 10 are added to its length. From y = 50 it
    // starts at 40, hits 0 after 40 and gives 50; from y = 5 it starts at -5, passes by the
    // surface at 2 and reaches -100 after 95, which gives 105. If nothing is hit, the plane's own
    // y is the answer, even a negative one.
    const AltitudeCase cases[] = {
        {"ground 50 below", 50.0f, {{0.0f, eng::kDefaultLayer}}, 50.0f},
        {"nothing below", 37.5f, {}, 37.5f},
        {"nothing below, under world zero", -12.0f, {}, -12.0f},
        {"a surface 3 below lies above the ray's start", 5.0f, {{2.0f, eng::kDefaultLayer}, {-100.0f, 0}}, 105.0f},
        {"only a surface 3 below", 5.0f, {{2.0f, eng::kDefaultLayer}}, 5.0f},
        {"the ignore-ray-cast layer is skipped", 80.0f, {{40.0f, eng::kIgnoreRaycastLayer}, {0.0f, 0}}, 80.0f},
        {"the nearest of two surfaces", 80.0f, {{40.0f, eng::kDefaultLayer}, {0.0f, 0}}, 40.0f},
    };
    for (const AltitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case keeps earlier surfaces out: the one at -100 would turn
        // the 5 expected in the following case into 105.
        eng::Scene& s = engine.scenes().createActiveScene(c.name);
        std::vector<eng::SceneObject*> made;
        for (auto [top, layer] : c.surfaces) {
            eng::SceneObject& box = s.createObject("Surface");
            box.setLayer(layer);
            // The box is 0.1 thick, so its centre goes half of that below the wanted top.
            box.placement().setPosition({0.0f, top - 0.05f, 0.0f});
            box.addComponent<eng::BoxCollider>(eng::Vec3(1000.0f, 0.1f, 1000.0f));
        }
        // Away from the origin in x and z, so a ray cast from the plane's height alone, without
        // its place, cannot be mistaken for the plane's height.
        FlyingPlane f = buildFlyingPlane(s, {0, 0, 0}, {0, 0, 0}, 0.15f, {3.0f, c.planeY, -4.0f});
        step();
        ASSERT_EQ(f.driver->calls, 1);
        EXPECT_NEAR(f.plane.controller->Altitude(), c.expected, 5e-3f);  // the ray's precision
    }
}

TEST_F(MoveTest, NoseTurnsTowardTheVelocityAsAPlainSlerpWouldTurnIt) {
    // Gaps from a fraction of a degree to beyond a right angle, level and banked:
    // the result must match glm::slerp within float rounding for all of them.
    struct Gap {
        eng::Vec3 euler, velocity;
        float effect;
    };
    // The later rows raise the effect so that one call turns further: 2 * 0.02 is 4 percent of the
    // gap, and 10 * 0.02 is 20 percent.
    const Gap gaps[] = {
        {{0, 0, 0}, {0.5f, 0, 100}, 0.02f},    {{0, 0, 0}, {10, 0, 100}, 0.02f},
        {{-8, 20, 35}, {30, 20, 90}, 0.02f},   {{0, 0, 0}, {100, 0, 20}, 0.02f},
        {{0, 0, 0}, {100, 0, -60}, 0.02f},     {{0, 0, 60}, {10, -5, 100}, 2.0f},
        {{0, 0, 0}, {40, 30, 80}, 10.0f},
    };
    for (const Gap& g : gaps) {
        SCOPED_TRACE(::testing::Message() << "velocity " << g.velocity.x << ", " << g.velocity.y << ", "
                                          << g.velocity.z << ", effect " << g.effect);
        eng::Scene& s = engine.scenes().createActiveScene("Gap");
        FlyingPlane f = buildFlyingPlane(s, g.euler, g.velocity);
        f.plane.controller->m_AerodynamicEffect = g.effect;
        // Read before the step, since the expected turn starts from here and the step changes the
        // rotation.
        const eng::Quat before = f.plane.body->rotation();
        step();
        ASSERT_EQ(f.driver->calls, 1);
        // Move changes the velocity before it turns the nose, so the target is the velocity after
        // the call. The plane's own up axis keeps its bank in the target.
        const eng::Quat target = eng::lookRotation(f.driver->velocityAfterMove, eng::rotate(before, {0, 1, 0}));
        // The share is capped at 1, so a strong effect can reach the target but not swing past it.
        const eng::Quat expected = glm::normalize(glm::slerp(before, target, std::min(g.effect * kDt, 1.0f)));
        const eng::Quat got = f.driver->rotationAfterMove;
        // The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-6f);
        // Near 1 the dot product hardly reacts: a difference of about 0.003 radians would still
        // pass the check above. Comparing the turned axes catches far smaller errors.
        for (eng::Vec3 axis : {eng::Vec3(1, 0, 0), eng::Vec3(0, 1, 0), eng::Vec3(0, 0, 1)})
            EXPECT_LT(eng::magnitude(eng::rotate(got, axis) - eng::rotate(expected, axis)), 2e-6f);
    }
}

TEST_F(MoveTest, OffsetsBendOnlyTheAxesOfTheirOwnInputs) {
    // Level flight at speed with a pitch input, so there is a torque to bend.
    auto spinAfterOneCall = [&](float yawInput, eng::Vec3 forwardOffset, eng::Vec3 upOffset) {
        // A new scene and plane for each run give identical starting states, which the exact
        // comparisons below depend on.
        eng::Scene& s = engine.scenes().createActiveScene("Offsets");
        FlyingPlane f = buildFlyingPlane(s, {0, 0, 0}, {0, 0, 80});
        f.plane.controller->forwardOffset = forwardOffset;
        f.plane.controller->upOffset = upOffset;
        f.driver->pitch = 0.5f;
        f.driver->yaw = yawInput;
        step();
        EXPECT_EQ(f.plane.controller->RollInput(), 0.0f) << "level: the roll auto-level gives zero";
        return f.plane.body->angularVelocity();
    };
    // No component is zero, so a bend would show whichever axis it is applied to.
    const eng::Vec3 bend(0.3f, -0.7f, 0.4f);
    const eng::Vec3 plain = spinAfterOneCall(0.0f, {0, 0, 0}, {0, 0, 0});
    // Without a real spin the equalities below would compare zero with zero and prove nothing.
    ASSERT_GT(eng::magnitude(plain), 1e-3f);
    // The roll input is zero, so the bent roll axis is multiplied by nothing; the same holds for
    // the yaw axis on the next line. The results have to match to the last bit.
    EXPECT_EQ(spinAfterOneCall(0.0f, bend, {0, 0, 0}), plain);
    EXPECT_EQ(spinAfterOneCall(0.0f, {0, 0, 0}, bend), plain);
    // With a yaw input the yaw axis does bend.
    EXPECT_NE(spinAfterOneCall(1.0f, {0, 0, 0}, bend), spinAfterOneCall(1.0f, {0, 0, 0}, {0, 0, 0}));
}

TEST_F(MoveTest, ControlTorquesTurnThePlaneTheWayTheInputsSay) {
    struct Turn {
        const char* name;
        float roll, pitch, yaw;
        eng::Vec3 localSpin;  // expected sign of the angular velocity in the plane's frame
    };
    // Left-handed: +x spin drops the nose, +y turns it right, +z lifts the right wing.
    const Turn turns[] = {
        {"roll right drops the right wing", 1, 0, 0, {0, 0, -1}},
        {"pitch input pushes the nose down", 0, 1, 0, {1, 0, 0}},
        {"yaw right turns the nose right", 0, 0, 1, {0, 1, 0}},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        eng::Scene& s = engine.scenes().createActiveScene(t.name);
        // The plane needs forward speed, since the control torques vanish without it. It starts
        // level, so auto-level adds no turn of its own.
        FlyingPlane f = buildFlyingPlane(s, {0, 0, 0}, {0, 0, 80});
        f.driver->roll = t.roll;
        f.driver->pitch = t.pitch;
        f.driver->yaw = t.yaw;
        step();
        // The body reports its spin in world axes; the signs in the table are for the plane's own
        // axes.
        const eng::Vec3 spin = eng::inverseTransformDirection(f.plane.body->rotation(), f.plane.body->angularVelocity());
        for (int axis = 0; axis < 3; ++axis) {
            // An axis that should stay still may differ from zero only slightly. For the turning
            // axis the product with the expected sign has to be clearly positive: a roll to the
            // right gives a negative z spin, and times -1 it passes.
            if (t.localSpin[axis] == 0.0f)
                EXPECT_NEAR(spin[axis], 0.0f, 1e-4f) << "axis " << axis;
            else
                EXPECT_GT(spin[axis] * t.localSpin[axis], 1e-3f) << "axis " << axis;
        }
    }
}

}  // namespace
}  // namespace flight::test
