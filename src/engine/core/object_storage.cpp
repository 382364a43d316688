#include "engine/core/object_storage.h"

#include <new>

namespace engine::detail {
namespace {

// Size classes of 16 bytes up to 1 KiB; larger blocks go to the heap and back.
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 64;

// A free block holds the link to the next free block of its class.
struct FreeBlock {
    FreeBlock* next;
};

// Plain pointers, set up before any code runs and never torn down: objects destroyed late in
// the process still find their lists. The blocks stay reachable until the process ends.
FreeBlock* freeLists[kClasses] = {};

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block goes back to the heap, so that a use after destruction is
// still reported instead of landing in the next object of that size.
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

std::size_t sizeClass(std::size_t bytes) {
    return (bytes + kClassBytes - 1) / kClassBytes;
}

}  // namespace

void* takeObjectBlock(std::size_t bytes) {
    const std::size_t c = sizeClass(bytes);
    if (!kRecycle || c == 0 || c > kClasses) return ::operator new(bytes);
    if (FreeBlock* b = freeLists[c - 1]) {
        freeLists[c - 1] = b->next;
        return b;
    }
    return ::operator new(c * kClassBytes);
}

void giveObjectBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = sizeClass(bytes);
    if (!kRecycle || c == 0 || c > kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = freeLists[c - 1];
    freeLists[c - 1] = b;
}

}  // namespace engine::detail
