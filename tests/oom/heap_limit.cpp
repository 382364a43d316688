/*
 * Replaces the program's global operator new and delete so that a test can make memory run out at
 * a chosen moment. The forms of new end in take, which gets a block from malloc or aligned_alloc
 * and, while a limit is set, charges it against a shared byte count. The forms of delete end in
 * give, which credits large blocks back to that count. A test calls limitHeap, runs its code, and
 * may read refusedAllocations even after unlimitHeap, since only the next limitHeap resets the
 * count.
 */
#include "heap_limit.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> limited{false};
std::atomic<long long> room{0};  // bytes left under the limit; may go above it as memory is freed
std::atomic<std::size_t> refused{0};
// Only a large block's memory goes back to the system when it is freed (the C library maps and
// unmaps those); a small one stays in the heap's lists, so freeing it makes no room here.
constexpr long long kReturnedBlock = 128 << 10;

// Gives nullptr both when the C library has no memory and when the limit refuses the block; only
// the second case is counted in `refused`.
void* take(std::size_t size, std::size_t align) {
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer for size 0.
    if (size == 0) size = 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 163 / 64 * 64 = 128.
    void* p = align <= alignof(std::max_align_t) ? std::malloc(size)
                                                 : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) return nullptr;
    if (limited.load(std::memory_order_relaxed)) {
        // Charges the block's usable size, not the size asked for, because give has only the
        // pointer and must arrive at the same number.
        const auto bytes = static_cast<long long>(malloc_usable_size(p));
        // fetch_sub returns the value before the subtraction, so checking and charging are one
        // atomic step. With 100 bytes of room, a block of 120 sees 100 < 120 and its charge is put
        // back; a block of exactly 100 passes.
        if (room.fetch_sub(bytes, std::memory_order_relaxed) < bytes) {
            room.fetch_add(bytes, std::memory_order_relaxed);
            std::free(p);
            refused.fetch_add(1, std::memory_order_relaxed);
            return nullptr;
        }
    }
    return p;
}

void give(void* p) noexcept {
    if (!p) return;
    if (limited.load(std::memory_order_relaxed)) {
        // The size has to be read before the block is freed. A block taken before the limit was
        // set is credited too.
        const auto bytes = static_cast<long long>(malloc_usable_size(p));
        if (bytes >= kReturnedBlock) room.fetch_add(bytes, std::memory_order_relaxed);
    }
    std::free(p);
}

void* takeOrThrow(std::size_t size, std::size_t align) {
    if (void* p = take(size, align)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace test_support {

void limitHeap(std::size_t bytes) {
    // A second call starts afresh: charges and refusals from an earlier limit are dropped.
    room.store(static_cast<long long>(bytes));
    refused.store(0);
    limited.store(true);
}

void unlimitHeap() {
    limited.store(false);
}

std::size_t refusedAllocations() {
    return refused.load();
}

}  // namespace test_support

// Alignment 0 is below any real one, so take uses plain malloc.
void* operator new(std::size_t size) {
    return takeOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return takeOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return takeOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return takeOrThrow(size, static_cast<std::size_t>(a));
}
// The nothrow forms call take directly, so a refusal reaches the caller as nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return take(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return take(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return take(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return take(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    give(p);
}
void operator delete[](void* p) noexcept {
    give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    give(p);
}
// free accepts blocks from aligned_alloc as well as malloc, so the aligned forms need no path of
// their own.
void operator delete(void* p, std::align_val_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    give(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    give(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    give(p);
}
