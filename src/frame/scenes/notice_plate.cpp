/*
 * Builds a notice from two nodes, the plate's image on the outer one and the text stretched over
 * it as a child, so switching the returned node off hides both.
 */
#include "frame/scenes/notice_plate.h"

#include "engine/core/game_object.h"

namespace scenes {

engine::GameObject& buildNotice(engine::GameObject& parent, std::string name, Anchor anchor,
                                engine::Vec2 size, engine::Vec2 position, std::string text,
                                int fontSize, engine::Color color) {
    engine::GameObject& node = uiNode(parent, std::move(name), anchor, size, position);
    addImage(node, "", kNoticePlateColor);
    addText(uiNode(node, "Text", Anchor::stretch()), std::move(text), fontSize, color);
    return node;
}

}  // namespace scenes
