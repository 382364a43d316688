// Box2D's allocation functions, in place of the library's: Box2D calls them through the dynamic
// linker, so a definition in the program (or in libpeepster.so, which exports them) is found
// before the library's own (as with the step timer, box2d_timer.cpp).
//
// A block the heap refuses comes from a static reserve instead (bump-allocated, reused once
// every block in it is back), and the shortage is marked for PhysicsWorld::step to report after
// Box2D is done. Only when the reserve runs dry too is there no way on: Box2D would crash on a
// null block, so the process ends with a line saying why.

#include "engine/physics/box2d_memory.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine::detail {
namespace {

void* heapAllocate(std::size_t size) {
    return ::operator new(size, std::nothrow);
}

std::atomic<Box2DAllocate> allocateFn{&heapAllocate};
std::atomic<bool> shortage{false};

struct Reserve {
    std::mutex mutex;
    std::size_t used = 0;  // bump offset
    std::size_t live = 0;  // blocks handed out and not yet back
    alignas(16) unsigned char bytes[kBox2DReserveBytes];

    bool holds(const void* p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
        return a >= begin && a < begin + sizeof bytes;
    }
};

Reserve& reserve() {
    static Reserve r;  // zero-initialised, untouched (no resident pages) until Box2D needs it
    return r;
}

[[noreturn]] void reserveExhausted() {
    static const char kText[] =
        "peepster: out of memory inside the physics engine (its reserve is used up); stopping\n";
    (void)!write(2, kText, sizeof kText - 1);
    std::abort();
}

// Unused in the web build, which keeps Box2D's own allocation functions (see below).
[[maybe_unused]] void* fromReserve(std::size_t size) {
    Reserve& r = reserve();
    const std::size_t rounded = (size + 15) & ~std::size_t{15};
    std::lock_guard<std::mutex> lock(r.mutex);
    if (rounded > sizeof r.bytes - r.used) reserveExhausted();
    void* p = r.bytes + r.used;
    r.used += rounded;
    ++r.live;
    shortage.store(true, std::memory_order_relaxed);
    return p;
}

[[maybe_unused]] void release(void* p) {
    Reserve& r = reserve();
    if (!r.holds(p)) {
        ::operator delete(p);
        return;
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    if (--r.live == 0) r.used = 0;
}

}  // namespace

void setBox2DAllocate(Box2DAllocate allocate) {
    allocateFn.store(allocate ? allocate : &heapAllocate);
}

bool takeBox2DShortage() {
    return shortage.exchange(false, std::memory_order_relaxed);
}

bool box2dHeapHasRoom() {
    void* probe = allocateFn.load()(kBox2DReserveBytes);
    if (!probe) return false;
    ::operator delete(probe);
    return true;
}

std::size_t box2dReserveInUse() {
    Reserve& r = reserve();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.used;
}

}  // namespace engine::detail

#ifndef __EMSCRIPTEN__
// The web build links Box2D statically, where the library's own definitions stay.
#pragma GCC visibility push(default)
#include <box2d/b2_settings.h>

void* b2Alloc_Default(int32 size) {
    const auto bytes = static_cast<std::size_t>(size > 0 ? size : 1);
    if (void* p = engine::detail::allocateFn.load(std::memory_order_relaxed)(bytes)) return p;
    return engine::detail::fromReserve(bytes);
}

void b2Free_Default(void* mem) {
    if (mem) engine::detail::release(mem);
}
#pragma GCC visibility pop
#endif
