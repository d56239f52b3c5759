// The flight instruments and effects: the HUD's readouts, strips and compass
// for known plane states, the exhaust rules and the wind effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/PlaneExhaustControl.h"
#include "flight/PlaneInfoHud.h"
#include "flight/warp.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight::test {
namespace {

// A bare plane: a rigid body that drifts with no gravity and no drag.
eng::SceneObject& makeDriftingPlane(eng::Scene& scene, eng::Vec3 position, eng::Quat rotation, eng::Vec3 velocity) {
    eng::SceneObject& plane = scene.createObject("Plane");
    plane.placement().setPositionAndRotation(position, rotation);
    // Gravity and both drags are off so that the state a test sets is still there after the step
    // that the HUD or exhaust reads it in. The exhaust case at a speed of exactly 10 depends on
    // this, since any drag would move it off the boundary.
    auto& body = plane.addComponent<eng::RigidBody>();
    body.setUseGravity(false);
    body.setDrag(0.0f);
    body.setAngularDrag(0.0f);
    plane.addComponent<eng::BoxCollider>(eng::Vec3(1.0f));
    body.setVelocity(velocity);
    return plane;
}

// The pointers are null until buildHud runs, so every test calls it first. The widgets belong to
// the scene; the fixture only points at them.
struct HudTest : FlightFixture {
    PlaneInfoHud* hud = nullptr;
    eng::ui::Text* altitude = nullptr;
    eng::ui::Text* roll = nullptr;
    eng::ui::Text* speed = nullptr;
    eng::ui::RawImage* altitudeLines = nullptr;
    eng::ui::RawImage* rollLines = nullptr;
    eng::SceneObject* compass = nullptr;

    // Builds the widgets under an inactive root, wires them into the HUD, then activates the root.
    // The order matters because activation is what makes the HUD publish itself and copy the
    // strips' rectangles. With the root active from the start, that would happen while the fields
    // were still null.
    void buildHud() {
        eng::SceneObject& root = scene->createObject("Hud");
        root.setActive(false);  // fields first, then created
        altitude = &root.createChild("Altitude").addComponent<eng::ui::Text>();
        roll = &root.createChild("Roll").addComponent<eng::ui::Text>();
        speed = &root.createChild("Speed").addComponent<eng::ui::Text>();
        altitudeLines = &root.createChild("AltitudeLines").addComponent<eng::ui::RawImage>();
        // The values are x, y, width, height. The two strips get different, uneven numbers so a
        // test can tell a kept field from one that was overwritten or reset to a default.
        altitudeLines->uvRect = {0.25f, 0.5f, 1.0f, 0.3f};
        rollLines = &root.createChild("RollLines").addComponent<eng::ui::RawImage>();
        rollLines->uvRect = {0.0f, 0.1f, 0.5f, 0.2f};
        compass = &root.createChild("Compass");
        hud = &root.addComponent<PlaneInfoHud>();
        hud->Altitude = altitude;
        hud->Roll = roll;
        hud->Speed = speed;
        hud->AltitudeLines = altitudeLines;
        hud->RollLines = rollLines;
        hud->Compass = compass;
        root.setActive(true);
    }
};

TEST_F(HudTest, PublishesItselfAndStaysIdleUntilItHasAPlane) {
    buildHud();
    // No step has run yet, so publishing and the copying of both rectangles must already have
    // happened inside buildHud, at activation.
    EXPECT_EQ(PlaneInfoHud::instance.get(), hud);
    EXPECT_EQ(hud->rectAltitude.x, 0.25f);
    EXPECT_EQ(hud->rectAltitude.h, 0.3f);
    EXPECT_EQ(hud->rectRoll.w, 0.5f);
    steps(3);
    EXPECT_EQ(altitude->text, "");
    // Still the starting y from buildHud: without a plane the HUD leaves the strip alone instead
    // of writing a height of zero to it.
    EXPECT_EQ(altitudeLines->uvRect.y, 0.5f);

    eng::SceneObject& plane = makeDriftingPlane(*scene, {0, 42, 0}, eng::Quat(1, 0, 0, 0), {0, 0, 0});
    PlaneInfoHud::instance->SetPlane(&plane);
    EXPECT_EQ(hud->PlayerRB.get(), plane.getComponent<eng::RigidBody>());
    step();
    EXPECT_EQ(altitude->text, "42");

    // The plane destroyed (a crash): the HUD keeps its last readings.
    plane.destroy();
    // The HUD runs this frame with its plane destroyed. Its reference must read as absent
    // afterwards, and the two further steps show that it neither fails nor rewrites the text.
    step();
    EXPECT_FALSE(hud->Player);
    steps(2);
    EXPECT_EQ(altitude->text, "42");

    hud->object().destroy();
    step();
    EXPECT_EQ(PlaneInfoHud::instance.get(), nullptr) << "a destroyed HUD reads absent";
}

TEST_F(HudTest, ReadoutsAndStripsForKnownPlaneStates) {
    struct Case {
        const char* name;
        float height;
        float bankEuler;  // degrees, euler z as the engine reports it (0..360)
        eng::Vec3 velocity;
        const char* altitudeText;
        float altitudeStrip;
        float shownBank;
        const char* rollText;
        const char* speedText;
    };
    // Both strips scroll by the value divided by 50: height 123.9 gives 2.478. A bank above 180
    // has 360 taken off, so 350 becomes -10 and 180.5 becomes -179.5, while exactly 180 is kept.
    // The texts drop the fraction toward zero, hence 123 and -179. Speed is shown at 4.8 times
    // units per second, over the whole vector: (60, 0, 80) has length 100 and reads 480.
    const Case cases[] = {
        {"height 123.9", 123.9f, 0.0f, {0, 0, 0}, "123", 2.478f, 0.0f, "0", "Km/h : 0"},
        {"below world zero, truncated toward zero", -0.5f, 0.0f, {0, 0, 0}, "0", -0.01f, 0.0f, "0", "Km/h : 0"},
        {"bank 350 reads -10", 10.0f, 350.0f, {0, 0, 0}, "10", 0.2f, -10.0f, "-10", "Km/h : 0"},
        {"bank 180 stays 180", 10.0f, 180.0f, {0, 0, 0}, "10", 0.2f, 180.0f, "180", "Km/h : 0"},
        {"bank 180.5 wraps", 10.0f, 180.5f, {0, 0, 0}, "10", 0.2f, -179.5f, "-179", "Km/h : 0"},
        {"speed 10", 10.0f, 0.0f, {10, 0, 0}, "10", 0.2f, 0.0f, "0", "Km/h : 48"},
        {"speed 100 at a slant", 10.0f, 0.0f, {60, 0, 80}, "10", 0.2f, 0.0f, "0", "Km/h : 480"},
    };
    buildHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneObject& plane =
            makeDriftingPlane(*scene, {0, c.height, 0}, eng::fromEuler({0, 0, c.bankEuler}), c.velocity);
        // The same HUD is handed a new plane for each case, so this also covers switching planes
        // without rebuilding it.
        hud->SetPlane(&plane);
        step();
        EXPECT_NEAR(hud->PlayerYPosition, c.height, 1e-4f);
        EXPECT_EQ(altitude->text, c.altitudeText);
        EXPECT_NEAR(altitudeLines->uvRect.y, c.altitudeStrip, 1e-5f);
        EXPECT_NEAR(hud->PlayerZRotation, c.shownBank, 1e-3f);
        // The strip uses the signed bank, not the raw euler angle: 350 degrees scrolls it to -0.2,
        // not to 7.
        EXPECT_NEAR(rollLines->uvRect.y, c.shownBank / 50.0f, 1e-5f);
        EXPECT_EQ(roll->text, c.rollText);
        EXPECT_EQ(speed->text, c.speedText);
        // Only the strips' y moves.
        EXPECT_EQ(altitudeLines->uvRect.x, 0.25f);
        EXPECT_EQ(altitudeLines->uvRect.h, 0.3f);
        EXPECT_EQ(rollLines->uvRect.w, 0.5f);
        // Several cases place their plane at height 10 on the same spot, so the old one has to go
        // first, or the two boxes would overlap and push each other.
        plane.destroy();
        step();
    }
}

// The plane stands still at a heading of 30 degrees, so the compass alone moves. The allowed turn
// is 100 degrees times the frame time: 10 degrees for a 0.1 s step, 5 for a 0.05 s step.
TEST_F(HudTest, CompassTurnsTowardTheHeadingAtMostOneHundredDegreesPerSecond) {
    buildHud();
    eng::SceneObject& plane = makeDriftingPlane(*scene, {0, 50, 0}, eng::fromEuler({0, 30, 0}), {0, 0, 0});
    hud->SetPlane(&plane);
    const eng::Vec3 zAxis(0, 0, 1);
    // This angle has no sign or axis, so it only measures how far the compass has turned. The
    // quatEquals checks against angleAxis pin the direction and the axis.
    auto compassDegrees = [&] { return eng::angleBetween(compass->placement().localRotation(), eng::Quat(1, 0, 0, 0)); };

    step(0.1);
    EXPECT_NEAR(compassDegrees(), 10.0f, 1e-3f);
    EXPECT_TRUE(eng::quatEquals(compass->placement().localRotation(), eng::angleAxis(10.0f, zAxis)))
        << "about the compass's own z axis";
    step(0.1);
    EXPECT_NEAR(compassDegrees(), 20.0f, 1e-3f);
    step(0.05);
    EXPECT_NEAR(compassDegrees(), 25.0f, 1e-3f);
    // The compass is at 25 here, with 5 degrees left and 10 allowed, so the step must be cut short
    // at 30. The step after it checks that the compass then rests there.
    step(0.1);
    EXPECT_TRUE(eng::quatEquals(compass->placement().localRotation(), eng::angleAxis(30.0f, zAxis)))
        << "lands on the heading instead of overshooting";
    step(0.1);
    EXPECT_TRUE(eng::quatEquals(compass->placement().localRotation(), eng::angleAxis(30.0f, zAxis)));
}

struct ExhaustTest : FlightFixture {
    eng::ParticleSystem* exhaust = nullptr;

    void buildPlane(eng::Vec3 velocity) {
        eng::SceneObject& plane = makeDriftingPlane(*scene, {0, 50, 0}, eng::Quat(1, 0, 0, 0), velocity);
        exhaust = &plane.createChild("Exhaust").addComponent<eng::ParticleSystem>();
        // The particle field is set before the first step, so the control never runs a frame
        // without it.
        plane.addComponent<PlaneExhaustControl>().ExhuastParticle = exhaust;
    }
};

TEST_F(ExhaustTest, TheFirstRuleThatAppliesActsEveryFrame) {
    struct Case {
        const char* name;
        float throttleAxis;
        float speed;
        bool playingBefore;
        bool playingAfter;
        int plays, stops;  // log lines written
    };
    // The rows pin three rules, tried in order, with at most one acting per frame. First, an axis
    // at or below 0.5 stops a playing exhaust without a log line. Second, a speed above 10 starts
    // a stopped one and logs Play. Third, a speed of 10 or less stops a playing one and logs Stop.
    // With the axis at 0 and speed 50, a playing exhaust ends the frame stopped: the second rule
    // does not restart it until a later frame.
    const Case cases[] = {
        {"throttle up and fast: starts", 1.0f, 11.0f, false, true, 1, 0},
        {"throttle up and slow: stops", 1.0f, 9.0f, true, false, 0, 1},
        {"throttle up, exactly 10: stops", 1.0f, 10.0f, true, false, 0, 1},
        {"throttle up, slow, stopped: nothing", 1.0f, 9.0f, false, false, 0, 0},
        {"throttle down, playing: stops silently", 0.0f, 50.0f, true, false, 0, 0},
        {"throttle exactly 0.5, playing: stops silently", 0.5f, 50.0f, true, false, 0, 0},
        {"throttle down, stopped, fast: the second rule starts it", 0.0f, 50.0f, false, true, 1, 0},
        {"throttle up and fast, playing: keeps playing", 1.0f, 50.0f, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // buildPlane creates its objects in the fixture's scene pointer, so the pointer has to
        // move to the new scene before the call.
        scene = &engine.scenes().createActiveScene(c.name);
        buildPlane({c.speed, 0, 0});
        // The axis belongs to the input system, not the scene, so its value carries over from the
        // previous case and every case must set its own.
        setAxis(input(), "Vertical", c.throttleAxis);
        if (c.playingBefore) exhaust->play();
        // Capture starts after the setup, so the counts cover only what this one step logs.
        eng::LogCapture log;
        step();
        EXPECT_EQ(exhaust->isPlaying(), c.playingAfter);
        EXPECT_EQ(log.count("Play"), c.plays);
        EXPECT_EQ(log.count("Stop"), c.stops);
    }
}

TEST_F(ExhaustTest, WorksBeforeAnyThrottleAxisExists) {
    buildPlane({20, 0, 0});
    eng::LogCapture log;
    step();
    EXPECT_TRUE(exhaust->isPlaying()) << "an axis nobody registered reads 0: rule 1 does not act while stopped";
    step();
    EXPECT_FALSE(exhaust->isPlaying()) << "and rule 1 stops it again";
    // One capture spans both steps: the start in the first is logged, the stop in the second is
    // not.
    EXPECT_EQ(log.count("Play"), 1);
    EXPECT_EQ(log.count("Stop"), 0);
}

TEST_F(FlightFixture, WindEffectPlaysAndStopsEveryParticleSystem) {
    eng::SceneObject& wind = scene->createObject("Wind");
    wind.setTag(warp::kTag);
    std::vector<eng::ParticleSystem*> systems;
    auto& effect = wind.addComponent<warp>();
    // The effect's list and the local vector hold the same three systems in the same order, so an
    // index means the same one in both.
    for (int i = 0; i < 3; ++i) {
        systems.push_back(&wind.createChild("Lines").addComponent<eng::ParticleSystem>());
        effect.WindParticles.push_back(systems.back());
    }
    EXPECT_FALSE(warp::instance) << "published on the first frame";
    step();
    EXPECT_EQ(warp::instance.get(), &effect);

    // The middle entry stays in WindParticles after its object is gone, so playing and stopping
    // must skip it and still reach the last one. The local pointer at index 1 must not be used
    // from here on.
    systems[1]->object().destroy();
    step();
    warp::instance->PlayWindParticals();
    EXPECT_TRUE(systems[0]->isPlaying());
    EXPECT_TRUE(systems[2]->isPlaying());
    warp::instance->StopWindParticals();
    EXPECT_FALSE(systems[0]->isPlaying());
    EXPECT_FALSE(systems[2]->isPlaying());

    // The systems were stopped just above, so one found playing afterwards would mean the effect
    // had reached it by some way other than this list.
    effect.WindParticles.clear();
    effect.PlayWindParticals();  // an empty array does nothing
    EXPECT_FALSE(systems[0]->isPlaying());
}

}  // namespace
}  // namespace flight::test
