/*
 * Turns anchors, offsets and pivots into placed UI rectangles and answers questions about them.
 * The arithmetic sits in layoutRect; childFrame adds pivot, turn and scale, and frameOf chains
 * childFrame from the canvas, or from the screen when no canvas is above, down to the asked
 * rectangle. containerSize goes up the same ancestors for sizes alone and serves rect and
 * setSizeAndPosition. No result is stored here, so a frame or size holds only until an anchor,
 * offset, pose or container changes.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_frame.h"

namespace engine {

namespace detail {

UiFrame canvasFrame(const Canvas& canvas) {
    return {Affine{}, canvas.size(), {0.f, 0.f}};
}

UiFrame screenFrame() {
    const Engine& e = Engine::current();
    return {Affine{},
            {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())},
            {0.f, 0.f}};
}

// With a parent 800 wide, anchors 0 and 1 and offsets 10 and -10, x runs from 10 to 790, so the
// width is 780. With equal anchors the parent's size drops out of the width. Nothing is clamped:
// offsets that cross give a negative size.
Rect layoutRect(const RectTransform& rt, Vec2 p) {
    float x0 = p.x * rt.anchorMin.x + rt.offsetMin.x, y0 = p.y * rt.anchorMin.y + rt.offsetMin.y;
    float x1 = p.x * rt.anchorMax.x + rt.offsetMax.x, y1 = p.y * rt.anchorMax.y + rt.offsetMax.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

UiFrame childFrame(const UiFrame& parent, const RectTransform& rt) {
    Rect r = layoutRect(rt, parent.size);
    // Measured from the parent's pivot, because that is the origin of the space parent.matrix maps
    // from. A child at x 10, 780 wide, in a parent 800 wide, both pivots 0.5, gets 10 + 390 - 400
    // = 0.
    Vec2 pivotAt{r.x + rt.pivot.x * r.w - parent.pivot.x * parent.size.x,
                 r.y + rt.pivot.y * r.h - parent.pivot.y * parent.size.y};
    const Transform& t = rt.transform();
    if (t.localEulerAngles() == Vec3{} && t.localScale() == Vec3{1.f, 1.f, 1.f}) {
        // Only shifted in its container (most widgets): the container's matrix, moved, as the
        // product with an unturned, unscaled placement gives it.
        UiFrame f{parent.matrix, {r.w, r.h}, rt.pivot};
        // The shift goes through the whole matrix instead of being added to its translation, since
        // the container may itself be turned or scaled.
        f.matrix.t = parent.matrix.apply({pivotAt.x, pivotAt.y, 0.f});
        return f;
    }
    Affine local = Affine::trs({pivotAt.x, pivotAt.y, 0.f}, t.localEulerAngles(), t.localScale());
    return {parent.matrix * local, {r.w, r.h}, rt.pivot};
}

UiFrame frameOf(const RectTransform& rt) {
    const Canvas* canvas;
    return frameOf(rt, canvas);
}

UiFrame frameOf(const RectTransform& rt, const Canvas*& canvas) {
    canvas = rt.getComponent<Canvas>();
    // A canvas on the object itself decides the frame; the rectangle's own anchors and offsets
    // then play no part.
    if (canvas) return canvasFrame(*canvas);
    // One walk up to the canvas (or the root), noting the rectangles on the way, then the
    // frames down from there: each rectangle is laid out in the nearest one above it.
    constexpr int kMaxDepth = 32;
    // Innermost first: entry 0 is `rt`, so taking entries off the end lays out from the outside
    // in.
    const RectTransform* chain[kMaxDepth];
    int depth = 0;
    chain[depth++] = &rt;
    for (const GameObject* p = rt.gameObject().parent(); p; p = p->parent()) {
        // Assigned at each step, so `canvas` ends up null when the walk reaches the root without
        // finding one. Objects with neither component are passed over, and their Transform does
        // not enter the frame.
        if ((canvas = p->getComponent<Canvas>())) break;
        if (const RectTransform* above = p->getComponent<RectTransform>()) {
            if (depth == kMaxDepth) {
                // Deeper than any layout here: the rest of the way one level at a time.
                canvas = p->getComponentInParent<Canvas>();
                // `above` is not in the chain; its frame is the container of the outermost
                // rectangle that is. This overload keeps its canvas to itself, hence the separate
                // lookup just before.
                UiFrame f = frameOf(*above);
                while (depth > 0) f = childFrame(f, *chain[--depth]);
                return f;
            }
            chain[depth++] = above;
        }
    }
    UiFrame f = canvas ? canvasFrame(*canvas) : screenFrame();
    while (depth > 0) f = childFrame(f, *chain[--depth]);
    return f;
}

Vec2 containerSize(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        if (const Canvas* c = p->getComponent<Canvas>()) return c->size();
        if (const RectTransform* rt = p->getComponent<RectTransform>()) {
            // Recursive because a stretched rectangle's size depends on its own container. Turn
            // and scale are left out, as layout works with sizes before both.
            const Rect r = layoutRect(*rt, containerSize(*p));
            return {r.w, r.h};
        }
    }
    const Engine& e = Engine::current();
    return {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}

}  // namespace detail

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

// Reads the anchors and pivot, so set those first. In a parent 800 wide with anchors 0 and 1, size
// 780 at position 0 and pivot 0.5 give delta -20, hence offsets 10 and -10.
void RectTransform::setSizeAndPosition(Vec2 size, Vec2 position) {
    Vec2 parent = detail::containerSize(gameObject());
    Vec2 delta{size.x - parent.x * (anchorMax.x - anchorMin.x),
               size.y - parent.y * (anchorMax.y - anchorMin.y)};
    offsetMin = {position.x - delta.x * pivot.x, position.y - delta.y * pivot.y};
    offsetMax = {position.x + delta.x * (1.f - pivot.x), position.y + delta.y * (1.f - pivot.y)};
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec2 shift = position - anchoredPosition();
    offsetMin += shift;
    offsetMax += shift;
}

// Undoes the split made by setSizeAndPosition: the delta terms cancel in this blend and leave the
// position. It needs no parent size.
Vec2 RectTransform::anchoredPosition() const {
    return {offsetMin.x * (1.f - pivot.x) + offsetMax.x * pivot.x,
            offsetMin.y * (1.f - pivot.y) + offsetMax.y * pivot.y};
}

Vec2 RectTransform::size() const {
    Rect r = rect();
    return {r.w, r.h};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = getComponent<Canvas>()) {
        Vec2 s = c->size();
        return {0.f, 0.f, s.x, s.y};
    }
    return detail::layoutRect(*this, detail::containerSize(gameObject()));
}

Rect RectTransform::localRect() const {
    return detail::frameOf(*this).localRect();
}

Affine RectTransform::canvasMatrix() const {
    return detail::frameOf(*this).matrix;
}

Rect RectTransform::screenRect() const {
    const Canvas* canvas;
    detail::UiFrame f = detail::frameOf(*this, canvas);
    // Outside a canvas the frame is already in screen pixels, so the factor is 1.
    float s = canvas ? canvas->scaleFactor() : 1.f;
    Rect r = f.localRect();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // All four corners are mapped, because under a turn any of them can be the extreme one.
    for (Vec2 c :
         {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}}) {
        Vec3 p = f.matrix.apply({c.x, c.y, 0.f});
        x0 = std::min(x0, p.x * s);
        x1 = std::max(x1, p.x * s);
        y0 = std::min(y0, p.y * s);
        y1 = std::max(y1, p.y * s);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    const Canvas* canvas;
    detail::UiFrame f = detail::frameOf(*this, canvas);
    float s = canvas ? canvas->scaleFactor() : 1.f;
    // Only the x-y part: a point on screen is a line along z, which meets the plane of the
    // rectangle where its x-y map says.
    const auto& m = f.matrix.m;
    float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    // Zero when the rectangle has no area on screen, such as after a 90 degree turn about y or
    // with a zero scale; the inverse below would divide by it. A mirrored rectangle has a negative
    // value and inverts normally.
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-9f) return false;
    // Undoes the mapping in reverse order: canvas scale, then translation, then the 2x2 part.
    float px = screen.x / s - f.matrix.t.x, py = screen.y / s - f.matrix.t.y;
    Vec2 local{(d * px - b * py) / det, (-c * px + a * py) / det};
    return f.localRect().contains(local);
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

}  // namespace engine
