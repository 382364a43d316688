/*
 * Helpers that scene builders combine into UI trees. makeCanvas creates a root with a fixed
 * scaling rule, uiNode hangs a placed rect under a parent, and the add functions put a component
 * on such a node and return it for further settings.
 */
#include "frame/scenes/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

engine::GameObject& makeCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    engine::GameObject& canvas = scene.createObject(std::move(name));
    canvas.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    auto& scaler = canvas.addComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1024.f, 768.f};
    scaler.referencePixelsPerUnit = 100.f;
    // Width and height weigh equally; at any 4:3 size the canvas measures 1024 x 768 units.
    scaler.matchWidthOrHeight = 0.5f;
    return canvas;
}

// `size` and `position` count only when both anchors coincide. If they differ on even one axis,
// both are ignored and the caller sets offsets instead.
engine::GameObject& uiNode(engine::GameObject& parent, std::string name, Anchor anchor,
                           engine::Vec2 size, engine::Vec2 position) {
    engine::GameObject& node = parent.createChild(std::move(name));
    auto& rect = node.addComponent<engine::RectTransform>();
    rect.pivot = anchor.pivot;
    rect.setAnchors(anchor.min, anchor.max);
    // A rect stretched over its parent takes its size from it; offsets 0 fill it exactly.
    if (anchor.min == anchor.max) rect.setSizeAndPosition(size, position);
    return node;
}

engine::Text& addText(engine::GameObject& object, std::string text, int fontSize,
                      engine::Color color, engine::Text::Align alignment) {
    auto& t = object.addComponent<engine::Text>();
    t.setText(std::move(text));
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    return t;
}

engine::Image& addImage(engine::GameObject& object, std::string_view resourcePath,
                        engine::Color color) {
    auto& image = object.addComponent<engine::Image>();
    // An empty path leaves the sprite unset, for plain colour or a sprite assigned later.
    if (!resourcePath.empty()) image.sprite = engine::loadSprite(resourcePath);
    image.color = color;
    return image;
}

// Image and button share one node; labels and icons go under the returned button's gameObject().
engine::Button& addButton(engine::GameObject& parent, std::string name, std::string_view background,
                          Anchor anchor, engine::Vec2 size, engine::Vec2 position) {
    engine::GameObject& node = uiNode(parent, std::move(name), anchor, size, position);
    addImage(node, background);
    return node.addComponent<engine::Button>();
}

}  // namespace scenes
