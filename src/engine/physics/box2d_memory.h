#pragma once
// Box2D's memory (box2d_memory.cpp): its blocks come from the heap, and from a reserve when the
// heap refuses one, because Box2D can take neither a null block (it writes through it) nor an
// exception (it raises a capacity before it allocates, so a throw leaves it inconsistent). A
// world that had to draw on the reserve is consistent; PhysicsWorld::step then ends with
// std::bad_alloc and keeps out of Box2D until the heap has room again.

#include <cstddef>

namespace engine::detail {

/// Where Box2D's blocks come from: a block of `size` bytes that ::operator delete releases, or
/// nullptr when there is no memory. The default is ::operator new(size, std::nothrow). Tests set
/// their own to starve Box2D; nullptr puts the default back.
using Box2DAllocate = void* (*)(std::size_t size);
void setBox2DAllocate(Box2DAllocate allocate);

/// The size of the reserve Box2D draws on when the heap refuses a block.
inline constexpr std::size_t kBox2DReserveBytes = std::size_t{1} << 20;

/// Whether a block of Box2D's came from the reserve since the last call; clears the mark.
bool takeBox2DShortage();

/// Whether the heap has room for Box2D to go on: it gives a block the size of the reserve.
bool box2dHeapHasRoom();

/// Bytes of the reserve that Box2D's live blocks hold.
std::size_t box2dReserveInUse();

}  // namespace engine::detail
