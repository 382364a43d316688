/*
 * Keeps one process-wide list of names and answers lookups by position in it. Replacing the list
 * also raises a version number, which SpriteRenderer compares with its own copy before trusting a
 * cached id.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    std::vector<std::string> names{"Default"};
    // Starts at 1, so a cached version of 0 reads as stale.
    uint32_t version = 1;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void SortingLayers::define(std::vector<std::string> names) {
    // {"A", "Default", "A"} becomes {"Default", "A"}.
    std::vector<std::string> list{"Default"};
    for (auto& n : names)
        if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(std::move(n));
    state().names = std::move(list);
    ++state().version;
}

int SortingLayers::id(std::string_view name) {
    const auto& names = state().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;
}

int SortingLayers::order(int id) {
    return id >= 0 && id < count() ? id : 0;
}

const std::string& SortingLayers::name(int id) {
    const auto& names = state().names;
    return names[static_cast<size_t>(order(id))];
}

int SortingLayers::count() {
    return static_cast<int>(state().names.size());
}

uint32_t SortingLayers::version() {
    return state().version;
}

}  // namespace engine
