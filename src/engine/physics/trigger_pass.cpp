#include "engine/physics/trigger_pass.h"

namespace engine::detail {

TriggerPass::TriggerPass() {
    bodied_.reserve(64);
    prev_.reserve(256);
    cur_.reserve(256);
}

void TriggerPass::add(uint32_t id) {
    Entry e;
    e.id = id;
    entries_.push_back(e);
    markStale();
}

void TriggerPass::remove(uint32_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    markStale();
    std::erase_if(prev_, [id](uint64_t k) { return first(k) == id || second(k) == id; });
}

void TriggerPass::sortEntries() {
    // Insertion sort: from one step to the next the order barely changes, so this is linear.
    for (size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i - 1].minX <= entries_[i].minX) continue;
        Entry e = entries_[i];
        size_t j = i;
        while (j > 0 && entries_[j - 1].minX > e.minX) {
            entries_[j] = entries_[j - 1];
            --j;
        }
        entries_[j] = e;
    }
}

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
