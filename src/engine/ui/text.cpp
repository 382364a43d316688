/*
 * Draws a label in two stages: text is laid out and composed into a picture kept between frames,
 * then that picture is placed in the rectangle and drawn as one piece. setText() only stores the
 * text and raises its version; draw() compares the version and its other inputs with those of the
 * kept picture and composes again when one differs. Layout works in whole screen pixels, while
 * placement works in canvas units.
 */
#include "engine/ui/text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/font_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture_native.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_frame.h"

namespace engine {
namespace {

uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(clampf(v, 0.f, 1.f) * 255.f));
}

// Picture sizes are rounded up to these steps, so that a counter that gains a digit or a
// slightly wider one reuses its pixels.
constexpr int kWidthStep = 32;
constexpr int kHeightStep = 8;

// Works for non-negative v: with step 32, 33 becomes 64 and 32 stays 32.
int roundUp(int v, int step) {
    return (v + step - 1) / step * step;
}

}  // namespace

void Text::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    // Composing waits for the next draw(), so several changes between two draws cost one
    // composition.
    ++textVersion_;
}

void Text::draw(detail::UiDrawContext& ui, const detail::UiFrame& frame) {
    if (text_.empty() || fontSize <= 0) return;
    detail::DrawContext& ctx = ui.base;
    const float s = ui.scale;
    Rect area = frame.localRect();
    // A font size of 32 at scale 0.75 gives 24 pixels; the lower limit of 1 keeps a tiny scale
    // from asking for size 0.
    int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s)));
    int wrap = std::max(0, static_cast<int>(std::lround(area.w * s)));
    // Both lines depend on the order of Align, three columns to a row: MiddleRight is 5, so column
    // 2 and row 1.
    int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower

    // The row is left out because it only moves the finished picture, while the column goes into
    // the layout. composed_ forces the first composition even if every stored value happens to
    // match.
    if (!composed_ || pictureVersion_ != textVersion_ || picturePixels_ != pixels ||
        pictureWrap_ != wrap || pictureAlign_ != column || pictureColor_ != color) {
        composed_ = true;
        pictureVersion_ = textVersion_;
        picturePixels_ = pixels;
        pictureWrap_ = wrap;
        pictureAlign_ = column;
        pictureColor_ = color;
        // Cleared first, so a layout with no extent or a picture that could not be made leaves
        // nothing to draw, rather than the old text.
        pictureWidth_ = pictureHeight_ = 0;
        ++ctx.stats->textsRasterised;
        detail::FontCache& fonts = Engine::current().render().fonts();
        detail::GlyphCache& glyphs = fonts.glyphs(pixels);
        detail::TextLayout& layout = fonts.layoutScratch();
        detail::layoutText(glyphs, text_, wrap, column, layout);
        if (layout.width > 0 && layout.height > 0) {
            if (!picture_ || picture_->width() < layout.width ||
                picture_->height() < layout.height) {
                // Each side keeps its larger extent, so texts that are wide and tall in turn do
                // not force a new picture every time. A 96 x 40 picture needing 100 x 30 becomes
                // 128 x 40.
                const int w = picture_ ? std::max(picture_->width(), layout.width) : layout.width;
                const int h =
                    picture_ ? std::max(picture_->height(), layout.height) : layout.height;
                picture_ =
                    detail::TextureNative::blank(roundUp(w, kWidthStep), roundUp(h, kHeightStep));
            }
            if (picture_) {
                detail::TextureNative& native = picture_->native();
                SDL_Surface* surface = native.surface;
                // The colour goes into the picture: the software renderer blends a tinted copy
                // on a slow path, an untinted one on a fast one.
                detail::composeText(glyphs, layout, byte(color.r), byte(color.g), byte(color.b),
                                    byte(color.a), static_cast<uint8_t*>(surface->pixels),
                                    surface->pitch);
                native.pixelsChanged({0, 0, layout.width, layout.height});
                pictureWidth_ = layout.width;
                pictureHeight_ = layout.height;
            }
        }
    }
    if (!picture_ || pictureWidth_ <= 0) return;

    // Dividing by the scale turns pixels back into canvas units; the matrix multiplies by it
    // again, so an unscaled label is drawn at its composed size.
    Vec2 size{static_cast<float>(pictureWidth_) / s, static_cast<float>(pictureHeight_) / s};
    float x = column == 0   ? area.x
              : column == 1 ? area.x + (area.w - size.x) * 0.5f
                            : area.xMax() - size.x;
    // y grows upwards here, so upper alignment starts from yMax().
    float y = row == 0   ? area.yMax() - size.y
              : row == 1 ? area.y + (area.h - size.y) * 0.5f
                         : area.y;
    detail::Affine2 m = ui.canvasToTarget * detail::Affine2::from(frame.matrix);
    // Upright text goes on whole pixels, so its picture is copied one to one (sharp and fast).
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && std::fabs(m.a) > 1e-6f &&
        std::fabs(m.d) > 1e-6f) {
        // Snaps the edges that end up left and top on the target, which a mirrored axis swaps.
        // With m.a = 1.5, m.tx = 0 and left = 7, the edge falls at 10.5 and rounds to 11, so x
        // moves by 0.5 / 1.5 = 0.333 units.
        float left = m.a > 0.f ? x : x + size.x, top = m.d < 0.f ? y + size.y : y;
        x += (std::round(m.a * left + m.tx) - (m.a * left + m.tx)) / m.a;
        y += (std::round(m.d * top + m.ty) - (m.d * top + m.ty)) / m.d;
    }
    Rect src{0.f, 0.f, static_cast<float>(pictureWidth_), static_cast<float>(pictureHeight_)};
    // White leaves the pixels as they are, since the colour was already composed into them.
    if (detail::drawPiece(ctx, *picture_, src, {x, y, size.x, size.y}, m, Color::white()))
        ++ctx.stats->texts;
}

}  // namespace engine
