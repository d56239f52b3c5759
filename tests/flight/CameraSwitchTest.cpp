// The flight camera cycle and the wreck's blast and camera shake.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/physics/SphereCollider.h"
#include "flight/ChangeCamera.h"
#include "flight/DestroyImpulse.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight {
namespace {

// Counts how often its object is switched on and off.
struct Switches : eng::Component {
    int on = 0, off = 0;
    void onEnable() override { ++on; }
    void onDisable() override { ++off; }
};

class CameraSwitchTest : public test::FlightFixture {
protected:
    // Builds a plane whose camera list matches the starting index of 0: camera 0 is on and the
    // others are off. A count of 0 gives an empty list.
    ChangeCamera& planeWithCameras(int count) {
        eng::SceneObject& p = scene->createObject("Plane");
        auto& change = p.addComponent<ChangeCamera>();
        for (int i = 0; i < count; ++i) {
            eng::SceneObject& cam = p.createChild("Camera" + std::to_string(i));
            cam.setActive(i == 0);
            cam.addComponent<Switches>();
            change.Cameras.emplace_back(&cam);
        }
        // One frame runs before the plane is handed back, so start-up switching is over before a
        // test takes its counts.
        step();
        return change;
    }
    // Returns the indices of all cameras that are on, not just the first, so a test can tell
    // "none" and "two at once" from the correct single one.
    static std::vector<int> activeCameras(const ChangeCamera& change) {
        std::vector<int> active;
        for (std::size_t i = 0; i < change.Cameras.size(); ++i)
            if (change.Cameras[i]->activeSelf()) active.push_back(static_cast<int>(i));
        return active;
    }
};

TEST_F(CameraSwitchTest, ThreeCamerasCycleOneTwoZero) {
    ChangeCamera& change = planeWithCameras(3);
    std::vector<int> shown;
    // Five presses on three cameras go past the wrap from 2 to 0 and into a second lap.
    for (int press = 0; press < 5; ++press) {
        change.Change();
        const std::vector<int> active = activeCameras(change);
        // This has to be an ASSERT: going on with an empty list would call front() on it, which is
        // undefined.
        ASSERT_EQ(active.size(), 1u) << "exactly one camera on after press " << press;
        shown.push_back(active.front());
        EXPECT_EQ(change.index, active.front());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2}));
}

// With one camera the next index wraps back to 0, so the camera to leave and the camera to show
// are the same object. Switching off must come before switching on, or the only camera would end
// up off.
TEST_F(CameraSwitchTest, OneCameraIsSwitchedOffAndOnAgainAndNoneIsNothing) {
    ChangeCamera& one = planeWithCameras(1);
    auto* switches = one.Cameras[0]->getComponent<Switches>();
    // Building the plane may already have enabled the camera, so the later check counts from this
    // value.
    const int on = switches->on;
    one.Change();
    one.Change();
    EXPECT_TRUE(one.Cameras[0]->activeSelf());
    EXPECT_EQ(one.index, 0);
    EXPECT_EQ(switches->off, 2);
    EXPECT_EQ(switches->on, on + 2);

    ChangeCamera& none = planeWithCameras(0);
    none.Change();
    EXPECT_EQ(none.index, 0);
}

class WreckTest : public test::FlightFixture {
protected:
    // The camera sits 3 up and 10 back from where the wreck will appear, about 10.4 units away,
    // and runs one frame before any wreck exists.
    WreckTest() {
        eng::SceneObject& cam = scene->createObject("Follow Camera");
        cam.placement().setPosition(kCamera);
        listener = &cam.addComponent<eng::ImpulseListener>();
        step();
    }
    // A wreck at kWreck with `pieces` rigid bodies set out around it.
    eng::SceneObject& wreck(const std::vector<eng::Vec3>& pieces) {
        // The builder captures pieces by value, so it does not depend on the caller's temporary
        // vector however late it runs.
        wreckTemplate = eng::makeTemplate("Wreck", [this, pieces](eng::SceneObject& root) {
            root.addComponent<eng::ImpulseSource>();
            auto& blast = root.addComponent<DestroyImpulse>();
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                eng::SceneObject& piece = root.createChild("Piece" + std::to_string(i));
                // Offsets are local to the wreck, which is placed unrotated: (-2, 0, 0) ends up at
                // (-2, 5, 0) in the world.
                piece.placement().setLocalPosition(pieces[i]);
                auto& body = piece.addComponent<eng::RigidBody>();
                // Without gravity the blast is what sets a piece moving, so velocities can be
                // compared with zero and with their earlier values.
                body.setUseGravity(false);
                piece.addComponent<eng::SphereCollider>(0.2f);
                blast.rb.emplace_back(&body);
            }
        });
        return scene->instantiate(*wreckTemplate, kWreck, eng::Quat(1, 0, 0, 0));
    }
    // How far the listener is pushed from its resting place, as a length; it is 0 while no impulse
    // is acting.
    float shake() const { return glm::length(listener->displacementAt(kCamera)); }

    static constexpr eng::Vec3 kWreck{0.0f, 5.0f, 0.0f};
    static constexpr eng::Vec3 kCamera{0.0f, 8.0f, -10.0f};
    eng::ImpulseListener* listener = nullptr;
    eng::TemplateRef wreckTemplate;
};

TEST_F(WreckTest, AWreckWithNoPiecesStillShakesTheCamera) {
    EXPECT_EQ(shake(), 0.0f);
    eng::SceneObject& w = wreck({});
    step();
    // The builder fills only rb, so source must have been found by the component itself on the
    // wreck's own object.
    EXPECT_EQ(w.getComponent<DestroyImpulse>()->source.get(), w.getComponent<eng::ImpulseSource>());
    EXPECT_EQ(eng::CameraRegistry::of(engine).activeImpulseCount(engine.time().time()), 1u);
    EXPECT_GT(shake(), 0.5f) << "a force of 50 jolts a nearby camera by about a unit";
    // An impulse fired on every frame would raise the count during these ten steps.
    steps(10);
    EXPECT_EQ(eng::CameraRegistry::of(engine).activeImpulseCount(engine.time().time()), 1u) << "one impulse only";
}

TEST_F(WreckTest, ThePiecesAreBlownApartOnceFromTheWreck) {
    // Two pieces lie 2 units to either side, inside the blast, and the third lies 30 units away,
    // outside it.
    eng::SceneObject& w = wreck({{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f}});
    steps(2);
    const auto bodies = w.getComponent<DestroyImpulse>()->rb;
    const eng::Vec3 left = bodies[0]->velocity(), right = bodies[1]->velocity();
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GT(right.x, 0.0f);
    EXPECT_EQ(bodies[2]->velocity(), eng::Vec3(0.0f)) << "beyond the radius of 10";
    EXPECT_GT(shake(), 0.0f);
    steps(10);
    // A second blast would add to the speed, so a velocity that holds over ten more steps shows
    // there was just one.
    EXPECT_NEAR(bodies[0]->velocity().x, left.x, 1e-4f) << "the blast acts on the first frame only";
    EXPECT_NEAR(bodies[1]->velocity().x, right.x, 1e-4f);
}

}  // namespace
}  // namespace flight
