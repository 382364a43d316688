#pragma once
// Trigger overlaps, found once per step. Only a pair with a trigger and a body on at least one
// side can report, so every such pair has a collider on a body in it: with few of those (the
// usual case: a player among many bullets, coins or gaps) each is tested against every collider
// and nothing is sorted; with many, a sort and sweep along x does it, unless only a few entries
// moved since the last run: then the pairs of two unmoved entries stand as they were, and each
// moved entry is tested against the entries on the layers it collides with (a course of resting
// platforms on bodies, with one player and a few falling ones). The overlaps of this step are
// compared with those of the last to give the pairs that began and ended. Internal to the
// physics bridge; the vectors are kept between steps, so a steady frame allocates nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

class TriggerPass {
public:
    enum : uint8_t { kTrigger = 1, kHasBody = 2 };
    /// An entry whose bounds are not taken yet (or no longer hold: its shape changed).
    static constexpr uint32_t kNotSeen = 0xffffffffu;
    /// Up to this many colliders on bodies, each is tested against all colliders.
    static constexpr size_t kFewBodies = 8;

    /// One collider as the search sees it; the owner refreshes every field before each run.
    struct Entry {
        float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
        const Transform* transform = nullptr;  ///< the collider's, read by the owner
        uint32_t seen = kNotSeen;              ///< its version when the bounds were taken
        uint32_t id = 0;
        int32_t body = -1;            ///< the Rigidbody2D it moves with, -1 for none
        uint32_t mask = 0xffffffffu;  ///< the layers its layer collides with
        uint8_t layer = 0;            ///< its object's layer
        uint8_t flags = 0;
    };

    /// A pair key: the smaller collider id in the high half.
    static uint64_t key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }
    static uint32_t first(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
    static uint32_t second(uint64_t key) { return static_cast<uint32_t>(key & 0xffffffffu); }

    TriggerPass();
    /// Takes a collider into the search (with empty bounds until refreshed).
    void add(uint32_t id, const Transform* transform);
    /// Takes it out; its overlaps end without being reported.
    void remove(uint32_t id);
    /// Its bounds no longer hold (its shape changed).
    void forget(uint32_t id) {
        for (Entry& e : entries_)
            if (e.id == id) e.seen = kNotSeen;
        forgot_ = true;
    }
    /// The entries (also the list of every active collider).
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }
    /// Indices of the entries on a body, or null when not known since the last change.
    const std::vector<uint32_t>* bodiedEntries() const { return bodiedValid_ ? &bodied_ : nullptr; }
    /// Whether the next run may search by moved entries: many entries were on bodies at the
    /// last run (a change of the structure refreshes every entry, and a sort keeps the count).
    bool searchesByMoves() const { return bodied_.size() > kFewBodies; }
    /// Overlaps found by the last run, sorted.
    const std::vector<uint64_t>& overlaps() const { return prev_; }
    /// Every entry must be refreshed before the next run (bodies or flags may have changed).
    void markStale() {
        stale_ = true;
        bodiedValid_ = false;
    }
    /// Whether every entry must be refreshed now; clears the mark.
    bool takeStale() {
        bool s = stale_;
        stale_ = false;
        return s;
    }
    bool stale() const { return stale_; }
    /// Whether an entry was forgotten since the last call; clears the mark.
    bool takeForgotten() {
        bool f = forgot_;
        forgot_ = false;
        return f;
    }

    /// Finds the overlapping pairs with a trigger and a body on at least one side (not both on
    /// one body) for which `accept(a, b)` holds (layers, exact shapes). Appends to `began` and
    /// `ended` the pairs that changed since the last run. `moved`, where given, lists the indices
    /// of the only entries refreshed since the last run (each entry's layer, mask and flags are
    /// then as they were, and `accept` of a pair of two other entries gives what it gave); null
    /// says any entry may have changed.
    template <class Accept>
    void run(Accept&& accept, std::vector<uint64_t>& began, std::vector<uint64_t>& ended,
             const std::vector<uint32_t>* moved = nullptr);

private:
    static bool boundsOverlap(const Entry& a, const Entry& b) {
        return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
    }
    // For a pair whose bounds overlap.
    template <class Accept>
    void consider(const Entry& a, const Entry& b, Accept& accept) {
        const uint8_t f = a.flags | b.flags;
        if ((f & kTrigger) == 0 || (f & kHasBody) == 0) return;
        if (a.body >= 0 && a.body == b.body) return;
        if (accept(a, b)) cur_.push_back(key(a.id, b.id));
    }
    // The sweep runs along the axis on which the boxes are spread out most for their size (a
    // course that runs sideways or one that climbs).
    void chooseAxis();
    float low(const Entry& e) const { return alongY_ ? e.minY : e.minX; }
    // True if the order changed.
    bool sortEntries();
    void diff(std::vector<uint64_t>& began, std::vector<uint64_t>& ended);
    // The entries' indices ordered by layer, for the moved entries' search.
    void sortByLayer();
    // Pairs of two unmoved entries kept from the last run, and every moved entry tested against
    // the entries on the layers it collides with.
    template <class Accept>
    void runMoved(Accept& accept, const std::vector<uint32_t>& moved);

    std::vector<Entry> entries_;
    std::vector<uint32_t> bodied_;    // indices of the entries on a body, kept while valid
    std::vector<uint32_t> triggers_;  // indices of the trigger entries, likewise
    bool bodiedValid_ = false;
    bool stale_ = true;
    bool forgot_ = false;
    bool alongY_ = false;
    uint32_t axisAge_ = 0;
    std::vector<uint32_t> byLayer_;     // entry indices by layer, kept with bodied_
    uint32_t layerStart_[33] = {};      // where each layer's run in byLayer_ starts
    std::vector<uint32_t> movedStamp_;  // by collider id: the run that last saw it moved
    uint32_t stamp_ = 0;
    std::vector<uint64_t> prev_;
    std::vector<uint64_t> cur_;
};

template <class Accept>
void TriggerPass::run(Accept&& accept, std::vector<uint64_t>& began, std::vector<uint64_t>& ended,
                      const std::vector<uint32_t>* moved) {
    cur_.clear();
    const size_t n = entries_.size();
    if (!bodiedValid_) {
        // Flags, layers and the order of the entries change only with the structure (or a sort).
        bodied_.clear();
        triggers_.clear();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].flags & kHasBody) bodied_.push_back(static_cast<uint32_t>(i));
            if (entries_[i].flags & kTrigger) triggers_.push_back(static_cast<uint32_t>(i));
        }
        sortByLayer();
        bodiedValid_ = true;
    }
    if (bodied_.size() > kFewBodies && moved && moved->size() * 4 <= n) {
        runMoved(accept, *moved);
    } else if (bodied_.size() <= kFewBodies) {
        auto pairWith = [&](uint32_t i, const Entry& a, size_t j) {
            const Entry& b = entries_[j];
            if (!boundsOverlap(a, b)) return;
            // A pair of two entries on bodies is taken once, from its later entry.
            if (j >= i && (b.flags & kHasBody)) return;
            consider(a, b, accept);
        };
        for (uint32_t i : bodied_) {
            const Entry& a = entries_[i];
            if (a.flags & kTrigger) {
                for (size_t j = 0; j < n; ++j) pairWith(i, a, j);
            } else {
                // A solid collider reports only with triggers.
                for (uint32_t j : triggers_) pairWith(i, a, j);
            }
        }
    } else {
        // The spread changes slowly; the choice is only about speed.
        if (axisAge_++ % 16 == 0) chooseAxis();
        if (sortEntries()) bodiedValid_ = false;  // entries moved
        for (size_t i = 0; i < n; ++i) {
            const Entry& a = entries_[i];
            const float end = alongY_ ? a.maxY : a.maxX;
            for (size_t j = i + 1; j < n && low(entries_[j]) < end; ++j)
                if (boundsOverlap(a, entries_[j])) consider(a, entries_[j], accept);
        }
    }
    std::sort(cur_.begin(), cur_.end());
    diff(began, ended);
}

template <class Accept>
void TriggerPass::runMoved(Accept& accept, const std::vector<uint32_t>& moved) {
    if (++stamp_ == 0) {  // wrapped: no stamp may look like this run's
        std::fill(movedStamp_.begin(), movedStamp_.end(), 0u);
        stamp_ = 1;
    }
    for (uint32_t i : moved) movedStamp_[entries_[i].id] = stamp_;
    auto isMoved = [&](uint32_t id) { return movedStamp_[id] == stamp_; };
    for (uint64_t k : prev_)
        if (!isMoved(first(k)) && !isMoved(second(k))) cur_.push_back(k);
    for (uint32_t i : moved) {
        const Entry& a = entries_[i];
        for (uint32_t m = a.mask; m != 0; m &= m - 1) {
            const int layer = __builtin_ctz(m);
            for (uint32_t s = layerStart_[layer]; s < layerStart_[layer + 1]; ++s) {
                const uint32_t j = byLayer_[s];
                const Entry& b = entries_[j];
                // A pair of two moved entries is taken once, from its later entry (the layer
                // matrix is symmetric, so the earlier one meets the later one too).
                if (j == i || (j < i && isMoved(b.id))) continue;
                if (boundsOverlap(a, b)) consider(a, b, accept);
            }
        }
    }
}

}  // namespace engine::detail
