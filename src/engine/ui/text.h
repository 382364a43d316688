#pragma once
// A UI label: UTF-8 text (Chinese included) drawn with the module's font.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Scene data of Text: what a copy of it keeps (see engine::Component).
struct TextData {
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    /// Font size in canvas units (scaled to pixels by the canvas scaler).
    int fontSize = 32;
    Color color{0.196f, 0.196f, 0.196f, 1.f};
    Align alignment = Align::MiddleCenter;
    /// Kept for scene data; markup is drawn as plain text.
    bool richText = true;
    // Written through the component's setters (the fields ending in _).
    std::string text_;
};

/// Draws its text inside its object's RectTransform, wrapped at the rectangle's width (and at
/// newlines), placed by `alignment`; lines may run past the top and bottom. The text's picture
/// is composed from cached glyphs when the text, its colour, the pixel font size or the wrap
/// width changes, into pixels the Text keeps (grown only for a larger text): an unchanged text
/// costs nothing per frame, and a changed one no rasterising and, once warm, no allocation.
class Text : public ComponentWith<TextData, Graphic> {
public:
    Text() = default;

    const std::string& text() const { return text_; }
    /// Sets the text (copied into the Text's own buffer, which only grows). An equal text
    /// changes nothing.
    void setText(std::string_view text);
    /// Grows with every change of the text, so that a reader can tell a change without
    /// comparing texts.
    uint32_t version() const { return textVersion_; }

    void draw(detail::UiDrawContext& ctx, const detail::UiFrame& frame) override;

private:
    uint32_t textVersion_ = 0;  // counts the changes of text_
    // The picture of the text (its pixels may be larger than the text: the text takes
    // pictureWidth_ x pictureHeight_ of them from the top-left), and what it was made from.
    TexturePtr picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool composed_ = false;
    uint32_t pictureVersion_ = 0;
    int picturePixels_ = 0;
    int pictureWrap_ = 0;
    int pictureAlign_ = 0;
    Color pictureColor_;
};

}  // namespace engine
