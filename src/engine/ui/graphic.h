#pragma once
// The base of UI widgets that draw (Image, Text).

#include <cstdint>

#include "engine/core/component.h"

namespace engine {

namespace detail {
struct UiDrawContext;
struct UiFrame;
}  // namespace detail

/// A widget its canvas draws, in hierarchy order, when the widget is enabled and its object
/// active. It needs a RectTransform on its object (one without is not drawn).
class Graphic : public Component {
public:
    /// Engine internals: draws the widget placed by `frame` (its rectangle's frame).
    virtual void draw(detail::UiDrawContext& ctx, const detail::UiFrame& frame) = 0;
    /// Engine internals: whether draw() would write every pixel of the view opaque, hiding
    /// all that is drawn before it (then that is not drawn at all). False when not certain.
    virtual bool coversView(detail::UiDrawContext&, const detail::UiFrame&) { return false; }
    /// Engine internals: whether draw() is a plain fill of the whole view with an opaque
    /// colour (given in `rgba`).
    virtual bool fillsView(detail::UiDrawContext&, const detail::UiFrame&, uint8_t rgba[4]) {
        (void)rgba;
        return false;
    }
    /// Engine internals: whether draw() blends a picture over every pixel of the view in a way
    /// that can take the colour below as a backdrop (DrawContext::backdrop) instead of reading
    /// it.
    virtual bool blendsOverView(detail::UiDrawContext&, const detail::UiFrame&) { return false; }
};

}  // namespace engine
