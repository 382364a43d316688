#pragma once
// The base of UI widgets that draw (Image, Text).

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
};

}  // namespace engine
