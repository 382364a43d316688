#pragma once
// Screen-space UI canvases and their scaling setting.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// Scene data of Canvas: what a copy of it keeps (see engine::Component).
struct CanvasData {
    int sortingOrder = 0;
};

/// A screen-space canvas: it covers the whole screen (its own RectTransform, if any, is
/// ignored) and draws the widgets of its subtree in hierarchy order. Canvases draw by
/// sortingOrder (lower first): those of negative order behind the world (backdrops such as the
/// raster background), the others over it. Canvas units: the canvas is screen size /
/// scaleFactor() units wide and high, (0, 0) at the bottom-left. A canvas inside another
/// draws on its own.
class Canvas final : public ComponentWith<CanvasData> {
public:
    Canvas() = default;

    /// Screen pixels per canvas unit: its CanvasScaler's, 1 without one.
    float scaleFactor() const;
    /// Size in canvas units.
    Vec2 size() const;
    /// Its CanvasScaler's referencePixelsPerUnit, 100 without one.
    float referencePixelsPerUnit() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool registered_ = false;
};

/// Scene data of CanvasScaler: what a copy of it keeps (see engine::Component).
struct CanvasScalerData {
    /// The screen size the layout was made for, in pixels.
    Vec2 referenceResolution{1024, 768};
    /// Canvas units per sprite unit for tiled and native-size images: a picture of p pixels
    /// with `ppu` pixels per unit is p x referencePixelsPerUnit / ppu canvas units.
    float referencePixelsPerUnit = 100.f;
    /// 0 follows the width, 1 the height, between them a geometric blend.
    float matchWidthOrHeight = 0.5f;
};

/// Scales a canvas with the screen size, on the canvas's object.
class CanvasScaler final : public ComponentWith<CanvasScalerData> {
public:
    /// Screen pixels per canvas unit: exp(lerp(log(w / refW), log(h / refH), match)).
    float scaleFactor() const;

private:
    // The last factor and what it was worked out from: every hit test and layout of the canvas
    // asks for it, and it changes only with the screen or these settings.
    mutable float cachedFactor_ = 0.f;
    mutable int cachedWidth_ = 0;
    mutable int cachedHeight_ = 0;
    mutable Vec2 cachedReference_;
    mutable float cachedMatch_ = 0.f;
};

}  // namespace engine
