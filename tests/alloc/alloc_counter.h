#pragma once
// Heap allocations made by this test program since it started (a replacement operator new).

#include <cstdint>

namespace alloc_test {

/// Allocations made by this process so far.
uint64_t allocationCount();

}  // namespace alloc_test
