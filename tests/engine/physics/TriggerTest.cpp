// Trigger volumes: enter and exit exactly once per crossing, for dynamic and
// kinematic bodies and the character mover; compound bodies count once;
// deactivating or destroying either side ends the overlap without a stale
// callback; callbacks come in registration order.
#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

struct TriggerTest : PhysicsFixture, ::testing::Test {
    // The volume at the origin, 2 units wide, registered first.
    SceneObject& volume = triggerBox("Volume", Vec3(0.0f));
    Listener& volumeLog = volume.addComponent<Listener>(journal, "Volume");
};

enum class Visitor { Dynamic, Kinematic, Mover };

// A visitor that can be moved to a given x, each kind in its own way.
struct Walker {
    Walker(PhysicsFixture& f, Visitor kind, Journal& journal) : fixture(&f), kind(kind) {
        SceneObject& o = f.object("Visitor", {-4.0f, 0.0f, 0.0f});
        object = &o;
        if (kind == Visitor::Mover) {
            mover = &o.addComponent<CharacterMover>(0.4f, 1.0f);
        } else {
            o.addComponent<SphereCollider>(0.4f);
            body = &o.addComponent<RigidBody>();
            body->setUseGravity(false);
            body->setKinematic(kind == Visitor::Kinematic);
        }
        log = &o.addComponent<Listener>(journal, "Visitor");
    }
    void moveTo(float x) {
        const Vec3 target(x, 0.0f, 0.0f);
        if (mover)
            mover->move(target - object->placement().position());
        else if (body->isKinematic())
            object->placement().setPosition(target);
        else
            body->setPosition(target);
    }
    // Walks in small steps to x, one physics step each.
    void walkTo(float x) {
        const float from = object->placement().position().x;
        const int n = 40;
        for (int i = 1; i <= n; ++i) {
            moveTo(from + (x - from) * static_cast<float>(i) / n);
            fixture->step();
        }
    }
    PhysicsFixture* fixture;
    Visitor kind;
    SceneObject* object = nullptr;
    CharacterMover* mover = nullptr;
    RigidBody* body = nullptr;
    Listener* log = nullptr;
};

TEST_F(TriggerTest, EachKindOfVisitorEntersAndExitsOncePerCrossing) {
    for (Visitor kind : {Visitor::Dynamic, Visitor::Kinematic, Visitor::Mover}) {
        SCOPED_TRACE(static_cast<int>(kind));
        journal.clear();
        Walker walker(*this, kind, journal);
        step();
        walker.walkTo(4.0f);
        walker.walkTo(-4.0f);
        // The volume registered first, so it hears of each change first.
        EXPECT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume", "Volume exit Visitor",
                                    "Visitor exit Volume", "Volume enter Visitor", "Visitor enter Volume",
                                    "Volume exit Visitor", "Visitor exit Volume"}));
        walker.object->destroy();
        step();
    }
}

TEST_F(TriggerTest, ACompoundBodyCountsOnceWhateverNumberOfItsCollidersIsInside) {
    SceneObject& plane = object("Plane", {-6.0f, 0.0f, 0.0f});
    plane.addComponent<BoxCollider>(Vec3(1.0f, 0.5f, 3.0f));
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& wing = plane.createChild(x < 0 ? "LeftWing" : "RightWing");
        wing.placement().setLocalPosition({x, 0.0f, 0.0f});
        wing.addComponent<BoxCollider>(Vec3(1.0f, 0.1f, 1.0f));
    }
    RigidBody& body = plane.addComponent<RigidBody>();
    body.setUseGravity(false);
    plane.addComponent<Listener>(journal, "Plane");
    body.setVelocity({10.0f, 0.0f, 0.0f});
    steps(120);
    ASSERT_GT(body.position().x, 10.0f);
    EXPECT_EQ(countOf(journal, "Volume enter Plane") + countOf(journal, "Volume enter LeftWing") +
                  countOf(journal, "Volume enter RightWing"),
              1);
    EXPECT_EQ(countOf(journal, "Plane enter Volume"), 1);
    EXPECT_EQ(countOf(journal, "Plane exit Volume"), 1);
    EXPECT_EQ(journal.size(), 4u) << ::testing::PrintToString(journal);
}

TEST_F(TriggerTest, DeactivatingTheVisitorInsideEndsTheOverlapWithOneExitForTheVolume) {
    Walker walker(*this, Visitor::Mover, journal);
    walker.walkTo(0.0f);
    ASSERT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume"}));
    walker.object->setActive(false);
    steps(5);
    EXPECT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume", "Volume exit Visitor"}))
        << "the deactivated side hears nothing; the other side gets one exit";
    walker.object->setActive(true);  // back, still inside
    steps(5);
    walker.walkTo(4.0f);
    EXPECT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume", "Volume exit Visitor",
                                "Volume enter Visitor", "Visitor enter Volume", "Volume exit Visitor",
                                "Visitor exit Volume"}));
}

TEST_F(TriggerTest, DeactivatingTheVolumeFromTheVisitorsEnterCountsItOnce) {
    // The check point pattern: the plane switches the check point off as it
    // enters, then flies on through where it was.
    Walker walker(*this, Visitor::Dynamic, journal);
    walker.log->onEnter = [&](Collider& other) { other.object().setActive(false); };
    walker.body->setVelocity({8.0f, 0.0f, 0.0f});
    steps(100);
    ASSERT_GT(walker.body->position().x, 4.0f);
    EXPECT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume", "Visitor exit Volume"}));
    EXPECT_FALSE(volume.activeSelf());
}

TEST_F(TriggerTest, DestroyingEitherSideInsideEndsTheOverlapWithoutAnyCallback) {
    {
        Walker walker(*this, Visitor::Kinematic, journal);
        walker.walkTo(0.0f);
        walker.object->destroy();
        steps(3);
        EXPECT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume"}));
    }
    journal.clear();
    {
        Walker walker(*this, Visitor::Kinematic, journal);
        walker.log->onEnter = [&](Collider& other) { other.object().destroy(); };  // inside the callback
        walker.walkTo(0.0f);
        steps(3);
        EXPECT_EQ(journal, (Journal{"Volume enter Visitor", "Visitor enter Volume"}));
        EXPECT_EQ(world->colliderCount(), 1u) << "only the visitor is left";
        walker.walkTo(4.0f);
        EXPECT_EQ(journal.size(), 2u);
    }
}

TEST_F(TriggerTest, TriggersReportOnlyWhatMovesInAndNeverEachOther) {
    SceneObject& other = triggerBox("OtherVolume", {0.5f, 0.0f, 0.0f});  // overlaps Volume
    other.addComponent<Listener>(journal, "OtherVolume");
    SceneObject& wall = floor({0.0f, 0.0f, 0.0f}, Vec3(1.0f), "Wall");  // a static solid inside both
    wall.addComponent<Listener>(journal, "Wall");
    // A parked plane: a kinematic body whose trigger overlaps the wall and both volumes.
    SceneObject& plane = object("Plane", {0.0f, 0.5f, 0.0f});
    plane.addComponent<BoxCollider>(Vec3(3.0f)).setTrigger(true);
    plane.addComponent<RigidBody>().setKinematic(true);
    plane.addComponent<Listener>(journal, "Plane");
    steps(5);
    EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
}

TEST_F(TriggerTest, AParkedPlanesTriggerSeesThePilotWalkIn) {
    // The boarding set-up: a kinematic plane with a solid fuselage and a
    // trigger volume around it on a child object; the pilot walks up to it.
    SceneObject& plane = object("Plane", {10.0f, 0.0f, 0.0f});
    plane.setTag("Plane");
    plane.addComponent<BoxCollider>(Vec3(1.0f, 1.0f, 4.0f));
    SceneObject& door = plane.createChild("Door");
    door.placement().setLocalPosition({-2.0f, 0.0f, 0.0f});
    door.addComponent<BoxCollider>(Vec3(2.0f, 2.0f, 2.0f)).setTrigger(true);
    RigidBody& body = plane.addComponent<RigidBody>();
    body.setKinematic(true);
    plane.addComponent<Listener>(journal, "Plane");
    Collider* entered = nullptr;
    SceneObject& pilot = object("Pilot", {4.0f, 0.0f, 0.0f});
    CharacterMover& mover = pilot.addComponent<CharacterMover>(0.4f, 1.0f);
    pilot.addComponent<Listener>(journal, "Pilot").onEnter = [&](Collider& c) { entered = &c; };
    for (int i = 0; i < 60; ++i) {
        mover.move({0.1f, 0.0f, 0.0f});
        step();
    }
    EXPECT_NEAR(pilot.placement().position().x, 9.1f, 0.02f) << "stopped by the fuselage";
    EXPECT_EQ(journal, (Journal{"Plane enter Pilot", "Pilot enter Door"}))
        << "the plane's object hears of its trigger child";
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->attachedRigidBody(), &body);
    EXPECT_EQ(entered->attachedRigidBody()->object().tag(), "Plane");
    pilot.setActive(false);  // boarding
    body.setKinematic(false);
    steps(3);
    EXPECT_EQ(journal.back(), "Plane exit Pilot");
}

TEST_F(TriggerTest, CallbacksOfOneStepComeInRegistrationOrder) {
    SceneObject& second = triggerBox("Second", {20.0f, 0.0f, 0.0f});
    second.addComponent<Listener>(journal, "Second");
    // Registered in the order A, B; they appear inside at the same step.
    std::vector<SceneObject*> visitors;
    for (const char* name : {"A", "B"}) {
        SceneObject& o = object(name, {0.0f, 50.0f, 0.0f});
        o.addComponent<SphereCollider>(0.3f);
        RigidBody& b = o.addComponent<RigidBody>();
        b.setKinematic(true);
        o.addComponent<Listener>(journal, name);
        visitors.push_back(&o);
    }
    step();
    visitors[1]->placement().setPosition({0.0f, 0.0f, 0.0f});   // B into Volume
    visitors[0]->placement().setPosition({20.0f, 0.0f, 0.0f});  // A into Second
    step();
    EXPECT_EQ(journal, (Journal{"Volume enter B", "B enter Volume", "Second enter A", "A enter Second"}));
}

}  // namespace
}  // namespace eng::test
