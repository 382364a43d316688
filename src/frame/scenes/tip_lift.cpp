/*
 * Copies the local position of a tip into its rect on each update, converted by the canvas scale.
 */
#include "frame/scenes/tip_lift.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace scenes {

void TipLift::update() {
    auto* rect = getComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Canvas* canvas = rect->canvas();
    // At scale 2, 90 pixels become 45 units.
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    const engine::Vec3 p = transform().localPosition();
    const engine::Vec2 position{p.x / scale, p.y / scale};
    if (rect->anchoredPosition() != position) rect->setAnchoredPosition(position);
}

}  // namespace scenes
