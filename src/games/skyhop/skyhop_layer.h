#pragma once
// Puts the sprite of its object on a named sorting layer when the object is created.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}

/// Scene data of Skyhop_Layer: what a copy of it keeps (see engine::Component).
struct Skyhop_LayerData {
    /// The sorting layer to use (scene data).
    std::string SortingLayerName;
};

/// Sorting-layer setter for scene objects whose layer is decided by scene data.
class Skyhop_Layer : public engine::ComponentWith<Skyhop_LayerData> {
public:
    Skyhop_Layer() = default;

    /// Takes the object's sprite renderer and moves it to SortingLayerName if it is elsewhere.
    void awake() override;

private:
    engine::Ref<engine::SpriteRenderer> sr;
};
