#include "engine/ui/canvas_drawer.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_frame.h"

namespace engine::detail {
namespace {

// The walk of drawing order; `visit` gets each enabled widget with its frame.
template <class Visit>
void walk(GameObject& o, const UiFrame& container, bool isRoot, Visit& visit) {
    if (!o.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    for (const auto& c : o.components()) {
        if (!isRoot)
            if (auto* nested = dynamic_cast<const Canvas*>(c.get()); nested && nested->enabled())
                return;
        if (!rt) rt = dynamic_cast<const RectTransform*>(c.get());
    }
    // Plain objects without a rectangle pass their container on to their children.
    bool placed = isRoot || rt;
    UiFrame own = isRoot || !rt ? container : childFrame(container, *rt);
    if (placed)
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) visit(*g, own);
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), own, false, visit);
}

UiDrawContext uiContext(DrawContext& ctx, Canvas& canvas) {
    const float s = canvas.scaleFactor();
    return {ctx, canvas, s, canvas.referencePixelsPerUnit(),
            Affine2{s, 0.f, 0.f, -s, 0.f, ctx.height}};
}

}  // namespace

void drawCanvas(DrawContext& ctx, Canvas& canvas, const Graphic* from) {
    UiDrawContext ui = uiContext(ctx, canvas);
    auto visit = [&](Graphic& g, const UiFrame& frame) {
        if (from && &g != from) return;
        from = nullptr;
        g.draw(ui, frame);
    };
    walk(canvas.gameObject(), canvasFrame(canvas), true, visit);
}

const Graphic* lastCover(DrawContext& ctx, Canvas& canvas) {
    UiDrawContext ui = uiContext(ctx, canvas);
    const Graphic* last = nullptr;
    auto visit = [&](Graphic& g, const UiFrame& frame) {
        if (g.coversView(ui, frame)) last = &g;
    };
    walk(canvas.gameObject(), canvasFrame(canvas), true, visit);
    return last;
}

}  // namespace engine::detail
