#pragma once
// Counts heap allocations through a replacement global operator new, so a benchmark can report
// allocations per frame.

#include <cstdint>

namespace bench {

/// Allocations made by this process since it started.
uint64_t allocationCount();

}  // namespace bench
