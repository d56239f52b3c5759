// The timeline: a landing sequence of activation, dolly run, camera cut and
// signal tracks, played each time its object is activated.
#include <gtest/gtest.h>

#include "engine/anim/Timeline.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

// Drives a timeline by activating its object and stepping frames of 1/60 s, then reads the effects
// off the cart, cameras, confetti and counters. The fixture builds the landing object inactive
// with its tracks already added, so activation in a test is what starts playback. The cameras
// compete by priority: flight has 10 and landing 5, and the cut raises landing to
// Timeline::kCutPriority while it lasts. The last test builds its own small scene to check signals
// at time zero and the default duration.
class LandingSequence : public EngineFixture, public ::testing::Test {
protected:
    LandingSequence() {
        engine.addSystem<CameraRegistry>();
        SceneObject& main = scene->createObject("Main Camera");
        main.setTag(std::string(Camera::kMainCameraTag));
        main.addComponent<Camera>();
        brain = &main.addComponent<CameraBrain>();
        // Without a blend the brain switches cameras outright, so the tests can check the active
        // camera right after a step.
        brain->defaultBlend.duration = 0.0f;
        flight = &scene->createObject("Flight Camera").addComponent<VirtualCamera>();
        flight->priority = 10;

        sequence = &scene->createObject("Landing");
        // Deactivated before the timeline is added, so nothing plays while the tracks are still
        // being set up.
        sequence->setActive(false);
        auto& track = sequence->createChild("Track").addComponent<DollyTrack>();
        track.setWaypoints({{0, 10, 0}, {0, 5, 50}, {0, 0, 100}});
        SceneObject& cartObject = sequence->createChild("Cart");
        cart = &cartObject.addComponent<DollyCart>();
        cart->track = &track;
        // A child of the cart, so the camera rides along the track with it.
        landingCam = &cartObject.createChild("Landing Camera").addComponent<VirtualCamera>();
        landingCam->priority = 5;
        confetti = &sequence->createChild("Confetti");

        timeline = &sequence->addComponent<Timeline>();
        timeline->addDollyRun(*cart, 0.0f, 4.0f);
        timeline->addCameraCut(*landingCam, 0.0f, 4.5f);
        timeline->addActivation(*confetti, 1.0f, 3.0f);
        timeline->addSignal(4.5f).addListener(Action([this] { ++landed; }));
        timeline->stopped.addListener(Action([this] { ++stoppedCount; }));
        // Half a second longer than the last track, which lets the tests tell the end of the cut
        // at 4.5 s from the end of the timeline.
        timeline->setDuration(5.0f);
    }

    // Borrowed pointers: the scene creates these objects and components, and the fixture does not
    // delete them.
    CameraBrain* brain = nullptr;
    VirtualCamera* flight = nullptr;
    SceneObject* sequence = nullptr;
    DollyCart* cart = nullptr;
    VirtualCamera* landingCam = nullptr;
    SceneObject* confetti = nullptr;
    Timeline* timeline = nullptr;
    int landed = 0;
    int stoppedCount = 0;
};

TEST_F(LandingSequence, PlaysItsTracksFromTheStartWhenActivated) {
    step();
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(brain->activeCamera(), flight);

    sequence->setActive(true);  // the finish activates the landing sequence
    // Playback starts inside setActive, before any frame has been stepped.
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(timeline->duration(), 5.0f);
    EXPECT_FALSE(confetti->activeSelf());  // off until 1 s
    step();
    EXPECT_EQ(brain->activeCamera(), landingCam);  // cut in by priority

    struct Moment {
        int frames;  // frames of 1/60 s since activation
        float cart;
        bool confetti;
    };
    // The cart covers 0 to 1 in 4 s, which is 240 frames, so its position is frames / 240: 66 /
    // 240 = 0.275. Confetti is on from frame 60 to frame 180, and the moments at 175 and 185 sit
    // on either side of its end.
    const Moment moments[] = {{30, 0.125f, false}, {66, 0.275f, true},  {120, 0.5f, true},
                              {175, 0.729f, true}, {185, 0.771f, false}, {230, 0.958f, false}};
    // One frame has already been stepped since activation, and the frame counts in the table
    // include it.
    int at = 1;
    for (const Moment& m : moments) {
        steps(m.frames - at);
        at = m.frames;
        EXPECT_NEAR(cart->position, m.cart, 2e-3f) << m.frames;
        EXPECT_EQ(confetti->activeSelf(), m.confetti) << m.frames;
    }
    steps(20);  // 4.17 s: the cart has arrived
    EXPECT_FLOAT_EQ(cart->position, 1.0f);  // exactly: the end check compares with 1
    EXPECT_NEAR(magnitude(cart->placement().position() - Vec3(0, 0, 100)), 0.0f, 1e-3f);
    EXPECT_EQ(landed, 0);

    steps(21);  // 4.52 s: the cut is over and the signal fired
    EXPECT_EQ(landingCam->priority, 5);
    EXPECT_EQ(brain->activeCamera(), flight);
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(timeline->isPlaying());
    steps(30);  // 5 s: the end
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(stoppedCount, 1);
    EXPECT_EQ(landed, 1);

    // Activated again, it plays again from the start.
    sequence->setActive(false);
    sequence->setActive(true);
    // The rewind and the camera cut both take effect during activation, with no step in between.
    EXPECT_FLOAT_EQ(cart->position, 0.0f);
    EXPECT_EQ(landingCam->priority, Timeline::kCutPriority);
    // 301 frames are 5.02 s, just past the 5 s duration.
    steps(301);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(stoppedCount, 2);
}

TEST_F(LandingSequence, StoppingEarlyPutsTheCameraBackAndReportsTheStop) {
    sequence->setActive(true);
    // One second in, well inside the cut that runs to 4.5 s.
    steps(60);
    EXPECT_EQ(landingCam->priority, Timeline::kCutPriority);
    sequence->setActive(false);  // disabling stops it
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(landingCam->priority, 5);
    EXPECT_EQ(stoppedCount, 1);
    timeline->stop();  // stopping a stopped timeline does nothing
    EXPECT_EQ(stoppedCount, 1);
}

TEST(Timeline, SignalsAtTimeZeroFireOnPlayAndTheDurationDefaultsToTheLastTrack) {
    EngineFixture f;
    SceneObject& o = f.scene->createObject("Director");
    o.setActive(false);
    auto& t = o.addComponent<Timeline>();
    SceneObject& flag = f.scene->createObject("Flag");
    t.addActivation(flag, 0.5f, 1.0f);
    t.addActivation(flag, 2.0f, 2.5f);
    int started = 0;
    t.addSignal(0.0f).addListener(Action([&] { ++started; }));
    // No duration was set, so the latest track end, 2.5 s, is used.
    EXPECT_FLOAT_EQ(t.duration(), 2.5f);
    o.setActive(true);
    // Fired during activation, since no frame has been stepped yet.
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(flag.activeSelf());
    // The checks fall at 0.75, 1.5 and 2.25 s: inside the first activation, in the gap, and inside
    // the second. The last 60 frames reach 3.25 s, past the end.
    f.steps(45);
    EXPECT_TRUE(flag.activeSelf());
    f.steps(45);
    EXPECT_FALSE(flag.activeSelf());
    f.steps(45);
    EXPECT_TRUE(flag.activeSelf());
    f.steps(60);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_FALSE(flag.activeSelf());  // the state at the end is kept
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace eng::test
