#pragma once
// A heap that runs out on purpose: this program's operator new (every form) fails with
// std::bad_alloc while a limit is set and the bytes allocated since then, less the bytes freed
// since then, would pass it. Freeing a large block (128 KiB or more) makes room again, as
// returning it to the system does on a real full machine; small blocks freed make none (the
// harshest case: the heap's free lists never fit what is asked next). C code's malloc (SDL, the
// C library) is left alone.

#include <cstddef>

namespace test_support {

/// From now on, operator new gives at most `bytes` more than it gets back in large blocks.
void limitHeap(std::size_t bytes);
/// No limit any more.
void unlimitHeap();
/// How many allocations the limit refused since limitHeap.
std::size_t refusedAllocations();

}  // namespace test_support
