#pragma once
// Small helpers for laying out UI in scene files: a canvas, a rect placed by anchors, texts,
// images and buttons. Positions and sizes are canvas units (reference 1024 x 768).

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
}  // namespace engine

namespace scenes {

/// Anchors and pivot of a rect; the corners of the parent are (0, 0) and (1, 1).
struct Anchor {
    engine::Vec2 min{0.5f, 0.5f};
    engine::Vec2 max{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};

    static constexpr Anchor center() { return {}; }
    static constexpr Anchor topLeft() { return {{0, 1}, {0, 1}, {0, 1}}; }
    static constexpr Anchor topRight() { return {{1, 1}, {1, 1}, {1, 1}}; }
    static constexpr Anchor top() { return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}}; }
    static constexpr Anchor bottom() { return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}; }
    /// Fills the parent (offsets 0).
    static constexpr Anchor stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}}; }
};

/// A root object with a Canvas of drawing order `sortingOrder` and a CanvasScaler (reference
/// 1024 x 768, 100 pixels per unit, width and height matched half and half).
engine::GameObject& makeCanvas(engine::Scene& scene, std::string name, int sortingOrder);

/// A child with a RectTransform: `anchor`, then `size` and `position` (anchored position of the
/// pivot). A stretched anchor (min != max) fills its parent's span and ignores both.
engine::GameObject& uiNode(engine::GameObject& parent, std::string name, Anchor anchor,
                           engine::Vec2 size = {}, engine::Vec2 position = {});

/// Puts a Text on `object`.
engine::Text& addText(engine::GameObject& object, std::string text, int fontSize,
                      engine::Color color,
                      engine::Text::Align alignment = engine::Text::Align::MiddleCenter);

/// Puts an Image of the sprite at `resourcePath` (none for "") on `object`, tinted `color`.
engine::Image& addImage(engine::GameObject& object, std::string_view resourcePath,
                        engine::Color color = engine::Color::white());

/// A button: a child of `parent` with an Image of `background` and a Button.
engine::Button& addButton(engine::GameObject& parent, std::string name, std::string_view background,
                          Anchor anchor, engine::Vec2 size, engine::Vec2 position);

/// A colour from 0xRRGGBB and an alpha fraction.
constexpr engine::Color rgb(unsigned hex, float alpha = 1.f) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.f,
            static_cast<float>((hex >> 8) & 0xff) / 255.f, static_cast<float>(hex & 0xff) / 255.f,
            alpha};
}

}  // namespace scenes
