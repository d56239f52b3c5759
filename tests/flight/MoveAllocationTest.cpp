// Move allocates nothing: this program replaces the global operator new and
// delete with counting versions and counts what a few hundred Move calls in
// steady flight allocate (only inside the calls, not in the engine step
// around them). It is its own test program so the counting replacement
// touches no other test.
#include <gtest/gtest.h>


#include "tests/flight/FlightTestSupport.h"
#include "tests/flight/MoveDriver.h"
#include "tests/support/CountingNew.h"


namespace flight::test {
namespace {

using MoveAllocationTest = FlightFixture;

TEST_F(MoveAllocationTest, TheCounterSeesAllocations) {
    const long before = testsupport::allocationCount();
    auto* p = new int(7);
    EXPECT_EQ(testsupport::allocationCount() - before, 1);
    delete p;
}

TEST_F(MoveAllocationTest, SteadyFlightMovesAllocateNothing) {
    buildRunway(*scene);
    TestPlane plane = buildTestPlane(*scene, {0.0f, 150.0f, 0.0f});
    plane.body->setVelocity({0.0f, 0.0f, 100.0f});
    auto& driver = plane.object->addComponent<MoveDriver>();
    driver.throttle = 1.0f;
    driver.pitch = -0.05f;
    driver.roll = 0.02f;
    driver.yaw = 0.01f;

    long allocated = 0;
    int counted = 0;
    driver.around = [&] {
        const long before = testsupport::allocationCount();
        driver.move();
        allocated += testsupport::allocationCount() - before;
        ++counted;
    };
    steps(400);  // from the very first call on
    EXPECT_EQ(counted, 400);
    EXPECT_EQ(allocated, 0);
    EXPECT_GT(plane.controller->ForwardSpeed(), 50.0f) << "still flying";
    EXPECT_GT(plane.controller->Altitude(), 50.0f);
}

}  // namespace
}  // namespace flight::test
