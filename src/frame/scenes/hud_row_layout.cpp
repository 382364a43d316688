/*
 * Stands the value rows in one column, or in lines beside the player's lane. Each update takes a
 * Watch of cheap readings and stops if it equals the one last placed for; otherwise measure turns
 * canvas, buttons and lane into canvas units and place sets the rects from them. awake takes the
 * same path.
 */
#include "frame/scenes/hud_row_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace scenes {
namespace {

// The lane runs from the view's left edge; anything this far left stands for "off screen".
constexpr float kFarLeft = -1e6f;

int shownRows(const engine::GameObject& left) {
    int n = 0;
    for (size_t i = 0; i < left.childCount(); ++i)
        if (left.child(i)->activeSelf()) ++n;
    return n;
}

}  // namespace

void HudRowLayout::awake() {
    update();
}

void HudRowLayout::update() {
    const Watch now = watch();
    // `placedFor_` is empty at first, so the first call places the rows whatever the readings are.
    if (placedFor_ && *placedFor_ == now) return;
    place(measure());
    placedFor_ = now;
}

// Without a lane the answer is null, so no search is made and camera moves cause no new placement.
// The held camera is looked up again once it is gone or inactive.
const engine::Camera* HudRowLayout::camera() {
    if (!lane) return nullptr;
    if (const engine::Camera* held = camera_.get(); !held || !held->isActiveAndEnabled())
        camera_ = engine::Camera::main();
    return camera_.get();
}

HudRowLayout::Watch HudRowLayout::watch() {
    const engine::Engine& e = engine::Engine::current();
    Watch w;
    w.screenWidth = e.screenWidth();
    w.screenHeight = e.screenHeight();
    w.rows = shownRows(gameObject());
    if (const engine::Camera* view = camera()) {
        w.camera = view->gameObject().instanceId();
        w.cameraAt = view->transform().position();
        w.cameraSize = view->orthographicSize;
    }
    return w;
}

HudRowLayout::Inputs HudRowLayout::measure() {
    Inputs in;
    const auto* rect = getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return in;
    in.canvas = canvas->size();
    in.scale = canvas->scaleFactor();
    in.rows = shownRows(gameObject());
    in.buttonsLeft = in.canvas.x - margin;
    // Screen pixels divided by the canvas scale give canvas units, as for the lane below.
    if (const engine::RectTransform* b = buttons.get())
        in.buttonsLeft = b->screenRect().x / in.scale;

    const engine::Camera* view = camera();
    if (lane && view && in.scale > 0.f) {
        const engine::Vec3 low = view->worldToScreenPoint({lane->right, lane->bottom, 0.f});
        const engine::Vec3 high = view->worldToScreenPoint({lane->right, lane->top, 0.f});
        in.laneSeen = true;
        in.laneRect = {kFarLeft, low.y / in.scale, low.x / in.scale - kFarLeft,
                       (high.y - low.y) / in.scale};
    }
    return in;
}

void HudRowLayout::place(const Inputs& in) {
    auto* rect = getComponent<engine::RectTransform>();
    if (!rect) return;
    const int rows = std::max(in.rows, 1);
    // Row plus gap: 220 by 54 with the default sizes.
    const engine::Vec2 pitch = rowSize + engine::Vec2{rowGap, rowGap};

    // Where the stacked column stands, in canvas units from the bottom-left corner.
    const float stackHeight = static_cast<float>(rows) * pitch.y - rowGap;
    const engine::Rect stacked{margin, in.canvas.y - margin - stackHeight, rowSize.x, stackHeight};

    int columns = 1;
    float left = margin;
    if (in.laneSeen && stacked.overlaps(in.laneRect)) {
        left = std::max(margin, in.laneRect.xMax() + margin);
        // Adding one gap to the room makes up for the last row needing none: two rows take 434
        // units, and (434 + 6) / 220 is exactly 2.
        const float room = in.buttonsLeft - buttonGap - left;
        // A screen too narrow for even one row beside the lane still gets one per line.
        const int fit =
            std::clamp(static_cast<int>(std::floor((room + rowGap) / pitch.x)), 1, rows);
        // Both divisions round up. Four rows with room for three give 2 lines, then 2 columns,
        // hence 2 + 2.
        const int lines = (rows + fit - 1) / fit;
        columns = (rows + lines - 1) / lines;
    }

    // The control holds every row's slot, the hidden rows' too (they are the last ones).
    const engine::GameObject& self = gameObject();
    // Five slots in 2 columns need 3 lines, a control of 434 by 156.
    const int slots = std::max(static_cast<int>(self.childCount()), 1);
    const int lines = (slots + columns - 1) / columns;
    const engine::Vec2 size{static_cast<float>(columns) * pitch.x - rowGap,
                            static_cast<float>(lines) * pitch.y - rowGap};
    rect->setSizeAndPosition(size, {left, -margin});

    for (size_t i = 0; i < self.childCount(); ++i) {
        auto* row = self.child(i)->getComponent<engine::RectTransform>();
        if (!row) continue;
        const int slot = static_cast<int>(i);
        row->setSizeAndPosition(rowSize, {static_cast<float>(slot % columns) * pitch.x,
                                          -static_cast<float>(slot / columns) * pitch.y});
    }
}

}  // namespace scenes
