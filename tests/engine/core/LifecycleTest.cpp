// Moments, their order, deferred destruction and weak handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Checks when the engine calls its components and when it frees them. Most tests attach components
// that write named moments to the fixture's journal, advance the engine, and compare the entries;
// clearing the journal first narrows the comparison to what follows. Within a step, first frames
// come before physics, then frame ticks, then late ticks, and destroyed objects are torn down at
// the end. Handles show whether an object or component still exists. The tests for lookups,
// routines and systems compare returned values and state instead of journal entries.
class LifecycleTest : public ::testing::Test, public EngineFixture {};

TEST_F(LifecycleTest, SceneActivationCreatesAndEnablesEverythingBeforeAnyFirstFrame) {
    Journal& j = journal;
    engine.scenes().setBuildList({{"Level", [&](Scene& s) {
                                       s.createObject("A").addComponent<Recorder>(j, "a");
                                       auto& b = s.createObject("B");
                                       b.addComponent<Recorder>(j, "b");
                                       b.createChild("C").addComponent<Recorder>(j, "c");
                                   }}});
    ASSERT_TRUE(engine.scenes().loadScene("Level"));
    EXPECT_TRUE(j.empty()) << "a scene being built runs nothing";
    // The entries pair create with enable for one component before moving to the next, and a child
    // follows its parent's components. No first frame appears until the next step.
    step(0.0);  // the load takes effect at the end of this step
    EXPECT_THAT(j, ElementsAre("a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"));

    j.clear();
    // Each phase passes through a, b and c before the next phase starts, so all three have had
    // their first frame before any of them gets physics.
    step(0.02);  // exactly one physics tick
    EXPECT_THAT(j, ElementsAre("a.first", "b.first", "c.first", "a.physics", "b.physics", "c.physics", "a.tick",
                               "b.tick", "c.tick", "a.late", "b.late", "c.late"));
}

// Spawns an object from inside its frame tick, once.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    Journal* spawnJournal = nullptr;
    // The base call comes first, so "tick" is recorded ahead of "spawn". The flag limits this to
    // one spawn; without it each later tick would create another object.
    void onFrameTick() override {
        Recorder::onFrameTick();
        if (spawned) return;
        spawned = true;
        note("spawn");
        scene().createObject("Spawned").addComponent<Recorder>(*spawnJournal, "new");
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectCreatedMidFrameIsCreatedAtOnceAndStartsBeforeItsFirstTick) {
    Journal& j = journal;
    auto& s = scene->createObject("S").addComponent<Spawner>(j, "s");
    s.spawnJournal = &j;
    // Too short for a physics tick, so none is recorded. The new component is created and enabled
    // inside the spawner's tick but gets no late tick in this step.
    step(0.01);
    EXPECT_THAT(j, ElementsAre("s.create", "s.enable", "s.first", "s.tick", "s.spawn", "new.create", "new.enable",
                               "s.late"));
    j.clear();
    // Brings the total to 0.02 s, so one physics tick runs. The new component's first frame comes
    // before it, and from here on it follows the spawner in each phase.
    step(0.01);
    EXPECT_THAT(j, ElementsAre("new.first", "s.physics", "new.physics", "s.tick", "new.tick", "s.late", "new.late"));
}

// Components that override only some ticks: the engine calls those alone,
// in the order the components came to life, whatever level of the class
// hierarchy overrides them.
class LateOnly : public Component {
public:
    LateOnly(Journal& j, std::string label) : journal(&j), name(std::move(label)) {}
    void onLateTick() override { journal->push_back(name + ".late"); }
    Journal* journal;
    std::string name;
};
class PhysicsBase : public Component {
public:
    PhysicsBase(Journal& j, std::string label) : journal(&j), name(std::move(label)) {}
    void onPhysicsTick() override { journal->push_back(name + ".physics"); }
    Journal* journal;
    std::string name;
};
class PhysicsDerived final : public PhysicsBase {
public:
    using PhysicsBase::PhysicsBase;
};
// Worked out at compile time from the type. PhysicsDerived overrides nothing itself but counts for
// the physics tick through its base, while Component's own versions count for none.
static_assert(Component::ticksOf<LateOnly>() == Component::kLateTick);
static_assert(Component::ticksOf<PhysicsDerived>() == Component::kPhysicsTick);
static_assert(Component::ticksOf<Recorder>() == Component::kEveryTick);
static_assert(Component::ticksOf<Component>() == 0);

TEST_F(LifecycleTest, EachTickReachesTheComponentsThatOverrideItInTheOrderTheyCameToLife) {
    Journal& j = journal;
    scene->createObject("L1").addComponent<LateOnly>(j, "l1");
    auto& p1 = scene->createObject("P1").addComponent<PhysicsDerived>(j, "p1");
    auto& r = scene->createObject("R").addComponent<Recorder>(j, "r");
    scene->createObject("L2").addComponent<LateOnly>(j, "l2");
    // Takes up the create, enable and first-frame entries, which are then cleared so that the next
    // step shows ticks alone.
    step(0.02);
    j.clear();
    step(0.02);
    // The late ticks run l1, r, l2: order of creation across types, not grouped by type.
    EXPECT_THAT(j, ElementsAre("p1.physics", "r.physics", "r.tick", "l1.late", "r.late", "l2.late"));

    // Leaving life drops a component from every tick; coming back puts it last.
    p1.setEnabled(false);
    // Two ways out of life: p1 is disabled as a component, r through its object. Both must stop
    // the ticks.
    r.object().setActive(false);
    step(0.02);
    j.clear();
    step(0.02);
    EXPECT_THAT(j, ElementsAre("l1.late", "l2.late"));
    // r returns before p1, so their physics order is now the reverse of the earlier one, and r's
    // late tick moves behind l2's.
    r.object().setActive(true);
    p1.setEnabled(true);
    step(0.02);
    j.clear();
    step(0.02);
    EXPECT_THAT(j, ElementsAre("r.physics", "p1.physics", "r.tick", "l1.late", "l2.late", "r.late"));
}

class SelfDestroyer : public Recorder {
public:
    using Recorder::Recorder;
    // The handle is made after destroy() and should still find the object, since freeing waits for
    // the end of the step. The answer goes through a pointer because the component is gone by the
    // time the test reads it, so the pointer must be set before the first tick.
    void onFrameTick() override {
        Recorder::onFrameTick();
        object().destroy();
        *stillThere = static_cast<bool>(Handle<SceneObject>(&object()));
    }
    bool* stillThere = nullptr;  // outlives the component
};

TEST_F(LifecycleTest, ComponentDestroyingItsOwnObjectInsideACallbackIsFreedAtTheEndOfTheStep) {
    Journal& j = journal;
    auto& obj = scene->createObject("Doomed");
    auto& self = obj.addComponent<SelfDestroyer>(j, "d");
    bool stillThere = false;
    self.stillThere = &stillThere;
    obj.createChild("Child").addComponent<Recorder>(j, "child");
    // Taken before the step, as the references to the object, its component and its child are of
    // no use once the step has freed them.
    Handle<SceneObject> objHandle(&obj);
    Handle<SelfDestroyer> compHandle(&self);
    Handle<SceneObject> childHandle(obj.findChild("Child"));

    step(0.01);
    EXPECT_TRUE(stillThere) << "destruction waits for the end of the step";
    EXPECT_FALSE(objHandle);
    EXPECT_FALSE(compHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(countOf(j, "d.destroy"), 1);
    EXPECT_EQ(countOf(j, "child.destroy"), 1);
    EXPECT_LT(indexOf(j, "d.late"), indexOf(j, "d.disable")) << "the step finishes before teardown";
    EXPECT_LT(indexOf(j, "d.disable"), indexOf(j, "d.destroy"));
    EXPECT_TRUE(scene->roots().empty());
    step(0.01);  // nothing left to call
    // Still the one tick from the first step: the second step called nothing on the freed
    // component.
    EXPECT_EQ(countOf(j, "d.tick"), 1);
}

TEST_F(LifecycleTest, HandlesReadAbsentAfterDestructionOfObjectOrComponent) {
    Journal& j = journal;
    auto& keep = scene->createObject("Keep");
    auto& a = keep.addComponent<Recorder>(j, "a");
    auto& b = keep.addComponent<Recorder>(j, "b");
    Handle<Recorder> ha(&a), hb(&b);
    // A handle converts to one of a base type. It finds the same component and reads absent along
    // with the original.
    Handle<Component> asBase = ha;

    b.destroy();
    EXPECT_TRUE(hb) << "still there until the end of the step";
    // Gives the first match in the order of adding, so a is found whether or not b is still
    // waiting to be freed.
    EXPECT_EQ(keep.getComponent<Recorder>(), &a);
    step();
    EXPECT_FALSE(hb);
    EXPECT_TRUE(ha);
    EXPECT_EQ(asBase.get(), &a);
    EXPECT_EQ(keep.getComponents<Recorder>().size(), 1u);

    keep.destroy();
    step();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(asBase);
    // Using the arrow on an absent handle gives null, so a caller has to test the handle before
    // reaching through it.
    EXPECT_EQ(ha.operator->(), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationAndDeactivationDisables) {
    Journal& j = journal;
    auto& parent = scene->createObject("Parent");
    parent.setActive(false);
    // Adding a component below an inactive parent runs nothing, not even create, since activity is
    // inherited from the parent.
    parent.createChild("Child").addComponent<Recorder>(j, "c");
    step();
    EXPECT_TRUE(j.empty());

    // Create and enable run inside this call, with no step needed.
    parent.setActive(true);
    EXPECT_THAT(j, ElementsAre("c.create", "c.enable"));
    step(0.01);
    parent.setActive(false);
    step(0.01);
    // Enables the component a second time at once. No step follows, so the first-frame and tick
    // counts still come from the single step spent active.
    parent.setActive(true);
    EXPECT_EQ(countOf(j, "c.create"), 1) << "created only once";
    EXPECT_EQ(countOf(j, "c.first"), 1);
    EXPECT_EQ(countOf(j, "c.disable"), 1);
    EXPECT_EQ(countOf(j, "c.enable"), 2);
    EXPECT_EQ(countOf(j, "c.tick"), 1) << "no tick while inactive";
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButGetsNoTicksOrFirstFrame) {
    Journal& j = journal;
    auto& obj = scene->createObject("O");
    auto& r = obj.addComponent<Recorder>(j, "r");
    // The object is active, so create and enable have already run when this adds the disable.
    r.setEnabled(false);
    // Long enough for a physics tick, yet nothing is recorded while the component is disabled.
    step(0.03);
    EXPECT_THAT(j, ElementsAre("r.create", "r.enable", "r.disable"));
    // The first frame was held back, not lost: it runs in the next step, along with the tick.
    r.setEnabled(true);
    step(0.01);
    EXPECT_EQ(countOf(j, "r.first"), 1);
    EXPECT_EQ(countOf(j, "r.tick"), 1);
}

TEST_F(LifecycleTest, FindingComponentsAndObjects) {
    Journal& j = journal;
    auto& root = scene->createObject("Root");
    // Created before Visible, so a depth-first search that includes inactive objects meets this
    // child first.
    auto& hidden = root.createChild("Hidden");
    hidden.setActive(false);
    auto& inHidden = hidden.addComponent<Recorder>(j, "hidden");
    auto& visible = root.createChild("Visible").createChild("Deep").addComponent<Recorder>(j, "deep");
    root.findChild("Visible")->setTag("Plane");

    EXPECT_EQ(root.getComponentInChildren<Recorder>(), &visible) << "inactive objects skipped by default";
    EXPECT_EQ(root.getComponentInChildren<Recorder>(true), &inHidden) << "depth first, children in order";
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root.findChild("Deep"), nullptr) << "direct children only";
    // The search upward starts at the object itself, so a component finds itself before any
    // parent's.
    EXPECT_EQ(visible.object().getComponentInParent<Recorder>(), &visible);
    EXPECT_EQ(engine.scenes().findWithTag("Plane"), root.findChild("Visible"));
    hidden.setTag("Plane");
    EXPECT_EQ(engine.scenes().findAllWithTag("Plane").size(), 1u) << "only active objects are found by tag";
}

class RoutineUser : public Component {
public:
    int stage = 0;
    // stage tells which wait the routine has passed: 1 before the first, 2 after the next frame, 3
    // after a further second.
    Routine run() {
        stage = 1;
        co_await NextFrame{};
        stage = 2;
        co_await WaitSeconds{1.0f};
        stage = 3;
    }
};

TEST_F(LifecycleTest, RoutinesStopWhenTheirObjectIsDeactivated) {
    auto& obj = scene->createObject("R");
    auto& user = obj.addComponent<RoutineUser>();
    user.startRoutine(user.run());
    EXPECT_EQ(user.stage, 1) << "runs to its first wait at once";
    step();
    EXPECT_EQ(user.stage, 2);
    obj.setActive(false);
    // Two seconds, twice the remaining wait, so a routine still running would have reached stage
    // 3.
    steps(120);
    EXPECT_EQ(user.stage, 2);
    // The routine is dropped by the scheduler, not paused, which is why activating the object
    // again cannot resume it.
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
    obj.setActive(true);
    steps(120);
    EXPECT_EQ(user.stage, 2) << "a stopped routine does not come back";
}

// Systems are found by their type or a base of it; an answer, absent ones
// included, holds only until a system is added, and a system's teardown
// finds only those still there.
struct Tracker : EngineSystem {};
struct Base : EngineSystem {};
struct Derived : Base {
    Derived(Engine& e, bool& sawTracker) : engine(&e), saw(&sawTracker) {}
    // Runs while the engine is tearing down its systems and asks it for the tracker, so both the
    // engine and the flag must still exist at that point.
    ~Derived() override { *saw = engine->system<Tracker>() != nullptr; }
    Engine* engine;
    bool* saw;
};

TEST_F(LifecycleTest, SystemsAreFoundByTypeOrBaseUntilTheyChange) {
    // Starts true, so that false at the end proves the destructor ran and found no tracker. It is
    // declared outside the block to outlive the engine.
    bool sawTracker = true;
    {
        Engine e(EngineFixture::makeConfig());
        EXPECT_EQ(e.system<Base>(), nullptr);
        EXPECT_EQ(e.system<Base>(), nullptr) << "asked twice";
        // Adding a Derived must also discard the absent answer given for Base, although that is a
        // different type from the one added.
        Derived& derived = e.addSystem<Derived>(e, sawTracker);
        EXPECT_EQ(e.system<Base>(), &derived) << "an absent answer outlived the addition";
        EXPECT_EQ(e.system<Derived>(), &derived);
        EXPECT_EQ(e.system<Tracker>(), nullptr);
        // Added after derived, so teardown in reverse order removes it first.
        Tracker& tracker = e.addSystem<Tracker>();
        EXPECT_EQ(e.system<Tracker>(), &tracker);
    }
    EXPECT_FALSE(sawTracker) << "torn down in reverse order: the tracker went first";
}

}  // namespace
}  // namespace eng::test
