#pragma once
// A UI label: UTF-8 text (Chinese included) drawn through SDL_ttf with the module's font.

#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Draws its text inside its object's RectTransform, wrapped at the rectangle's width (and at
/// newlines), placed by `alignment`; lines may run past the top and bottom. The text's picture
/// is made once and kept until the text, its colour, the pixel font size or the wrap width
/// changes: an unchanged text costs no rasterising per frame.
class Text : public Graphic {
public:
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

    Text() = default;
    /// Copies the settings and the text (not the picture made of it).
    Text(const Text& o);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    /// Font size in canvas units (scaled to pixels by the canvas scaler).
    int fontSize = 32;
    Color color{0.196f, 0.196f, 0.196f, 1.f};
    Align alignment = Align::MiddleCenter;
    /// Kept for scene data; markup is drawn as plain text.
    bool richText = true;

    void draw(detail::UiDrawContext& ctx, const detail::UiFrame& frame) override;

private:
    std::string text_;
    // The picture of the text, and what it was made from.
    TexturePtr picture_;
    std::string pictureText_;
    int picturePixels_ = 0;
    int pictureWrap_ = 0;
    int pictureAlign_ = 0;
    Color pictureColor_;
};

}  // namespace engine
