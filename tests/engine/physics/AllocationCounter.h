#pragma once
// Counts heap allocations made between start and stop: ours (through the
// replaced global operator new of this test program) and Bullet's (through
// its allocator hooks, installed by the first start).
namespace eng::test {

void startCountingAllocations();
long stopCountingAllocations();  // the number made since the start

}  // namespace eng::test
