#pragma once
// Puts the sprite of its object on a named sorting layer when the object is created.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}

/// Sorting-layer setter for scene objects whose layer is decided by scene data.
class Skyhop_Layer : public engine::Component {
public:
    /// The sorting layer to use (scene data).
    std::string SortingLayerName;

    Skyhop_Layer() = default;
    /// Copies the layer name; the renderer is found again on creation.
    Skyhop_Layer(const Skyhop_Layer& o)
        : engine::Component(o), SortingLayerName(o.SortingLayerName) {}

    /// Takes the object's sprite renderer and moves it to SortingLayerName if it is elsewhere.
    void awake() override;

private:
    engine::Ref<engine::SpriteRenderer> sr;
};
