/*
 * Counts heap allocations through replacement allocation functions that call note() and pass the
 * request on to the real allocator. PEEPSTER_COUNT_MALLOC picks one of two builds: with it, the
 * malloc family is replaced and operator new calls glibc's entry points directly; without it, only
 * operator new is replaced, on top of the standard malloc. note() feeds one process-wide counter,
 * so callers measure a stretch by subtracting two readings of allocationCount(). Every operator
 * delete here ends in free, so each operator new must take its block from the malloc side.
 */
#include "support/alloc_counter.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PEEPSTER_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define PEEPSTER_COUNT_MALLOC 0
#endif
#endif
#if !defined(PEEPSTER_COUNT_MALLOC) && defined(__GLIBC__)
// The replacements below call glibc's __libc_ functions, so a build with another C library falls
// through to 0.
#define PEEPSTER_COUNT_MALLOC 1
#endif
#ifndef PEEPSTER_COUNT_MALLOC
#define PEEPSTER_COUNT_MALLOC 0
#endif

namespace {

// Both atomics are constant-initialised, so they are ready even for allocations made by static
// initialisers before main.
std::atomic<uint64_t> allocations{0};
std::atomic<bool> trapping{false};

// Runs inside malloc itself, so it must not allocate: that would call it again without end.
void note() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (trapping.load(std::memory_order_relaxed)) std::raise(SIGTRAP);
}

}  // namespace

namespace bench {
uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
bool countsMalloc() {
    return PEEPSTER_COUNT_MALLOC != 0;
}
void trapAllocations(bool on) {
    // The environment is read once, on the first call; setting the variable later has no effect.
    static const bool wanted = std::getenv("PEEPSTER_ALLOC_TRAP") != nullptr;
    trapping.store(on && wanted, std::memory_order_relaxed);
}
}  // namespace bench

#if PEEPSTER_COUNT_MALLOC
// glibc's allocator under its own names: the program's malloc family counts, then hands over.
// glibc supports replacing malloc this way (the whole family, so that no pointer crosses from
// one allocator to another).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* __libc_memalign(size_t align, size_t size);

void* malloc(size_t size) {
    note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    // Size 0 asks for no new memory and is not counted. Any other size counts as one allocation,
    // even if the block stays in place.
    if (size) note();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t align, size_t size) {
    note();
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) {
    note();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
    // Refuses an alignment that is not a power of two before anything is counted: for 24, 24 & 23
    // is 16, not 0.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
    note();
    void* p = __libc_memalign(align, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void* valloc(size_t size) {
    note();
    return __libc_memalign(4096, size);
}
}

// operator new goes through malloc, which counts.
void* operator new(std::size_t size) {
    // Calls __libc_malloc rather than the malloc above, so the note() here is the only count;
    // going through malloc would count each new twice. Size 0 becomes 1 because operator new owes
    // a non-null pointer even then.
    if (void* p = __libc_malloc(size ? size : 1)) {
        note();
        return p;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    auto a = static_cast<std::size_t>(align);
    if (void* p = __libc_memalign(a, size ? size : 1)) {
        note();
        return p;
    }
    throw std::bad_alloc();
}
#else
void* operator new(std::size_t size) {
    note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    note();
    auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 *
    // 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
#endif

void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// The nothrow forms too, so that no block of another allocator's operator new reaches this
// operator delete (the sanitizers' own operator new marks its blocks).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The exception has to stop here, since leaving a noexcept function would terminate the
    // program.
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, align);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
