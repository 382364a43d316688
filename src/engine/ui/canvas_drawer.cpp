#include "engine/ui/canvas_drawer.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_frame.h"

namespace engine::detail {
namespace {

void drawNode(UiDrawContext& ui, GameObject& o, const UiFrame& container, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    for (const auto& c : o.components()) {
        if (!isRoot)
            if (auto* nested = componentCast<const Canvas>(c.get()); nested && nested->enabled())
                return;
        if (!rt) rt = componentCast<const RectTransform>(c.get());
    }
    // Plain objects without a rectangle pass their container on to their children.
    bool placed = isRoot || rt;
    UiFrame own = isRoot || !rt ? container : childFrame(container, *rt);
    if (placed)
        for (const auto& c : o.components())
            if (auto* g = componentCast<Graphic>(c.get()); g && g->enabled()) g->draw(ui, own);
    for (size_t i = 0; i < o.childCount(); ++i) drawNode(ui, *o.child(i), own, false);
}

}  // namespace

void drawCanvas(DrawContext& ctx, Canvas& canvas) {
    float s = canvas.scaleFactor();
    UiDrawContext ui{ctx, canvas, s, canvas.referencePixelsPerUnit(),
                     Affine2{s, 0.f, 0.f, -s, 0.f, ctx.height}};
    drawNode(ui, canvas.gameObject(), canvasFrame(canvas), true);
}

}  // namespace engine::detail
