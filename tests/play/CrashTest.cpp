// Crash, boundary restart and the direct restart button.
#include <glm/geometric.hpp>

#include "engine/physics/Contact.h"
#include "engine/physics/SphereCollider.h"
#include "flight/ChangeCamera.h"
#include "play/AirPlaneDamage.h"
#include "play/Restart.h"
#include "tests/play/PlayTestSupport.h"

namespace play {
namespace {

// In the plane's local space. The crash test rotates it by the plane's attitude to work out where
// the camera must stand in the world.
const eng::Vec3 kCameraOffset{0.0f, 3.0f, -10.0f};

// Most tests here hand made-up contacts straight to the damage component, which gives exact
// impulses without depending on the physics. Call armParkedPlane() first: contact() and crashed()
// both rely on the plane it records.
class CrashTest : public test::PlayFixture {
protected:
    // A run with the plane parked (kinematic, so it stays exactly where it is
    // put) and carrying the crash handling, its follow camera behind it.
    void armParkedPlane() {
        startRun();
        damage = &plane().addComponent<AirPlaneDamage>();
        damage->DestroyedPlane = wreck;
        damage->DestroyParticle = explosion;
        followCamera = plane().findChild("Follow Camera");
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_NE(followCamera, nullptr);
        followCamera->placement().setLocalPosition(kCameraOffset);
        // A handle rather than a pointer, because it becomes empty once the plane is destroyed.
        // That is how crashed() and the tests notice that the plane is gone.
        planeHandle = &plane();
    }

    // Something far from the course to be touched by a contact made in code.
    eng::SceneObject& obstacle(const char* name, const char* tag) {
        eng::SceneObject& o = scene->createObject(name);
        o.setTag(tag);
        o.placement().setPosition({5000.0f, 0.0f, 5000.0f});
        // The contact refers to colliders and not to objects, so the obstacle needs one to be
        // recognised by its tag.
        o.addComponent<eng::SphereCollider>(1.0f);
        return o;
    }
    // Built from the plane's side: collider is the plane's own and other is what it touched. The
    // plane must still exist, since its handle is dereferenced here.
    eng::Contact contact(eng::SceneObject& other, eng::Vec3 impulse) const {
        eng::Contact c;
        c.collider = planeHandle->getComponent<eng::Collider>();
        c.other = other.getComponent<eng::Collider>();
        c.impulse = impulse;
        return c;
    }

    // Three conditions together: the plane is destroyed, the run is over, and it was not won. A
    // plane that vanished through a scene reload would meet the first alone.
    bool crashed() const { return !planeHandle && !gm->GameStatus && !gm->GameWon(); }
    std::vector<eng::SceneObject*> wrecks() const { return scene->findAllWithTag("Wreck"); }
    std::vector<eng::SceneObject*> explosions() const { return scene->findAllWithTag("Explosion"); }

    // The templates carry nothing but a tag, which is enough to count what was spawned and to read
    // its pose.
    eng::TemplateRef wreck = eng::makeTemplate("Wreck", [](eng::SceneObject& root) { root.setTag("Wreck"); });
    eng::TemplateRef explosion = eng::makeTemplate("Explosion", [](eng::SceneObject& root) { root.setTag("Explosion"); });
    AirPlaneDamage* damage = nullptr;
    eng::SceneObject* followCamera = nullptr;
    eng::Handle<eng::SceneObject> planeHandle;
};

struct HitCase {
    const char* name;
    eng::Vec3 impulse;
    bool lasting;  // reported while the contact continues rather than at its start
    bool crashes;
};

class CrashThresholdTest : public CrashTest, public ::testing::WithParamInterface<HitCase> {};

// The limit is exclusive and applies to the length of the impulse vector, both at the first touch
// and while touching continues.
TEST_P(CrashThresholdTest, OnlyAnImpulseLongerThanFiveCrashes) {
    armParkedPlane();
    eng::SceneObject& rock = obstacle("Rock", "Untagged");
    const HitCase& c = GetParam();
    if (c.lasting)
        damage->onContactStay(contact(rock, c.impulse));
    else
        damage->onContactBegin(contact(rock, c.impulse));
    // The plane is destroyed in the course of a step and not inside the contact call, so the
    // result can be read only after one.
    step();
    EXPECT_EQ(crashed(), c.crashes);
    EXPECT_EQ(wrecks().size(), c.crashes ? 1u : 0u);
    EXPECT_EQ(shown(*hud->BoundaryWarning), false);
}

INSTANTIATE_TEST_SUITE_P(Impulses, CrashThresholdTest,
                         ::testing::Values(HitCase{"ExactlyFiveAtTheStart", {0.0f, 5.0f, 0.0f}, false, false},
                                           HitCase{"ExactlyFiveWhileTouching", {0.0f, 5.0f, 0.0f}, true, false},
                                           HitCase{"FiveAsAVectorLength", {3.0f, 4.0f, 0.0f}, false, false},
                                           HitCase{"JustAboveFiveAtTheStart", {0.0f, 5.001f, 0.0f}, false, true},
                                           HitCase{"JustAboveFiveWhileTouching", {0.0f, 0.0f, -5.001f}, true, true},
                                           HitCase{"AboveFiveOnlyAsAVector", {3.0f, 4.0f, 0.1f}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The impulse is 200 times the limit, so the AIPlane tag alone must be what spares the plane. Six
// seconds outlast the 5 s after which a crash would have brought up the failed panel.
TEST_F(CrashTest, RammingAnAiPlaneNeverDamagesThePlane) {
    armParkedPlane();
    eng::SceneObject& rival = obstacle("Rival", "AIPlane");
    damage->onContactBegin(contact(rival, {0.0f, 0.0f, 1000.0f}));
    damage->onContactStay(contact(rival, {0.0f, 0.0f, 1000.0f}));
    runFor(6.0);
    EXPECT_TRUE(planeHandle);
    EXPECT_TRUE(gm->GameStatus);
    // Still true means that the crash stays armed: touching a rival does not use it up, unlike
    // touching the boundary.
    EXPECT_TRUE(damage->callOnce);
    EXPECT_TRUE(wrecks().empty());
    EXPECT_FALSE(shown(*hud->FailedPanel));
}

TEST_F(CrashTest, ACrashLeavesTheCameraStandingAndTheWreckAtTheLastPose) {
    armParkedPlane();
    const eng::Vec3 where{12.0f, 7.0f, -30.0f};
    const eng::Quat attitude = eng::fromEuler({20.0f, 135.0f, -40.0f});
    plane().placement().setPositionAndRotation(where, attitude);
    // Taken before the crash, as the camera's world position can no longer be derived from the
    // plane once that is destroyed.
    const eng::Vec3 cameraAt = followCamera->placement().position();
    // Confirms that the camera really follows the turned plane as its child; otherwise standing
    // still afterwards would prove nothing.
    ASSERT_TRUE(test::near(cameraAt, where + attitude * kCameraOffset));

    eng::SceneObject& rock = obstacle("Rock", "Untagged");
    damage->onContactBegin(contact(rock, {0.0f, 40.0f, 0.0f}));
    damage->onContactStay(contact(rock, {0.0f, 40.0f, 0.0f}));  // hit again before the plane is gone
    step();

    ASSERT_TRUE(crashed());
    ASSERT_EQ(wrecks().size(), 1u) << "one crash per plane, however often it is hit in the step";
    ASSERT_EQ(explosions().size(), 1u);
    for (eng::SceneObject* spawned : {wrecks().front(), explosions().front()}) {
        EXPECT_TRUE(test::near(spawned->placement().position(), where));
        // A quaternion and its negative describe the same rotation, hence the absolute value. A
        // result above 0.99999 means the two attitudes differ by roughly half a degree at most.
        EXPECT_GT(std::abs(glm::dot(spawned->placement().rotation(), attitude)), 0.99999f);
    }
    // As a child the camera would have been destroyed along with the plane, so it has to be
    // detached and keep its world pose. Looking it up by name shows that it is still part of the
    // scene.
    eng::SceneObject* camera = scene->find("Follow Camera");
    ASSERT_NE(camera, nullptr) << "the follow camera stays in the scene";
    EXPECT_EQ(camera->parent(), nullptr);
    EXPECT_TRUE(test::near(camera->placement().position(), cameraAt));
    EXPECT_GT(std::abs(glm::dot(camera->placement().rotation(), attitude)), 0.99999f);

    // Together with the step above this stays just short of 5 s, and the next 0.2 s goes past it.
    runFor(4.9);
    EXPECT_FALSE(shown(*hud->FailedPanel));
    runFor(0.2);
    EXPECT_TRUE(shown(*hud->FailedPanel)) << "the run ends as lost, 5 s after the crash";
    EXPECT_TRUE(test::near(camera->placement().position(), cameraAt));
}

// The command is tried at three stages: with the plane intact, between the fatal contact and the
// step that removes the plane, and after the plane is gone. The last two must leave the follow
// camera active.
TEST_F(CrashTest, TheCameraModeCommandCyclesUntilTheCrashThenDoesNothing) {
    armParkedPlane();
    eng::SceneObject& cockpit = plane().createChild("Cockpit Camera");
    // Starts switched off so that exactly one of the two cameras is active, which makes each
    // change of mode visible.
    cockpit.setActive(false);
    plane().addComponent<flight::ChangeCamera>().Cameras = {followCamera, &cockpit};
    hud->CameraModeChange();
    EXPECT_FALSE(followCamera->activeSelf());
    EXPECT_TRUE(cockpit.activeSelf());
    hud->CameraModeChange();
    EXPECT_TRUE(followCamera->activeSelf());

    damage->onContactBegin(contact(obstacle("Rock", "Untagged"), {0.0f, 40.0f, 0.0f}));
    hud->CameraModeChange();  // the plane is on its way out in this step
    step();
    ASSERT_TRUE(crashed());
    hud->CameraModeChange();
    EXPECT_TRUE(followCamera->activeSelf()) << "the standing follow camera is left alone";
    EXPECT_EQ(scene->find("Cockpit Camera"), nullptr);
}

// The one crash here that comes from the physics itself, which checks that a real collision
// reaches the damage component with a large enough impulse.
TEST_F(CrashTest, DivingIntoTheGroundCrashesThePlane) {
    startRun();
    boardNow();  // a flying plane: no longer kinematic
    plane().addComponent<AirPlaneDamage>().DestroyedPlane = wreck;
    planeHandle = &plane();
    plane().placement().setPosition({0.0f, 6.0f, 20.0f});
    plane().getComponent<eng::RigidBody>()->setVelocity({0.0f, -40.0f, 0.0f});
    // At 40 units per second the 6 units of height take about 0.15 s. The loop ends as soon as the
    // plane is gone, and the limit of 50 steps keeps a missed crash from running forever.
    for (int i = 0; i < 50 && planeHandle; ++i) step();
    ASSERT_TRUE(crashed());
    ASSERT_EQ(wrecks().size(), 1u);
    // Half the starting height, which tells a wreck on the ground from one left where the dive
    // began.
    EXPECT_LT(wrecks().front()->placement().position().y, 3.0f) << "wrecked where it hit the ground";
}

// The first boundary touch disarms the crash and starts a 3 s countdown to a reload. Further hits
// must neither crash the plane nor cause a second reload.
TEST_F(CrashTest, TheBoundaryWarnsThenReloadsAndDisarmsTheCrash) {
    int builds = 0;
    // Counting how often the scene is built is the way a reload is detected, since the reloaded
    // scene has the same build index.
    engine.scenes().setBuildList({{"Scene 1", [&builds](eng::Scene&) { ++builds; }}});
    engine.scenes().loadScene(0);
    step();
    // The fixture has to point at the newly loaded scene before the run is set up in it; the
    // helpers create their objects through this pointer.
    scene = engine.scenes().activeScene();
    ASSERT_EQ(builds, 1);
    armParkedPlane();

    eng::SceneObject& edge = obstacle("Edge", "Boundary");
    eng::SceneObject& rock = obstacle("Rock", "Untagged");
    damage->onContactBegin(contact(edge, {0.0f, 0.0f, 50.0f}));  // a hard first touch
    step();
    EXPECT_TRUE(shown(*hud->BoundaryWarning));
    EXPECT_FALSE(damage->callOnce);
    EXPECT_TRUE(planeHandle) << "the first boundary touch does not crash, however hard";

    // A second boundary touch followed by impulses 16 times the limit, all during the countdown.
    damage->onContactBegin(contact(edge, {0.0f, 0.0f, 50.0f}));
    damage->onContactBegin(contact(rock, {0.0f, 80.0f, 0.0f}));
    damage->onContactStay(contact(rock, {0.0f, 80.0f, 0.0f}));
    runFor(2.9);
    EXPECT_TRUE(planeHandle) << "nothing crashes the plane after the boundary";
    EXPECT_TRUE(gm->GameStatus) << "the run is not ended through the controller";
    EXPECT_TRUE(shown(*hud->BoundaryWarning));
    EXPECT_FALSE(shown(*hud->FailedPanel));
    EXPECT_EQ(builds, 1);

    runFor(0.2);
    EXPECT_EQ(builds, 2) << "reloaded 3 s after the first touch";
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    EXPECT_FALSE(planeHandle);
    // Longer than another 3 s countdown, so a restart caused by the second boundary touch would
    // have shown up as a third build.
    runFor(4.0);
    EXPECT_EQ(builds, 2) << "one restart only";
}

TEST_F(CrashTest, TheRestartButtonReloadsTheSceneDirectlyEvenWhilePaused) {
    int builds = 0;
    // Refers to the button of the scene built last: the build function sets it again on each load.
    eng::Handle<eng::ui::Button> button;
    engine.scenes().setBuildList({{"Scene 1", [&](eng::Scene& s) {
                                       ++builds;
                                       eng::ui::Canvas& canvas = eng::ui::makeCanvas(s, "Pause");
                                       button = &eng::ui::makeButton(canvas.object(), "Restart", "Restart", {}, {0.5f, 0.5f},
                                                                     {0.0f, 0.0f}, {300.0f, 120.0f});
                                       button->object().addComponent<Restart>();
                                   }}});
    engine.scenes().loadScene(0);
    steps(2);  // active, then laid out
    ASSERT_EQ(builds, 1);
    // Both flags are static and survive the reload, so their values afterwards show whether the
    // restart touched them.
    HUDHandle::TryAgain = true;
    meta::GameCurrency::TryPlane = true;
    // With scaled time standing still, the click and the reload both have to work without it.
    engine.time().setTimeScale(0.0f);

    click(*button);
    steps(3);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    EXPECT_TRUE(HUDHandle::TryAgain) << "the run's flags stay as they were";
    EXPECT_TRUE(meta::GameCurrency::TryPlane);
    // Static state, put back so that no later test starts with a plane on trial.
    meta::GameCurrency::TryPlane = false;

    ASSERT_TRUE(button) << "the new scene has its own button";
    click(*button);
    steps(3);
    EXPECT_EQ(builds, 3) << "the new scene's button works too";
}

}  // namespace
}  // namespace play
