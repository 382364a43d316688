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
            if (auto* nested = componentCast<const Canvas>(c.get()); nested && nested->enabled())
                return;
        if (!rt) rt = componentCast<const RectTransform>(c.get());
    }
    // Plain objects without a rectangle pass their container on to their children.
    bool placed = isRoot || rt;
    UiFrame own = isRoot || !rt ? container : childFrame(container, *rt);
    if (placed)
        for (const auto& c : o.components())
            if (auto* g = componentCast<Graphic>(c.get()); g && g->enabled()) visit(*g, own);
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
    // A fill of the whole view (the first widget drawn) followed by a picture blended over the
    // whole view is one pass: the picture blends over the fill's colour, and the fill is not
    // drawn. Anything else draws the fill first.
    Graphic* heldFill = nullptr;
    UiFrame heldFrame{};
    uint8_t fillColour[4] = {};
    bool first = true;
    auto visit = [&](Graphic& g, const UiFrame& frame) {
        if (from && &g != from) return;
        from = nullptr;
        if (first && g.fillsView(ui, frame, fillColour)) {
            first = false;
            heldFill = &g;
            heldFrame = frame;
            return;
        }
        first = false;
        if (heldFill) {
            Graphic* fill = heldFill;
            heldFill = nullptr;
            if (g.blendsOverView(ui, frame)) {
                ctx.backdrop = fillColour;
                g.draw(ui, frame);
                ctx.backdrop = nullptr;
                return;
            }
            fill->draw(ui, heldFrame);
        }
        g.draw(ui, frame);
    };
    walk(canvas.gameObject(), canvasFrame(canvas), true, visit);
    if (heldFill) heldFill->draw(ui, heldFrame);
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
