/*
 * Picks the distance after which a sliding raster's offset jumps back, and folds a growing offset
 * into it. Kinds that don't slide get distance 0, which the folding turns into offset 0.
 */
#include "frame/raster_wrap.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "frame/background_running.h"

namespace {
constexpr float kWrapFactor = 20.f;
}  // namespace

float RasterWrapDistance(const BackgroundRunning& raster) {
    bool vertical = false;
    switch (raster.gType) {
        case BGType::Top:
        case BGType::Down:
            vertical = true;
            break;
        case BGType::Left:
        case BGType::Right:
            break;
        default:
            return 0.f;
    }
    const float reference = kWrapFactor * (vertical ? raster.height : raster.widht);
    const engine::Image* image = raster.img_BG.get();
    if (!image || !image->sprite) return reference;
    const engine::Vec2 laid = image->laidTileSize();
    const float period = vertical ? laid.y : laid.x;
    // Written as negated tests so that NaN also returns here.
    if (!(period > 0.f) || !(reference > 0.f)) return reference;
    // Reference 2000 and period 300 give 6 periods, 1800; period 2500 gives 0, raised to 1, so
    // 2500.
    return std::fmax(1.f, std::floor(reference / period)) * period;
}

float RasterWrapped(float offset, float distance) {
    if (!(distance > 0.f)) return 0.f;
    if (offset < distance) return offset;
    return std::fmod(offset, distance);
}
