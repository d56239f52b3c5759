// Placement hierarchy and local/world conversions.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/Rotation.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

// Compares each component on its own, so a failure shows which axis is off. The default tolerance
// leaves room for rounding in the rotations.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class PlacementTest : public ::testing::Test, public EngineFixture {};

// An object's world pose derived afresh from the locals, level by level.
std::tuple<Vec3, Quat, Vec3> fresh(const SceneObject& o) {
    // Collected from the object up to its root, then walked backwards, because a level can only be
    // placed once the pose above it is known.
    std::vector<const Placement*> chain;
    for (const SceneObject* p = &o; p; p = p->parent()) chain.push_back(&p->placement());
    Vec3 pos(0.0f), scale(1.0f);
    Quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Placement& p = **it;
        // The root's locals are taken as they are. Combining them with the identity pose would
        // normalize the root's rotation and could change its last bits, and some tests compare
        // this result exactly. Position comes first in the loop because it needs the parent's rot
        // and scale, which the next two lines overwrite.
        pos = it == chain.rbegin() ? p.localPosition() : pos + rot * (scale * p.localPosition());
        rot = it == chain.rbegin() ? p.localRotation() : glm::normalize(rot * p.localRotation());
        // Scales are multiplied per axis and ignore the rotations between levels, which is the
        // value lossyScale() is compared with.
        scale = it == chain.rbegin() ? p.localScale() : scale * p.localScale();
    }
    return std::tuple{pos, rot, scale};
}

TEST_F(PlacementTest, ChildWorldPoseFollowsParentAndConvertsBack) {
    auto& parent = scene->createObject("P");
    parent.placement().setPosition({10, 0, 0});
    parent.placement().setEulerAngles({0, 90, 0});  // nose along +x
    parent.placement().setLocalScale(Vec3(2.0f));
    auto& child = parent.createChild("C");
    child.placement().setLocalPosition({0, 0, 1});

    // The local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned to (2, 0, 0) and moved by (10, 0,
    // 0), which gives (12, 0, 0).
    expectNear(child.placement().position(), {12, 0, 0});
    expectNear(parent.placement().forward(), {1, 0, 0});
    expectNear(parent.placement().right(), {0, 0, -1});
    // The same steps undone in reverse: minus the position is (2, 0, 0), turned back is (0, 0, 2),
    // divided by the scale is (0, 0, 1).
    expectNear(parent.placement().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction ignores position and scale: the result keeps length 1 although the parent is
    // scaled by 2.
    expectNear(parent.placement().inverseTransformDirection({1, 0, 0}), {0, 0, 1});

    // Setting a world position stores a local one. The offset from the parent is (0, 4, 0), the
    // turn about y leaves it alone, and the scale of 2 halves it to (0, 2, 0).
    child.placement().setPosition({10, 4, 0});
    expectNear(child.placement().localPosition(), {0, 2, 0});
}

TEST_F(PlacementTest, ReparentingKeepsWorldPoseUnlessAskedNotTo) {
    auto& a = scene->createObject("A");
    a.placement().setPosition({5, 5, 5});
    auto& b = scene->createObject("B");
    b.placement().setPosition({1, 2, 3});
    b.placement().setEulerAngles({0, 45, 0});

    // By default the world pose is kept and the local one is rewritten: under a parent at (5, 5,
    // 5) the local position becomes (-4, -3, -2).
    b.setParent(&a);
    expectNear(b.placement().position(), {1, 2, 3});
    EXPECT_TRUE(quatEquals(b.placement().rotation(), fromEuler({0, 45, 0})));
    EXPECT_EQ(a.childCount(), 1u);

    b.setParent(nullptr);
    expectNear(b.placement().position(), {1, 2, 3});
    EXPECT_EQ(scene->roots().size(), 2u);

    // With false the local pose is kept instead, so (1, 2, 3) is now read relative to (5, 5, 5)
    // and gives (6, 7, 8).
    b.setParent(&a, false);
    expectNear(b.placement().position(), {6, 7, 8});

    a.setParent(&b);  // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(PlacementTest, RotateUsesOwnAxes) {
    auto& o = scene->createObject("O");
    o.placement().setEulerAngles({0, 90, 0});
    // A turn about the world's z axis would swing the nose from +x to +y, so the unchanged forward
    // below shows that the object's own axis is used. Up goes to the object's own -x, which the 90
    // degree yaw has pointed along world +z.
    o.placement().rotate({0, 0, 90});  // about its own nose, now world +x
    expectNear(o.placement().forward(), {1, 0, 0});
    expectNear(o.placement().up(), {0, 0, 1});
}

TEST_F(PlacementTest, DetachedChildOfDestroyedParentCanKeepItsPlace) {
    auto& parent = scene->createObject("P");
    parent.placement().setPosition({0, 10, 0});
    auto& child = parent.createChild("C");
    child.placement().setLocalPosition({1, 0, 0});
    // Detaching comes before the destroy and keeps the world pose, so the child becomes a root at
    // (1, 10, 0) and is the one root left after the step.
    child.setParent(nullptr);
    parent.destroy();
    step();
    ASSERT_EQ(scene->roots().size(), 1u);
    expectNear(scene->roots()[0]->placement().position(), {1, 10, 0});
}

// The world pose is kept between reads; each kind of change up the chain
// must show in the next read, exactly as a fresh derivation gives it.
TEST_F(PlacementTest, KeptWorldPoseFollowsEveryChangeUpTheChain) {
    auto& a = scene->createObject("A");
    auto& b = a.createChild("B");
    auto& c = b.createChild("C");
    auto& other = scene->createObject("Other");
    other.placement().setPosition({-3, 1, 2});
    // An offset from the parents' origin is needed: at (0, 0, 0) a turn or scale further up would
    // not move the object.
    c.placement().setLocalPosition({0, 0, 2});
    const auto expectFresh = [&](const char* after) {
        SCOPED_TRACE(after);
        const auto [pos, rot, scale] = fresh(c);
        // Exact equality on purpose: the kept pose has to come from the same arithmetic in the
        // same order as fresh(), not just land close to it.
        EXPECT_EQ(c.placement().position(), pos);
        EXPECT_EQ(c.placement().rotation(), rot);
        EXPECT_EQ(c.placement().lossyScale(), scale);
    };
    expectFresh("first read");
    // The changes run in this order and add up. The later ones rely on the earlier: "new parent
    // moved" only reaches the object because the entry before it hung its parent under Other.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"grandparent moved", [&] { a.placement().setPosition({4, 0, 1}); }},
        {"grandparent turned", [&] { a.placement().setEulerAngles({0, 90, 0}); }},
        {"parent scaled", [&] { b.placement().setLocalScale({2, 1, 3}); }},
        {"parent turned", [&] { b.placement().setLocalEulerAngles({30, 0, 10}); }},
        {"own pose", [&] { c.placement().setLocalPosition({1, 2, 3}); }},
        {"parent re-parented, pose not kept", [&] { b.setParent(&other, false); }},
        {"new parent moved", [&] { other.placement().setPosition({0, 7, 0}); }},
        {"parent made a root", [&] { b.setParent(nullptr, false); }},
        {"re-parented to the old grandparent", [&] { c.setParent(&a, false); }},
    };
    for (const auto& [name, change] : changes) {
        (void)c.placement().position();  // keep what the chain gives now
        change();
        expectFresh(name);
    }
}

// The kept world poses must never go stale whatever was read before a
// change: some objects are read and others not, then one of them is moved,
// turned, scaled or re-parented; afterwards every object reads what a fresh
// derivation gives. A fixed seed keeps the sequence the same on every run.
// Also the world stamp that mirrors of the pose (physics) compare: while it
// stays the same, so does the world pose.
TEST_F(PlacementTest, KeptWorldPosesStayFreshUnderAnyMixOfReadsAndChanges) {
    // The starting tree is R0 > A > (B > D, C) and R1 > E. The re-parenting below reshapes it as
    // the rounds go on, so the names only describe the start.
    std::vector<SceneObject*> objects;
    objects.push_back(&scene->createObject("R0"));
    objects.push_back(&objects[0]->createChild("A"));
    objects.push_back(&objects[1]->createChild("B"));
    objects.push_back(&objects[1]->createChild("C"));  // B's sibling
    objects.push_back(&objects[2]->createChild("D"));
    objects.push_back(&scene->createObject("R1"));
    objects.push_back(&objects[5]->createChild("E"));
    std::mt19937 rng(7);
    const auto pick = [&] { return objects[rng() % objects.size()]; };
    // Whole numbers from -8 to 8. Taking the remainder of the raw mt19937 output keeps the
    // sequence the same across standard libraries, which a distribution class would not promise.
    // The braced argument lists below also fix the order of the draws, left to right.
    const auto value = [&] { return static_cast<float>(rng() % 17) - 8.0f; };
    struct Seen {
        std::uint64_t stamp = 0;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    std::vector<Seen> seen(objects.size());
    for (int round = 0; round < 400; ++round) {
        // About a third of the objects are read before each change, in a different mix every
        // round.
        for (SceneObject* o : objects)
            if (rng() % 3 == 0) (void)o->placement().position();
        SceneObject& target = *pick();
        const unsigned kind = rng() % 5;
        switch (kind) {
            case 0: target.placement().setLocalPosition({value(), value(), value()}); break;
            case 1: target.placement().setLocalEulerAngles({value() * 20.0f, value() * 20.0f, value() * 20.0f}); break;
            // The x scale runs from 0.5 to 1.5 and is never zero, so the case below can still
            // divide by a parent's scale when it turns a world position into a local one.
            case 2: target.placement().setLocalScale({1.0f + value() / 16.0f, 1.0f, 2.0f}); break;
            case 3: target.placement().setPosition({value(), value(), value()}); break;  // through the parent's pose
            case 4: {
                // One draw in four asks for a root. The pick can also hit the target itself, which
                // the next line turns into a request for a root.
                SceneObject* parent = rng() % 4 == 0 ? nullptr : pick();
                target.setParent(parent == &target ? nullptr : parent, rng() % 2 == 0);  // cycles are refused
                break;
            }
        }
        // Every object is read, not just the target, because a change also moves everything below
        // it and must leave the rest alone.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SceneObject* o = objects[i];
            SCOPED_TRACE(::testing::Message() << "round " << round << ", change " << kind << " of " << target.name()
                                              << ", reading " << o->name());
            const auto [pos, rot, scale] = fresh(*o);
            ASSERT_EQ(o->placement().position(), pos);
            ASSERT_EQ(o->placement().rotation(), rot);
            ASSERT_EQ(o->placement().lossyScale(), scale);
            Seen& last = seen[i];
            const std::uint64_t stamp = o->placement().worldStamp();
            // In round 0 the Seen entries still hold their defaults, not readings. The rule runs
            // one way only: an equal stamp promises an equal pose, while a new stamp may come with
            // the same pose.
            if (round > 0 && stamp == last.stamp) {
                ASSERT_EQ(pos, last.position) << "the pose moved under an unchanged stamp";
                ASSERT_EQ(rot, last.rotation);
                ASSERT_EQ(scale, last.scale);
            }
            last = {stamp, pos, rot, scale};
        }
    }
}

}  // namespace
}  // namespace eng::test
