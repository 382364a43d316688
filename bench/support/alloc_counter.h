#pragma once
// Counts heap allocations, so a benchmark can report allocations per frame. Counted is every
// allocation of the process, whoever makes it: the global operator new and C's malloc family
// (malloc, calloc, realloc, aligned_alloc, memalign, posix_memalign, valloc), which SDL, SDL_ttf,
// FreeType and HarfBuzz allocate through. Under a sanitizer, which owns malloc itself, only
// operator new is counted.

#include <cstdint>

namespace bench {

/// Allocations made by this process since it started.
uint64_t allocationCount();

/// Whether allocations by C code (SDL and the libraries under it) are counted too.
bool countsMalloc();

/// While set, and the environment variable PEEPSTER_ALLOC_TRAP is set, every allocation raises
/// SIGTRAP: run the benchmark under gdb to see who allocates in the frames that should not.
void trapAllocations(bool on);

}  // namespace bench
