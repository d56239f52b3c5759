// The terrain's block height ranges only ever skip triangles that cannot
// meet a query's box, and wheels over a terrain still find it wherever its
// heights reach them, though a body high above it casts no wheel ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/TerrainShape.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

// A bumpy 40 x 30 field: gentle waves, and a flat-topped mesa 30 high
// around sample (25, 9).
std::vector<float> bumps(int w, int d) {
    std::vector<float> h(static_cast<std::size_t>(w * d));
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            const bool mesa = (x - 25) * (x - 25) + (z - 9) * (z - 9) <= 9;
            h[static_cast<std::size_t>(z * w + x)] =
                mesa ? 30.0f : 2.0f * std::sin(0.4f * static_cast<float>(x)) * std::cos(0.3f * static_cast<float>(z));
        }
    return h;
}

// The triangles that meet the box, by their first corner.
struct Meeting final : btTriangleCallback {
    Meeting(btVector3 lo, btVector3 hi) : low(lo), high(hi) {}
    void processTriangle(btVector3* t, int, int) override {
        if (TestTriangleAgainstAabb2(t, low, high)) met.insert({t[0].x(), t[0].y(), t[0].z(), t[1].x(), t[2].z()});
    }
    btVector3 low, high;
    std::set<std::tuple<float, float, float, float, float>> met;
};

TEST(TerrainShapeTest, SkipsOnlyTrianglesThatCannotMeetTheBox) {
    constexpr int kW = 40, kD = 30;
    const std::vector<float> heights = bumps(kW, kD);
    float low = heights[0], high = heights[0];
    for (float h : heights) low = std::min(low, h), high = std::max(high, h);
    detail::TerrainShape terrain(kW, kD, heights.data(), low, high);
    btHeightfieldTerrainShape plain(kW, kD, heights.data(), low, high, 1, true);
    for (btHeightfieldTerrainShape* s : {static_cast<btHeightfieldTerrainShape*>(&terrain), &plain})
        s->setLocalScaling(btVector3(4.0f, 1.0f, 4.0f));
    // Boxes in the shape's frame (centred on the field's bounds: x -78..78, z -58..58).
    struct Case {
        const char* what;
        btVector3 low, high;
        bool any;  // whether any triangle meets it
    };
    const float mid = 0.5f * (low + high);
    const Case cases[] = {
        {"high above the waves", {-60, 20 - mid, -40}, {-50, 24 - mid, -30}, false},
        {"touching the waves", {-60, -1 - mid, -40}, {-50, 1 - mid, -30}, true},
        {"below everything", {-60, low - 5 - mid, -40}, {-50, low - 1 - mid, -30}, false},
        {"on the mesa's top", {18, 29 - mid, -26}, {26, 31 - mid, -18}, true},
        {"against the mesa's cliff", {33, 10 - mid, -24}, {37, 15 - mid, -20}, true},
        {"above the mesa", {18, high + 1 - mid, -26}, {26, high + 3 - mid, -18}, false},
        {"across block borders", {-6, -2 - mid, -6}, {6, 2 - mid, 6}, true},
        {"partly off the field", {70, -3 - mid, 50}, {90, 3 - mid, 70}, true},
        {"wholly off the field", {100, -3 - mid, 100}, {110, 3 - mid, 110}, false},
    };
    for (const Case& c : cases) {
        Meeting fromTerrain(c.low, c.high), fromPlain(c.low, c.high);
        terrain.processAllTriangles(&fromTerrain, c.low, c.high);
        plain.processAllTriangles(&fromPlain, c.low, c.high);
        EXPECT_EQ(fromTerrain.met, fromPlain.met) << c.what;
        EXPECT_EQ(!fromPlain.met.empty(), c.any) << c.what;
        EXPECT_EQ(terrain.mayTouch(c.low, c.high) || fromPlain.met.empty(), true) << c.what << ": met but skipped";
    }
}

struct TerrainWheelTest : PhysicsFixture, ::testing::Test {
    TerrainWheelTest() {
        object("Terrain", {-80.0f, 0.0f, -60.0f}).addComponent<HeightFieldCollider>().setHeights(40, 30, 4.0f, bumps(40, 30));
    }
    RigidBody& cart(Vec3 at) {
        SceneObject& o = object("Cart", at);
        o.addComponent<BoxCollider>(Vec3(2.0f, 0.5f, 3.0f));
        RigidBody& body = o.addComponent<RigidBody>();
        for (const Vec3 mount : {Vec3(-0.8f, -0.3f, 1.0f), Vec3(0.8f, -0.3f, 1.0f), Vec3(0.0f, -0.3f, -1.2f)}) {
            SceneObject& w = o.createChild("Wheel");
            w.placement().setLocalPosition(mount);
            WheelCollider& wheel = w.addComponent<WheelCollider>();
            wheel.setRadius(0.4f);
            wheel.setSuspensionDistance(0.3f);
            wheel.setSpring(40.0f);
            wheel.setDamper(6.0f);
            wheels.push_back(&wheel);
        }
        return body;
    }
    bool allGrounded() const {
        for (const WheelCollider* w : wheels)
            if (!w->isGrounded()) return false;
        return true;
    }
    std::vector<WheelCollider*> wheels;
};

TEST_F(TerrainWheelTest, WheelsFindTheTerrainOnTheWavesAndOnAMesaButNotHighAbove) {
    // The mesa's top is at height 30 around (20, -24) in the world.
    struct Case {
        const char* where;
        Vec3 drop;
    };
    for (const Case c : {Case{"on the waves", {-50.0f, 4.0f, -30.0f}}, Case{"on the mesa", {20.0f, 31.5f, -24.0f}}}) {
        RigidBody& body = cart(c.drop);
        body.setUseGravity(true);
        steps(150);
        EXPECT_TRUE(allGrounded()) << c.where;
        // Lifted high above the terrain it flies free of it, then lands again.
        body.setUseGravity(false);
        body.setVelocity(Vec3(0.0f));
        body.setPosition(c.drop + Vec3(0.0f, 60.0f, 0.0f));
        step();
        EXPECT_FALSE(std::any_of(wheels.begin(), wheels.end(), [](const WheelCollider* w) { return w->isGrounded(); })) << c.where;
        body.setPosition(c.drop);
        body.setUseGravity(true);
        steps(150);
        EXPECT_TRUE(allGrounded()) << c.where << ", back down";
        body.object().destroy();
        wheels.clear();
        step();
    }
}

// A body whose whole bound is clear of the heights under it skips its
// children's terrain walks; it must still land wherever it comes down, and
// after it has left the terrain's bound altogether.
TEST_F(TerrainWheelTest, BodiesLandOnTheTerrainAfterFlyingClearOfItAndAfterLeavingItsBound) {
    SceneObject& glider = object("Glider", {-50.0f, 8.0f, -30.0f});
    for (const auto& [name, size, at] : {std::tuple{"Hull", Vec3(2.0f, 0.5f, 3.0f), Vec3(0.0f)},
                                         std::tuple{"Wing", Vec3(6.0f, 0.2f, 1.0f), Vec3(0.0f, 0.4f, 0.3f)}}) {
        SceneObject& part = glider.createChild(name);
        part.placement().setLocalPosition(at);
        part.addComponent<BoxCollider>(size);
    }
    RigidBody& body = glider.addComponent<RigidBody>();
    body.setUseGravity(false);
    const auto landsOnTheWaves = [&](const char* when) {
        body.setVelocity(Vec3(0.0f));
        body.setUseGravity(true);
        steps(200);
        const float y = body.object().placement().position().y;
        EXPECT_GT(y, -2.5f) << when << ": fell through";
        EXPECT_LT(y, 3.0f) << when << ": did not come down";
        EXPECT_LT(glm::length(body.velocity()), 0.2f) << when << ": not at rest";
    };
    // Low over the waves but clear of them: nothing touches it.
    body.setVelocity(Vec3(10.0f, 0.0f, 0.0f));
    steps(100);
    EXPECT_NEAR(body.object().placement().position().y, 8.0f, 1e-4f);
    EXPECT_NEAR(body.object().placement().position().x, -30.0f, 1e-2f);
    landsOnTheWaves("after flying clear");
    // Far above the terrain's bound, then dropped back over the waves.
    body.setUseGravity(false);
    body.setPosition(Vec3(-40.0f, 200.0f, -20.0f));
    steps(5);
    body.setPosition(Vec3(-40.0f, 5.0f, -20.0f));
    landsOnTheWaves("after leaving its bound");
}

}  // namespace
}  // namespace eng::test
