#include "engine/ui/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/font_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_native.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_frame.h"

namespace engine {

Text::Text(const Text& o)
    : Graphic(o),
      fontSize(o.fontSize),
      color(o.color),
      alignment(o.alignment),
      richText(o.richText),
      text_(o.text_) {}

void Text::draw(detail::UiDrawContext& ui, const detail::UiFrame& frame) {
    if (text_.empty() || fontSize <= 0) return;
    detail::DrawContext& ctx = ui.base;
    const float s = ui.scale;
    Rect area = frame.localRect();
    int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s)));
    int wrap = std::max(0, static_cast<int>(std::lround(area.w * s)));
    int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower

    if (!picture_ || pictureText_ != text_ || picturePixels_ != pixels || pictureWrap_ != wrap ||
        pictureAlign_ != column || pictureColor_ != color) {
        picture_.reset();
        pictureText_ = text_;
        picturePixels_ = pixels;
        pictureWrap_ = wrap;
        pictureAlign_ = column;
        pictureColor_ = color;
        ++ctx.stats->textsRasterised;
        if (TTF_Font* font = Engine::current().render().fonts().font(pixels)) {
            TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                        : TTF_WRAPPED_ALIGN_RIGHT);
            // The colour goes into the picture: the software renderer blends a tinted copy on a
            // slow path, an untinted one on a fast one.
            auto byte = [](float v) {
                return static_cast<Uint8>(std::lround(clampf(v, 0.f, 1.f) * 255.f));
            };
            SDL_Color fg{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), fg, static_cast<Uint32>(wrap));
            if (surface) picture_ = detail::TextureNative::fromSurface(surface);
        }
    }
    if (!picture_) return;

    Vec2 size{static_cast<float>(picture_->width()) / s,
              static_cast<float>(picture_->height()) / s};
    float x = column == 0   ? area.x
              : column == 1 ? area.x + (area.w - size.x) * 0.5f
                            : area.xMax() - size.x;
    float y = row == 0   ? area.yMax() - size.y
              : row == 1 ? area.y + (area.h - size.y) * 0.5f
                         : area.y;
    detail::Affine2 m = ui.canvasToTarget * detail::Affine2::from(frame.matrix);
    // Upright text goes on whole pixels, so its picture is copied one to one (sharp and fast).
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && std::fabs(m.a) > 1e-6f &&
        std::fabs(m.d) > 1e-6f) {
        float left = m.a > 0.f ? x : x + size.x, top = m.d < 0.f ? y + size.y : y;
        x += (std::round(m.a * left + m.tx) - (m.a * left + m.tx)) / m.a;
        y += (std::round(m.d * top + m.ty) - (m.d * top + m.ty)) / m.d;
    }
    Rect src{0.f, 0.f, static_cast<float>(picture_->width()),
             static_cast<float>(picture_->height())};
    if (detail::drawPiece(ctx, *picture_, src, {x, y, size.x, size.y}, m, Color::white()))
        ++ctx.stats->texts;
}

}  // namespace engine
