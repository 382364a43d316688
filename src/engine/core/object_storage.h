#pragma once
// Storage of game objects and components, kept for reuse by size. A scene reload destroys and
// builds again the same few hundred objects and components (a pool's stock, the frame's
// widgets), and each one of them was a heap allocation and a release; the storage that the old
// scene gives back serves the new one. Used through the class-level operator new and delete of
// GameObject and Component only; all of them are made and destroyed on the engine's thread.

#include <cstddef>

namespace engine::detail {

/// A block of at least `bytes` bytes, aligned as operator new aligns, from the blocks given
/// back (or the heap when none of that size is free).
void* takeObjectBlock(std::size_t bytes);
/// Gives back a block that takeObjectBlock(bytes) returned, with the same `bytes`.
void giveObjectBlock(void* block, std::size_t bytes) noexcept;

}  // namespace engine::detail
