#pragma once
// The module's one ordered list of sorting layers for world drawing; "Default" is always first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Process-wide, defined once by the module. A layer's id is its place in the list, so ids and
/// drawing orders agree; an unknown name reads as "Default" (id 0).
class SortingLayers {
public:
    /// Replaces the list; "Default" is put first if `names` does not start with it. Later
    /// duplicates of a name are dropped.
    static void define(std::vector<std::string> names);
    /// The id of the layer called `name`; 0 ("Default") if there is none.
    static int id(std::string_view name);
    /// Drawing order of layer `id` (lower first); 0 for an unknown id.
    static int order(int id);
    /// Name of layer `id`; "Default" for an unknown id.
    static const std::string& name(int id);
    /// Number of layers.
    static int count();
    /// Grows on every define(), so that users may cache ids.
    static uint32_t version();
};

}  // namespace engine
