#pragma once
// Heap allocations counted by the program's replaced global operator new
// (tests/support/CountingNew.cpp). Only the allocation test programs link
// that file, so the replacement touches no other test.
namespace testsupport {

long allocationCount();

}  // namespace testsupport
