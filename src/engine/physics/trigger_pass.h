#pragma once
// Trigger overlaps by sort and sweep: every collider's bounds sorted along x, swept once per
// step; pairs that pass the cheap tests go to an exact test, and the overlaps of this step are
// compared with those of the last to give the pairs that began and ended. Internal to the
// physics bridge; the vectors are kept between steps, so a steady frame allocates nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

class TriggerPass {
public:
    enum : uint8_t { kTrigger = 1, kHasBody = 2 };

    /// One collider as the sweep sees it; the owner refreshes every field before each run.
    struct Entry {
        float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
        uint32_t id = 0;
        int32_t body = -1;  ///< the Rigidbody2D it moves with, -1 for none
        uint8_t flags = 0;
        uint8_t layer = 0;
    };

    /// A pair key: the smaller collider id in the high half.
    static uint64_t key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }
    static uint32_t first(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
    static uint32_t second(uint64_t key) { return static_cast<uint32_t>(key & 0xffffffffu); }

    /// Takes a collider into the sweep (with empty bounds until refreshed).
    void add(uint32_t id);
    /// Takes it out; its overlaps end without being reported.
    void remove(uint32_t id);
    /// The entries in sweep order, for refreshing (and for walking every active collider).
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }
    /// Overlaps found by the last run, sorted.
    const std::vector<uint64_t>& overlaps() const { return prev_; }

    /// Finds the overlaps of every pair with a trigger and a body on at least one side (the two
    /// not on one body); `accept(a, b)` makes the remaining decision (layers, exact shapes).
    /// Appends to `began` and `ended` the pairs that changed since the last run.
    template <class Accept>
    void run(Accept&& accept, std::vector<uint64_t>& began, std::vector<uint64_t>& ended);

private:
    void sortEntries();
    void diff(std::vector<uint64_t>& began, std::vector<uint64_t>& ended);

    std::vector<Entry> entries_;
    std::vector<uint64_t> prev_;
    std::vector<uint64_t> cur_;
};

template <class Accept>
void TriggerPass::run(Accept&& accept, std::vector<uint64_t>& began, std::vector<uint64_t>& ended) {
    sortEntries();
    cur_.clear();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& a = entries_[i];
        for (size_t j = i + 1; j < n; ++j) {
            const Entry& b = entries_[j];
            if (b.minX >= a.maxX) break;  // sorted by minX: nothing further along overlaps a
            const uint8_t f = a.flags | b.flags;
            if ((f & kTrigger) == 0 || (f & kHasBody) == 0) continue;
            if (b.minY >= a.maxY || a.minY >= b.maxY) continue;
            if (a.body >= 0 && a.body == b.body) continue;
            if (!accept(a, b)) continue;
            cur_.push_back(key(a.id, b.id));
        }
    }
    std::sort(cur_.begin(), cur_.end());
    diff(began, ended);
}

}  // namespace engine::detail
