/*
 * Keeps the collider entries and does the ordering and comparing behind the trigger search in
 * run(). Adding or removing an entry drops the cached indices, which run() rebuilds before
 * searching. The sorted pairs of one run stay in prev_ as the baseline for the next.
 */
#include "engine/physics/trigger_pass.h"

#include <algorithm>

namespace engine::detail {

TriggerPass::TriggerPass() {
    bodied_.reserve(64);
    triggers_.reserve(256);
    prev_.reserve(256);
    cur_.reserve(256);
    byLayer_.reserve(256);
}

void TriggerPass::add(uint32_t id, const Transform* transform) {
    Entry e;
    e.id = id;
    e.transform = transform;
    entries_.push_back(e);
    // Indexed by id, not by entry. Zero never counts as moved, since runMoved uses stamps from 1
    // up.
    if (movedStamp_.size() <= id) movedStamp_.resize(id + 1, 0u);
    markStale();
}

void TriggerPass::remove(uint32_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    markStale();
    // Erasing keeps the remaining keys in order, which diff relies on.
    std::erase_if(prev_, [id](uint64_t k) { return first(k) == id || second(k) == id; });
}

// Needs at least one entry. Cross-multiplying avoids dividing by a zero sum.
void TriggerPass::chooseAxis() {
    float x0 = entries_[0].minX, x1 = entries_[0].maxX, y0 = entries_[0].minY,
          y1 = entries_[0].maxY;
    float width = 0.f, height = 0.f;
    for (const Entry& e : entries_) {
        x0 = std::min(x0, e.minX);
        x1 = std::max(x1, e.maxX);
        y0 = std::min(y0, e.minY);
        y1 = std::max(y1, e.maxY);
        width += e.maxX - e.minX;
        height += e.maxY - e.minY;
    }
    // Spread over the summed sizes: how many boxes a line across that axis meets, inverted.
    alongY_ = (y1 - y0) * width > (x1 - x0) * height;
}

void TriggerPass::sortByLayer() {
    // A counting sort: the layers are five bits.
    uint32_t count[33] = {};
    // Counting one slot up turns the sums into starts: layers 2, 0, 2 give layer 0 start 0, layer
    // 2 start 1 and end 3.
    for (const Entry& e : entries_) ++count[e.layer + 1];
    for (int l = 0; l < 32; ++l) count[l + 1] += count[l];
    // Saved before the placement loop below advances each start.
    std::copy(std::begin(count), std::end(count), std::begin(layerStart_));
    byLayer_.resize(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        byLayer_[count[entries_[i].layer]++] = static_cast<uint32_t>(i);
}

// A true result means indices into entries_ no longer hold, so run() drops them.
bool TriggerPass::sortEntries() {
    // Insertion sort: from one step to the next the order barely changes, so this is linear.
    bool moved = false;
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (low(entries_[i - 1]) <= low(entries_[i])) continue;
        moved = true;
        Entry e = entries_[i];
        size_t j = i;
        while (j > 0 && low(entries_[j - 1]) > low(e)) {
            entries_[j] = entries_[j - 1];
            --j;
        }
        entries_[j] = e;
    }
    return moved;
}

// Merges two sorted lists: {1, 3} against {1, 4} reports 3 as ended and 4 as begun.
void TriggerPass::diff(std::vector<uint64_t>& began, std::vector<uint64_t>& ended) {
    size_t i = 0, j = 0;
    while (i < prev_.size() || j < cur_.size()) {
        if (j == cur_.size() || (i < prev_.size() && prev_[i] < cur_[j])) {
            ended.push_back(prev_[i++]);
        } else if (i == prev_.size() || cur_[j] < prev_[i]) {
            began.push_back(cur_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    prev_.swap(cur_);
}

}  // namespace engine::detail
