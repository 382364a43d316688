// The trigger pass on its own: whichever way a run searches (few bodies, the sweep, or only the
// entries that moved), it finds exactly the pairs a test of every pair finds, and the pairs that
// began and ended between two runs.
#include "engine/physics/trigger_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

using engine::detail::TriggerPass;

namespace {

struct World {
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0u);
    // What the owner keeps beside the pass: each collider's layer, by id.
    std::vector<int> layerOf;

    bool collide(const TriggerPass::Entry& a, const TriggerPass::Entry& b) const {
        return ((matrix[static_cast<size_t>(layerOf[a.id])] >> layerOf[b.id]) & 1u) != 0;
    }
};

bool boundsOverlap(const TriggerPass::Entry& a, const TriggerPass::Entry& b) {
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

// Every pair tested.
std::set<uint64_t> expected(const std::vector<TriggerPass::Entry>& entries, const World& w) {
    std::set<uint64_t> out;
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const auto &a = entries[i], &b = entries[j];
            const uint8_t f = a.flags | b.flags;
            if (!(f & TriggerPass::kTrigger) || !(f & TriggerPass::kHasBody)) continue;
            if (a.body >= 0 && a.body == b.body) continue;
            if (boundsOverlap(a, b) && w.collide(a, b)) out.insert(TriggerPass::key(a.id, b.id));
        }
    return out;
}

void place(TriggerPass::Entry& e, float x, float y, float half) {
    e.minX = x - half;
    e.maxX = x + half;
    e.minY = y - half;
    e.maxY = y + half;
}

struct PassCase {
    const char* name;
    int entries;
    int bodies;        // how many entries sit on bodies (three share one body)
    int movesPerStep;  // entries moved between runs (a few: the moved search; many: the sweep)
    friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

struct PassTable : ::testing::TestWithParam<PassCase> {};

TEST_P(PassTable, FindsWhatTestingEveryPairFinds) {
    const PassCase& pc = GetParam();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(0.f, 6.f), step(-0.4f, 0.4f);
    World w;
    // Layers 0-3; 0 meets everything, 1 meets 0 and 2, 3 meets only 0 (symmetric, as the
    // physics world keeps it).
    auto meet = [&](int a, int b) {
        w.matrix[static_cast<size_t>(a)] |= 1u << b;
        w.matrix[static_cast<size_t>(b)] |= 1u << a;
    };
    for (int l = 0; l < 4; ++l) meet(0, l);
    meet(1, 2);
    meet(1, 1);

    TriggerPass pass;
    std::vector<float> x, y;
    for (int i = 0; i < pc.entries; ++i) {
        const auto id = static_cast<uint32_t>(i);
        pass.add(id, nullptr);
        w.layerOf.push_back(i % 4);
        x.push_back(coord(rng));
        y.push_back(coord(rng));
    }
    auto refresh = [&](TriggerPass::Entry& e) {
        const size_t i = e.id;
        place(e, x[i], y[i], 0.3f + 0.1f * static_cast<float>(i % 3));
        e.body = static_cast<int>(i) < pc.bodies ? (i < 3 ? 0 : static_cast<int32_t>(i)) : -1;
        e.flags = static_cast<uint8_t>((i % 2 ? TriggerPass::kTrigger : 0) |
                                       (e.body >= 0 ? TriggerPass::kHasBody : 0));
        e.layer = static_cast<uint8_t>(w.layerOf[i]);
        e.mask = w.matrix[static_cast<size_t>(e.layer)];
    };
    auto accept = [&](const TriggerPass::Entry& a, const TriggerPass::Entry& b) {
        return w.collide(a, b);
    };

    std::set<uint64_t> before;
    std::vector<uint64_t> began, ended;
    std::vector<uint32_t> moved;
    int changes = 0;
    for (int round = 0; round < 300; ++round) {
        moved.clear();
        const bool all = round == 0;
        std::vector<TriggerPass::Entry>& entries = pass.entries();
        if (all) {
            for (auto& e : entries) refresh(e);
        } else {
            // Moves by index into the entries as they stand now (a sweep reorders them).
            for (int k = 0; k < pc.movesPerStep; ++k) {
                const auto i = static_cast<uint32_t>(rng() % entries.size());
                if (std::find(moved.begin(), moved.end(), i) != moved.end()) continue;
                const uint32_t id = entries[i].id;
                x[id] = std::clamp(x[id] + step(rng), 0.f, 6.f);
                y[id] = std::clamp(y[id] + step(rng), 0.f, 6.f);
                refresh(entries[i]);
                moved.push_back(i);
            }
        }
        began.clear();
        ended.clear();
        pass.run(accept, began, ended, all ? nullptr : &moved);

        const std::set<uint64_t> now = expected(pass.entries(), w);
        const std::vector<uint64_t> found = pass.overlaps();
        ASSERT_EQ(std::set<uint64_t>(found.begin(), found.end()), now) << "round " << round;
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
        std::vector<uint64_t> wantBegan, wantEnded;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::back_inserter(wantBegan));
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                            std::back_inserter(wantEnded));
        ASSERT_EQ(began, wantBegan) << "round " << round;
        ASSERT_EQ(ended, wantEnded) << "round " << round;
        changes += static_cast<int>(began.size() + ended.size());
        before = now;
    }
    EXPECT_GT(changes, 50);  // the walk really makes and breaks overlaps
}

INSTANTIATE_TEST_SUITE_P(Physics, PassTable,
                         ::testing::Values(PassCase{"FewBodies", 40, 5, 3},
                                           PassCase{"ManyBodiesFewMoved", 48, 30, 4},
                                           PassCase{"ManyBodiesManyMoved", 48, 30, 30},
                                           PassCase{"AllOnBodiesOneMoved", 24, 24, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
