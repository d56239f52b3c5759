// The virtual axis registry: names read 0 / released until registered; the
// last registration of a name owns it, and an earlier producer's objects
// then reach nobody.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/AxisRegistry.h"

namespace eng {
namespace {

// A stick producer as the flight controls write one: it owns three axes and
// takes the names over when it is created.
struct StickProducer {
    std::shared_ptr<VirtualAxis> x, y, yaw;
    explicit StickProducer(AxisRegistry& registry) {
        for (const char* name : {"Mouse X", "Mouse Y", "Horizontal"})
            if (registry.axisExists(name)) registry.unregisterAxis(name);
        x = std::make_shared<VirtualAxis>("Mouse X");
        y = std::make_shared<VirtualAxis>("Mouse Y");
        yaw = std::make_shared<VirtualAxis>("Horizontal");
        for (auto* a : {&x, &y, &yaw}) {
            registry.registerAxis(*a);
            (*a)->reset();
        }
    }
    void write(float sx, float sy) {
        x->update(sx);
        y->update(sy);
        yaw->update(sx);
    }
};

TEST(AxisRegistryTest, UnregisteredNamesReadZeroAndReleased) {
    AxisRegistry registry;
    EXPECT_EQ(registry.axis("Vertical"), 0.0f);
    EXPECT_FALSE(registry.button("Fire1"));
    EXPECT_FALSE(registry.axisExists("Vertical"));

    auto throttle = registry.createAxis("Vertical");
    auto brake = registry.createButton("Fire1");
    throttle->update(0.75f);
    brake->press();
    EXPECT_EQ(registry.axis("Vertical"), 0.75f);
    EXPECT_TRUE(registry.button("Fire1"));

    registry.unregisterAxis("Vertical");
    registry.unregisterButton("Fire1");
    EXPECT_EQ(registry.axis("Vertical"), 0.0f);
    EXPECT_FALSE(registry.button("Fire1"));
    registry.unregisterAxis("Vertical");  // twice: no effect
}

TEST(AxisRegistryTest, SecondProducerTakesTheNamesOverAndTheFirstReachesNobody) {
    AxisRegistry registry;
    StickProducer first(registry);
    first.write(0.4f, -0.2f);
    EXPECT_FLOAT_EQ(registry.axis("Mouse X"), 0.4f);
    EXPECT_FLOAT_EQ(registry.axis("Mouse Y"), -0.2f);

    StickProducer second(registry);  // resets its own axes to 0 on creation
    EXPECT_EQ(registry.axis("Mouse X"), 0.0f);
    EXPECT_EQ(registry.axis("Horizontal"), 0.0f);

    first.write(1.0f, 1.0f);  // reaches nobody
    EXPECT_EQ(registry.axis("Mouse X"), 0.0f);
    EXPECT_EQ(registry.axis("Mouse Y"), 0.0f);
    EXPECT_EQ(first.x->value(), 1.0f);  // kept in its own object only

    second.write(-0.5f, 0.25f);
    EXPECT_FLOAT_EQ(registry.axis("Mouse X"), -0.5f);
    EXPECT_FLOAT_EQ(registry.axis("Mouse Y"), 0.25f);
    EXPECT_FLOAT_EQ(registry.axis("Horizontal"), -0.5f);
}

TEST(AxisRegistryTest, RegisteringWithoutUnregisteringAlsoTakesOverAndValuesOutliveTheProducer) {
    AxisRegistry registry;
    auto old = registry.createAxis("Vertical");
    auto fresh = std::make_shared<VirtualAxis>("Vertical");
    registry.registerAxis(fresh);
    old->update(1.0f);
    EXPECT_EQ(registry.axis("Vertical"), 0.0f);

    auto oldButton = registry.createButton("Fire1");
    registry.registerButton(std::make_shared<VirtualButton>("Fire1"));
    oldButton->press();
    EXPECT_FALSE(registry.button("Fire1"));

    {
        StickProducer gone(registry);
        gone.write(0.3f, 0.6f);
    }  // the producer went away without unregistering
    EXPECT_FLOAT_EQ(registry.axis("Mouse Y"), 0.6f);
}

}  // namespace
}  // namespace eng
