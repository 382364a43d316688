#pragma once
// Sets of physics layers, one bit per layer (GameObject::layer() is 0-31).

#include <cstdint>

namespace engine {

/// A set of layers: bit i stands for layer i. Ray casts take one; the layer collision matrix of
/// PhysicsWorld reads and writes one per layer.
struct LayerMask {
    uint32_t bits = 0xffffffffu;

    /// Every layer (the default).
    static constexpr LayerMask all() { return {0xffffffffu}; }
    /// No layer.
    static constexpr LayerMask none() { return {0u}; }
    /// Just `layer` (0-31).
    static constexpr LayerMask only(int layer) { return {1u << (layer & 31)}; }

    constexpr bool contains(int layer) const { return ((bits >> (layer & 31)) & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask operator&(LayerMask o) const { return {bits & o.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
