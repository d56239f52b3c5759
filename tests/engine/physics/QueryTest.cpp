// Queries: ray casts (distance, normal, limits, layer mask, trigger setting,
// per-child filtering of compounds, terrain and meshes), sphere overlaps, and
// that neither allocates once warm.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/AllocationCounter.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

// Places colliders at spots whose distances can be worked out by hand, queries the world's
// raycast, checkSphere and overlapSphere, and compares the answers with those numbers or with a
// second way of computing them. GoogleTest builds a new fixture for each test, so engine, world
// and scene start fresh and nothing carries over between tests. Apart from the allocation test,
// none of them runs a step: a query has to see objects, layers and shapes as they stand right
// after set-up. Hits are checked through the collider's object name, so names matter wherever
// several objects share a scene.
struct QueryTest : PhysicsFixture, ::testing::Test {};

TEST_F(QueryTest, RayCastReportsDistancePointNormalAndCollider) {
    // The expected distances follow from the sizes: the box's near face is at 10 - 1 = 9, the
    // ball's surface at 10 - 1.5 = 8.5, the pole's side at 10 - 0.5 = 9.5. From y = 10 down to the
    // pole's cap at y = 2 is 8.
    SceneObject& box = floor({0.0f, 0.0f, 10.0f}, Vec3(2.0f), "Box");  // faces at z = 9 and 11
    SceneObject& ball = object("Ball", {0.0f, 0.0f, -10.0f});
    ball.addComponent<SphereCollider>(1.5f);
    SceneObject& pole = object("Pole", {10.0f, 0.0f, 0.0f});
    pole.addComponent<CapsuleCollider>(0.5f, 4.0f);
    struct Case {
        Vec3 origin, direction;
        float maxDistance;
        const char* collider;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, kUnlimited, "Box", 9.0f, {0, 0, -1}},
        {{0, 0, 0}, {0, 0, 5}, 100.0f, "Box", 9.0f, {0, 0, -1}},        // direction length does not matter
        {{0, 0, 0}, {0, 0, 1}, 8.9f, nullptr, 0, {}},                   // too short
        {{0, 0, 0}, {0, 0, -1}, kUnlimited, "Ball", 8.5f, {0, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, 50.0f, "Pole", 9.5f, {-1, 0, 0}},
        {{10, 10, 0}, {0, -1, 0}, kUnlimited, "Pole", 8.0f, {0, 1, 0}},  // the top cap
        {{0, 0, 0}, {0, 1, 0}, kUnlimited, nullptr, 0, {}},
        {{0, 0, 0}, {0, 0, 0}, kUnlimited, nullptr, 0, {}},              // no direction
        {{0, 0, 10}, {0, 0, 1}, kUnlimited, nullptr, 0, {}},             // from inside the box: not hit
    };
    // Once among a handful of objects and once among many more than a
    // straight pass over them suits (the broadphase's trees then pick them).
    for (const int clutter : {0, 100}) {
        // The clutter runs from x = -200 to 196 at y = -300 and z = 50, off the line of each ray
        // in the table, so the expected hits are the same in both rounds. The second round keeps
        // the first round's objects.
        for (int i = 0; i < clutter; ++i)
            object("Clutter", {-200.0f + 4.0f * static_cast<float>(i), -300.0f, 50.0f})
                .addComponent<SphereCollider>(1.0f);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << clutter << " far objects; ray from " << c.origin.x << ","
                                            << c.origin.y << "," << c.origin.z << " along " << c.direction.x
                                            << "," << c.direction.y << "," << c.direction.z);
            RayHit hit;
            const bool found = world->raycast(c.origin, c.direction, c.maxDistance, hit);
            // Fatal on purpose: after a wrong answer the lines below would follow a collider
            // pointer the ray cast may not have filled in.
            ASSERT_EQ(found, c.collider != nullptr);
            // The overload without a RayHit has to give the same yes or no as the one that fills
            // it.
            EXPECT_EQ(world->raycast(c.origin, c.direction, c.maxDistance), found);
            if (!found) continue;
            EXPECT_EQ(hit.collider->object().name(), c.collider);
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
            // The row with a zero direction expects no hit and has already left the loop, so
            // normalize is not given a zero vector. For the direction (0, 0, 5) this yields (0, 0,
            // 1), and the expected point is (0, 0, 9) rather than (0, 0, 45).
            const Vec3 along = glm::normalize(c.direction);
            EXPECT_NEAR(glm::length(hit.point - (c.origin + along * c.distance)), 0.0f, 2e-3f);
            // For unit normals a dot product of 1 means the same direction, so one comparison
            // covers all three components.
            EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
            // These objects carry colliders but no RigidBody, and the hit has to say so.
            EXPECT_EQ(hit.rigidBody, nullptr);
        }
    }
    (void)box;
}

// Three boxes stand in line at z = 5, 10 and 15, each on a different layer. Whichever box is named
// first shows which layers the mask let through.
TEST_F(QueryTest, LayerMaskAndTheIgnoreRaycastLayer) {
    SceneObject& near = floor({0.0f, 0.0f, 5.0f}, Vec3(2.0f), "Near");
    near.setLayer(kIgnoreRaycastLayer);
    SceneObject& middle = floor({0.0f, 0.0f, 10.0f}, Vec3(2.0f), "Middle");
    middle.setLayer(5);
    floor({0.0f, 0.0f, 15.0f}, Vec3(2.0f), "Far");  // layer 0
    struct Case {
        LayerMask mask;
        const char* first;
    };
    // The third mask removes the layers of the two nearer boxes, so the ray has to pass through
    // both and report Far. Layer 7 holds no object, so that ray finds nothing even though three
    // boxes lie on its path.
    for (const Case c : {Case{kDefaultRaycastLayers, "Middle"}, Case{kAllLayers, "Near"},
                         Case{kAllLayers & ~kIgnoreRaycastMask & ~layerBit(5), "Far"}, Case{layerBit(5), "Middle"},
                         Case{layerBit(7), nullptr}}) {
        SCOPED_TRACE(c.mask);
        RayHit hit;
        const bool found = world->raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, hit, c.mask);
        ASSERT_EQ(found, c.first != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->object().name(), c.first);
        }
    }
    // The first case depends on this: the default mask leaves out the ignore layer, which is why
    // Near is skipped there.
    EXPECT_EQ(kDefaultRaycastLayers & layerBit(kIgnoreRaycastLayer), 0u);
}

TEST_F(QueryTest, TriggerSettingPerQueryOrFromTheWorld) {
    triggerBox("Zone", {0.0f, 0.0f, 5.0f});
    floor({0.0f, 0.0f, 10.0f}, Vec3(2.0f), "Wall");
    // Casts along +z with the given trigger setting and returns the name of the first object hit,
    // or "none". The trigger's near face is at z = 4 and the wall's at z = 9, so the zone wins
    // whenever triggers count.
    auto first = [&](TriggerQuery q) {
        RayHit hit;
        return world->raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, hit, kAllLayers, q) ? hit.collider->object().name()
                                                                                     : std::string("none");
    };
    EXPECT_EQ(first(TriggerQuery::Collide), "Zone");
    EXPECT_EQ(first(TriggerQuery::Ignore), "Wall");
    EXPECT_EQ(first(TriggerQuery::UseGlobal), "Zone") << "queries hit triggers by default";
    // The world's switch decides for UseGlobal alone; an explicit Collide or Ignore in the query
    // overrides it, as the lines below check for Collide.
    world->setQueriesHitTriggers(false);
    EXPECT_EQ(first(TriggerQuery::UseGlobal), "Wall");
    EXPECT_EQ(first(TriggerQuery::Collide), "Zone");
    // With no trigger argument the sphere check follows the world's setting, now off, so a sphere
    // wholly inside the zone reports nothing until Collide is passed.
    EXPECT_FALSE(world->checkSphere({0, 0, 5}, 0.5f));
    EXPECT_TRUE(world->checkSphere({0, 0, 5}, 0.5f, kAllLayers, TriggerQuery::Collide));
}

TEST_F(QueryTest, CompoundBodiesAreFilteredPerCollider) {
    // A body whose front child is on the ignore-ray-cast layer.
    SceneObject& plane = object("Plane", {0.0f, 0.0f, 10.0f});
    plane.addComponent<BoxCollider>(Vec3(2.0f));
    SceneObject& nose = plane.createChild("Nose");
    // The nose's centre lies at z = 10 - 3 = 7 and its front face at 6, ahead of the plane's own
    // face at 9. The ray therefore meets the nose first unless the nose's layer filters it out.
    nose.placement().setLocalPosition({0.0f, 0.0f, -3.0f});
    nose.setLayer(kIgnoreRaycastLayer);
    nose.addComponent<BoxCollider>(Vec3(2.0f));
    RigidBody& body = plane.addComponent<RigidBody>();
    body.setUseGravity(false);
    RayHit hit;
    // The default mask must drop the nose without dropping the rest of its body: layers are judged
    // by the collider's own object, not by the object that holds the RigidBody.
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, hit));
    EXPECT_EQ(hit.collider->object().name(), "Plane");
    EXPECT_NEAR(hit.distance, 9.0f, 2e-3f);
    EXPECT_EQ(hit.rigidBody, &body);
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, hit, kAllLayers));
    EXPECT_EQ(hit.collider->object().name(), "Nose");
    EXPECT_NEAR(hit.distance, 6.0f, 2e-3f);
}

TEST_F(QueryTest, HeightFieldSplitsEachCellAlongItsRisingDiagonal) {
    // 3 × 3 samples, cell 2, the object at (10, 1, 20) marks the corner.
    // Heights chosen so the two ways of splitting a cell disagree.
    const std::vector<float> heights = {0, 0, 0,  //
                                        0, 4, 0,  //
                                        0, 0, 0};
    SceneObject& terrain = object("Terrain", {10.0f, 1.0f, 20.0f});
    terrain.addComponent<HeightFieldCollider>().setHeights(3, 3, 2.0f, heights);
    // An independent answer: the surface over the cell (x0, z0)..(x0+1, z0+1)
    // made of triangles (00, 10, 11) and (00, 11, 01).
    auto surface = [&](float lx, float lz) {
        // Two cells lie along each axis, so the index is capped at 1; a point on the far edge (4 /
        // 2 = 2) then belongs to the last cell instead of reading past the samples.
        const int x0 = std::min(static_cast<int>(lx / 2.0f), 1), z0 = std::min(static_cast<int>(lz / 2.0f), 1);
        const float fx = lx / 2.0f - x0, fz = lz / 2.0f - z0;
        // Samples are stored row by row along x, one row for each z, so index 1 * 3 + 1 = 4 is the
        // raised centre.
        auto h = [&](int x, int z) { return heights[static_cast<std::size_t>(z * 3 + x)]; };
        // On this side of the diagonal the path goes along x first and then along z; the line
        // below goes along z first. Both give the same height where fx equals fz. Example: local
        // (0.5, 1.5) gives fx = 0.25 and fz = 0.75, so the line below yields 4 * 0.25 = 1, while a
        // split along the other diagonal would give 0.
        if (fx >= fz) return h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx + (h(x0 + 1, z0 + 1) - h(x0 + 1, z0)) * fz;
        return h(x0, z0) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx + (h(x0, z0 + 1) - h(x0, z0)) * fz;
    };
    // Local (3, 1) is the middle of a cell whose raised corner lies off the expected diagonal: the
    // surface there is 0, where the other split would give 2. At (1, 1) it is the reverse, 2
    // against 0.
    for (const Vec2 local : {Vec2(0.5f, 1.5f), Vec2(1.5f, 0.5f), Vec2(3.0f, 1.0f), Vec2(2.5f, 3.5f), Vec2(1.0f, 1.0f),
                             Vec2(3.9f, 0.1f)}) {
        SCOPED_TRACE(testing::Message() << local.x << "," << local.y);
        RayHit hit;
        ASSERT_TRUE(world->raycast({10.0f + local.x, 50.0f, 20.0f + local.y}, {0, -1, 0}, kUnlimited, hit));
        // The object stands at y = 1, which is added to the sampled height.
        EXPECT_NEAR(hit.point.y, 1.0f + surface(local.x, local.y), 2e-3f);
        EXPECT_EQ(hit.collider->object().name(), "Terrain");
    }
    EXPECT_FALSE(world->raycast({9.0f, 50.0f, 20.0f}, {0, -1, 0})) << "off the grid";
}

// A finite ray whose bound meets nothing it could hit is answered without
// Bullet's walk; what it answers must be what the full ray cast finds within
// its length. Rays of every slant over a bumpy terrain with a mesa, a box on
// it and a body flying above, each against the same ray unlimited.
TEST_F(QueryTest, FiniteRaysFindWhatTheUnlimitedRayFindsWithinTheirLength) {
    // With a cell of 4 the terrain reaches from x = -80 to 76 and z = -60 to 56, while origins are
    // drawn from -90 to 90, so some rays start beyond its edge. The mesa is the disc of samples
    // within 3 of (25, 9), raised to 30.
    constexpr int kW = 40, kD = 30;
    std::vector<float> heights(static_cast<std::size_t>(kW * kD));
    for (int z = 0; z < kD; ++z)
        for (int x = 0; x < kW; ++x)
            heights[static_cast<std::size_t>(z * kW + x)] =
                (x - 25) * (x - 25) + (z - 9) * (z - 9) <= 9
                    ? 30.0f
                    : 2.0f * std::sin(0.4f * static_cast<float>(x)) * std::cos(0.3f * static_cast<float>(z));
    object("Terrain", {-80.0f, 0.0f, -60.0f}).addComponent<HeightFieldCollider>().setHeights(kW, kD, 4.0f, heights);
    floor({-40.0f, 4.0f, 0.0f}, Vec3(6.0f), "Box");
    boxBody("Flier", {0.0f, 60.0f, 0.0f}, Vec3(3.0f));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-90.0f, 90.0f), height(-5.0f, 80.0f), unit(-1.0f, 1.0f),
        length(1.0f, 120.0f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vec3 origin(across(rng), height(rng), across(rng));
        // The 0.3 taken off y tilts the rays downward on average, so more of them reach the
        // ground.
        const Vec3 direction(unit(rng), unit(rng) - 0.3f, unit(rng));
        const float reach = length(rng);
        RayHit full, finite;
        const bool inFull = world->raycast(origin, direction, kUnlimited, full);
        // Within 0.01 of the ray's end either answer is acceptable, so such rays are skipped and
        // count neither as hits nor as misses.
        if (inFull && std::fabs(full.distance - reach) < 1e-2f) continue;  // at the end: rounding decides
        const bool expected = inFull && full.distance < reach;
        SCOPED_TRACE(testing::Message() << "ray " << i << " from " << origin.x << "," << origin.y << "," << origin.z
                                        << " reach " << reach);
        ASSERT_EQ(world->raycast(origin, direction, reach, finite), expected);
        ASSERT_EQ(world->raycast(origin, direction, reach), expected);
        if (!expected) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_EQ(finite.collider, full.collider);
        // The tolerance grows with distance: 0.002 at 1 unit, 0.1 at 99.
        EXPECT_NEAR(finite.distance, full.distance, 1e-3f * (1.0f + full.distance));
    }
    // Guards against a test that proves little: if changed numbers made nearly all rays hit, or
    // nearly all miss, one side of the comparison would hardly be exercised.
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
}

TEST_F(QueryTest, MeshColliderIsHitOnEitherFace) {
    SceneObject& ramp = object("Ramp", {0.0f, 0.0f, 0.0f});
    // Both triangles are wound so that their geometric normal points up: (v2 - v0) × (v1 - v0) is
    // along +y. The ray from below must still hit, and gets the normal turned towards it, -y.
    ramp.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RayHit hit;
    ASSERT_TRUE(world->raycast({1, 10, 1}, {0, -1, 0}, kUnlimited, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(world->raycast({1, -3, 1}, {0, 1, 0}, kUnlimited, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    MeshCollider& broken = object("Broken").addComponent<MeshCollider>();
    broken.setMesh({{0, 0, 0}}, {0, 1, 2});  // indices past the vertices: no shape, logged
    // The ray starts at y = 0.5, above the ramp and heading up, so only a shape wrongly made for
    // the broken mesh could be hit.
    EXPECT_FALSE(world->raycast({0, 0.5f, 0}, {0, 1, 0}));
}

TEST_F(QueryTest, SphereOverlapFindsWhatTouchesIt) {
    floor();                                                   // top face at y = 0
    SceneObject& ball = object("Ball", {0.0f, 3.0f, 0.0f});   // radius 1
    ball.addComponent<SphereCollider>(1.0f);
    SceneObject& hidden = floor({5.0f, 3.0f, 0.0f}, Vec3(1.0f), "Hidden");
    hidden.setLayer(kIgnoreRaycastLayer);
    RigidBody& box = boxBody("Box", {-5.0f, 3.0f, 0.0f});
    struct Case {
        Vec3 centre;
        float radius;
        LayerMask mask;
        std::vector<std::string> found;
    };
    // Each sphere is sized to just reach or just miss. The floor's top is at 0 and the ball's
    // bottom at 2, so a centre at 1.5 with radius 1.6 spans -0.1 to 3.1 and touches both, while
    // radius 0.6 reaches 2.1 and touches just the ball.
    const Case cases[] = {
        {{0, 0.3f, 0}, 0.4f, kAllLayers, {"Floor"}},
        {{0, 0.5f, 0}, 0.4f, kAllLayers, {}},
        {{0, 1.5f, 0}, 0.6f, kAllLayers, {"Ball"}},
        {{0, 1.5f, 0}, 1.6f, kAllLayers, {"Floor", "Ball"}},
        {{5, 3, 0}, 0.2f, kAllLayers, {"Hidden"}},
        {{5, 3, 0}, 0.2f, kDefaultRaycastLayers, {}},
        {{-4.3f, 3, 0}, 0.25f, kAllLayers, {"Box"}},  // a body's compound child
        {{-5, 3, 0}, 0.1f, kAllLayers, {"Box"}},      // wholly inside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " r " << c.radius);
        std::vector<Collider*> out;
        EXPECT_EQ(world->overlapSphere(c.centre, c.radius, out, c.mask), c.found.size());
        std::vector<std::string> names;
        for (Collider* col : out) names.push_back(col->object().name());
        // The order is part of the contract here: Floor was created before Ball and must come
        // first in the list.
        EXPECT_EQ(names, c.found) << "in registration order";
        EXPECT_EQ(world->checkSphere(c.centre, c.radius, c.mask), !c.found.empty());
    }
    Collider* one[1] = {nullptr};
    // The span holds one pointer, yet the return value is the full count of 2, so a caller can
    // tell that its buffer was too small.
    EXPECT_EQ(world->overlapSphere({0, 1.5f, 0}, 1.6f, std::span<Collider*>(one), kAllLayers), 2u);
    EXPECT_EQ(one[0]->object().name(), "Floor") << "as many as fit";
    (void)box;
}

TEST_F(QueryTest, QueriesAllocateNothingOnceWarm) {
    std::vector<float> heights(64 * 64);
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(i % 7) * 0.3f;
    object("Terrain", {-100.0f, 0.0f, -100.0f}).addComponent<HeightFieldCollider>().setHeights(64, 64, 4.0f, heights);
    std::vector<RigidBody*> planes;
    for (int i = 0; i < 11; ++i) {
        SceneObject& plane = object("Plane", {static_cast<float>(i) * 8.0f, 30.0f, 0.0f});
        plane.addComponent<BoxCollider>(Vec3(1.0f, 1.0f, 4.0f));
        SceneObject& wings = plane.createChild("Wings");
        wings.addComponent<BoxCollider>(Vec3(6.0f, 0.2f, 1.0f));
        planes.push_back(&plane.addComponent<RigidBody>());
        planes.back()->setUseGravity(false);
    }
    for (int i = 0; i < 30; ++i) triggerBox("Ring", {static_cast<float>(i) * 5.0f, 15.0f, 20.0f}, Vec3(4.0f));
    // Steps run before the measurement, so that what the world sets up on its first steps is not
    // counted against the queries.
    steps(3);
    auto queries = [&] {
        int hits = 0;
        for (RigidBody* p : planes) {
            RayHit hit;
            // Starts 10 below the plane, at y = 20, and so meets the terrain. The next ray starts
            // 5 above and meets the plane itself; the sphere is centred on the plane.
            hits += world->raycast(p->position() - Vec3(0, 10, 0), {0, -1, 0}, kUnlimited, hit, kDefaultRaycastLayers);
            hits += world->raycast(p->position() + Vec3(0, 5, 0), {0, -1, 0}, 20.0f, hit);
            hits += world->checkSphere(p->position(), 2.0f, kAllLayers);
        }
        hits += world->checkSphere({0, 15, 20}, 3.0f, kAllLayers, TriggerQuery::Collide);  // a ring
        hits += world->checkSphere({5, 1.0f, 5}, 1.0f, kAllLayers);                        // the terrain
        return hits;
    };
    const int warm = queries();
    // Three hits for each of the 11 planes plus the ring and the terrain make 35. A query that
    // missed might skip the work whose allocations are to be counted, so the test stops here if
    // one does.
    ASSERT_EQ(warm, 3 * 11 + 2);
    startCountingAllocations();
    int hits = 0;
    for (int round = 0; round < 5; ++round) hits += queries();
    const long allocations = stopCountingAllocations();
    // Checked after counting has stopped, so that whatever the test macros allocate stays out of
    // the number.
    EXPECT_EQ(hits, 5 * warm);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace eng::test
