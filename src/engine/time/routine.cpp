/*
 * Recycles coroutine frames through per-thread free lists, one per size class, with both operators
 * deriving the class from the frame size.
 */
#include "engine/time/routine.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

// Frames are pooled in size classes of 64 bytes up to 2 KiB; larger ones use the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;

struct FramePool {
    std::array<std::vector<void*>, kClasses> free;
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};

FramePool& pool() {
    thread_local FramePool p;
    return p;
}

// Rounds up: 64 bytes give class 1, 65 give class 2.
std::size_t sizeClass(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = sizeClass(size);
    if (c == 0 || c > kClasses) return ::operator new(size);
    auto& list = pool().free[c - 1];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    // Allocates the whole class size, since a later, larger frame of the same class may reuse the
    // block.
    return ::operator new(c * kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = sizeClass(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(frame);
        return;
    }
    auto& list = pool().free[c - 1];
    // Growing the list can throw, which must not leave this noexcept function; the frame then goes
    // to the heap.
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

}  // namespace engine
