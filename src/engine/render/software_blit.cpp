#include "engine/render/software_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/blit_kernels.h"
#include "engine/render/blit_pixel.h"
#include "engine/render/draw.h"
#include "engine/render/draw_threads.h"

namespace engine::detail {
namespace {

// Fixed point with 16 fraction bits for texel positions; the top 8 fraction bits weigh the
// bilinear samples.
constexpr int kFracBits = 16;
constexpr double kOne = 65536.0;

// The alpha byte of an RGBA32 pixel read as a 32-bit word (bytes R, G, B, A in memory).
constexpr int kAlphaShift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 24 : 0;
constexpr uint32_t kAlphaMask = 0xFFu << kAlphaShift;

// A plain 2D affine map in double: long walks over a huge tiled rectangle need more than
// float's 24 bits to place each row to a small fraction of a texel.
struct Map {
    double a, b, c, d, tx, ty;
    static Map of(const Affine2& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
    Map operator*(const Map& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    double det() const { return a * d - b * c; }
    Map inverse() const {
        const double inv = 1.0 / det();
        Map r{d * inv, -b * inv, -c * inv, a * inv, 0.0, 0.0};
        r.tx = -(r.a * tx + r.b * ty);
        r.ty = -(r.c * tx + r.d * ty);
        return r;
    }
};

// Narrows [lo, hi] to the x where lo0 <= a x + b < hi0 holds.
void clipSpan(double a, double b, double lo0, double hi0, double& lo, double& hi) {
    if (std::fabs(a) < 1e-12) {
        if (b < lo0 || b >= hi0) hi = lo - 1.0;
        return;
    }
    double x0 = (lo0 - b) / a, x1 = (hi0 - b) / a;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

// The steps i >= 0 for which lo <= f + i * df < hi, as [first, last] (empty when last < first).
void stepsWithin(int64_t f, int64_t df, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    auto floorDiv = [](int64_t p, int64_t q) {
        int64_t r = p / q;
        return (p % q != 0 && ((p < 0) != (q < 0))) ? r - 1 : r;
    };
    auto ceilDiv = [&](int64_t p, int64_t q) { return -floorDiv(-p, q); };
    if (df == 0) {
        if (f < lo || f >= hi) last = first - 1;
        return;
    }
    // Both ends inside: so is every step between them (the common case, without a division).
    const int64_t a = f + first * df, b = f + last * df;
    if (first <= last && a >= lo && a < hi && b >= lo && b < hi) return;
    if (df > 0) {
        first = std::max(first, ceilDiv(lo - f, df));
        last = std::min(last, floorDiv(hi - 1 - f, df));
    } else {
        first = std::max(first, ceilDiv(f - (hi - 1), -df));
        last = std::min(last, floorDiv(f - lo, -df));
    }
}

inline uint8_t mul(uint32_t a, uint32_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

struct Source {
    const uint8_t* texels;
    int pitch;               // bytes
    int sx0, sy0, sx1, sy1;  // texels that may be read (inclusive); clamped to
    SDL_Color tint;
    bool tinted, opaque;
    // Whole pixels a row, so that the vector walks may count texels (see BilinearFn).
    bool vectorWalk = false;
    const uint8_t* reach = nullptr;
    const uint32_t* backdrop = nullptr;  // blending: the target is this colour, not read
};

bool fitsVectorWalk(const SDL_Surface* texture) {
    return texture->pitch % 4 == 0 && texture->pitch / 4 < 32768 && texture->w < 32767 &&
           texture->h < 32767;
}

// Writes `texel` over `out` with SDL's blend rule (source over), the tint multiplied in.
inline void put(const Source& s, uint32_t texel, uint8_t* out) {
    uint8_t t[4];
    std::memcpy(t, &texel, 4);
    uint32_t r = t[0], g = t[1], b = t[2], al = t[3];
    if (s.tinted) {
        r = mul(r, s.tint.r);
        g = mul(g, s.tint.g);
        b = mul(b, s.tint.b);
        al = mul(al, s.tint.a);
    }
    if (al == 255 || (s.opaque && !s.tinted)) {
        out[0] = static_cast<uint8_t>(r);
        out[1] = static_cast<uint8_t>(g);
        out[2] = static_cast<uint8_t>(b);
        out[3] = 255;
    } else if (al) {
        uint32_t inv = 255 - al;
        out[0] = static_cast<uint8_t>((r * al + out[0] * inv + 127) / 255);
        out[1] = static_cast<uint8_t>((g * al + out[1] * inv + 127) / 255);
        out[2] = static_cast<uint8_t>((b * al + out[2] * inv + 127) / 255);
        out[3] = static_cast<uint8_t>(al + (out[3] * inv + 127) / 255);
    }
}

// How a run writes its samples.
enum class Write { Opaque, Blend, Tinted };

template <Write W>
inline void write(const Source& s, uint32_t c, uint32_t* out) {
    if constexpr (W != Write::Opaque)
        if (s.backdrop) *out = *s.backdrop;
    if constexpr (W == Write::Opaque) {
        *out = c | kAlphaMask;
    } else if constexpr (W == Write::Blend) {
        // Most pixels of a picture with transparency are fully one or the other.
        const uint32_t a = (c >> kAlphaShift) & 0xFF;
        if (a == 255)
            *out = c;
        else if (a)
            put(s, c, reinterpret_cast<uint8_t*>(out));
    } else {
        put(s, c, reinterpret_cast<uint8_t*>(out));
    }
}

// `n` pixels from the fixed-point texel position (fu, fv) (of the upper-left texel of the
// four, fraction in the low bits), stepping (du, dv) a pixel, with every four-texel footprint
// inside the texels that may be read. Where the four texels are equal (the flat areas that
// make up most of a picture) the texel is taken as it is.
template <Write W>
void bilinearRun(const Source& s, uint32_t* out, int n, int32_t fu, int32_t fv, int32_t du,
                 int32_t dv) {
    const uint8_t* texels = s.texels;
    const ptrdiff_t pitch = s.pitch;
    for (int i = 0; i < n; ++i, fu += du, fv += dv) {
        const uint8_t* p = texels + (fv >> kFracBits) * pitch + (fu >> kFracBits) * 4;
        uint64_t top, bottom;
        std::memcpy(&top, p, 8);
        std::memcpy(&bottom, p + pitch, 8);
        uint32_t c = static_cast<uint32_t>(top);
        if (top != bottom || c != static_cast<uint32_t>(top >> 32))
            c = bilerp(top, bottom, (static_cast<uint32_t>(fu) >> 8) & 0xFF,
                       (static_cast<uint32_t>(fv) >> 8) & 0xFF);
        write<W>(s, c, out + i);
    }
}

// The bilinear walk for a run: four at a time where it can be.
template <Write W>
void bilinearSpan(const Source& s, uint32_t* out, int n, int32_t fu, int32_t fv, int32_t du,
                  int32_t dv) {
    if constexpr (W != Write::Tinted) {
        if (s.vectorWalk) {
            const BlitKernels& k = blitKernels();
            const BilinearSource src{s.texels, s.pitch, s.reach, s.backdrop};
            (W == Write::Opaque ? k.bilinearOpaque : k.bilinearBlend)(src, out, n, fu, fv, du, dv);
            return;
        }
    }
    bilinearRun<W>(s, out, n, fu, fv, du, dv);
}

// A tile's rows blended at fixed fractions, each made on first use: a sliding raster's rows
// repeat every tile height, so most of the screen is copied rather than weighed.
class BlendedRows {
public:
    // Forgets every row; the next rows are `width` pixels of a tile `height` rows high.
    void reset(int width, int height) {
        width_ = width;
        const size_t pixels = static_cast<size_t>(width) * height;
        if (pixels_.size() < pixels) pixels_.resize(pixels);
        fractions_.assign(static_cast<size_t>(height), kNone);
    }
    // Row `y` of the tile (whose texels start at `top`, the next row `pitch` bytes on) weighed
    // with the fractions fx, fy, as a translated walk forwards weighs it.
    // With `reversed` the row is kept right to left (pixel x of it is texel width - 1 - x), so
    // that a walk backwards along it is a plain copy too.
    const uint32_t* row(int y, uint32_t fx, uint32_t fy, const uint8_t* top, ptrdiff_t pitch,
                        bool reversed = false) {
        uint32_t* out = pixels_.data() + static_cast<size_t>(y) * width_;
        const uint32_t key = fx << 8 | fy | (reversed ? 1u << 16 : 0u);
        if (fractions_[static_cast<size_t>(y)] != key) {
            blitKernels().translated(top, pitch, out, width_, fx, fy, false);
            if (reversed) std::reverse(out, out + width_);
            fractions_[static_cast<size_t>(y)] = key;
        }
        return out;
    }

private:
    static constexpr uint32_t kNone = ~0u;
    int width_ = 0;
    std::vector<uint32_t> pixels_;
    std::vector<uint32_t> fractions_;
};

// One per thread that draws; it keeps the largest tile it has blended (at most the size of
// the screen it was drawn on).
BlendedRows& blendedRows() {
    thread_local BlendedRows rows;
    return rows;
}

template <Write W>
void nearestRun(const Source& s, uint32_t* out, int n, double u, double v, double du, double dv) {
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const int tx = std::clamp(static_cast<int>(std::floor(u)), s.sx0, s.sx1),
                  ty = std::clamp(static_cast<int>(std::floor(v)), s.sy0, s.sy1);
        write<W>(s, loadPixel(s.texels + ty * s.pitch + tx * 4), out + i);
    }
}

// Bilinear samples whose footprint reaches past the readable texels: the nearest edge texels
// stand in.
template <Write W>
void clampedRun(const Source& s, uint32_t* out, int n, int64_t fu, int64_t fv, int64_t du,
                int64_t dv) {
    for (int i = 0; i < n; ++i, fu += du, fv += dv) {
        const int64_t x = fu >> kFracBits, y = fv >> kFracBits;
        const auto cx = [&](int64_t v) {
            return static_cast<int>(std::clamp<int64_t>(v, s.sx0, s.sx1));
        };
        const auto cy = [&](int64_t v) {
            return static_cast<int>(std::clamp<int64_t>(v, s.sy0, s.sy1));
        };
        const uint8_t* r0 = s.texels + cy(y) * s.pitch;
        const uint8_t* r1 = s.texels + cy(y + 1) * s.pitch;
        const uint64_t top =
            loadPixel(r0 + cx(x) * 4) | static_cast<uint64_t>(loadPixel(r0 + cx(x + 1) * 4)) << 32;
        const uint64_t bottom =
            loadPixel(r1 + cx(x) * 4) | static_cast<uint64_t>(loadPixel(r1 + cx(x + 1) * 4)) << 32;
        write<W>(s,
                 bilerp(top, bottom, static_cast<uint32_t>(fu >> 8) & 0xFF,
                        static_cast<uint32_t>(fv >> 8) & 0xFF),
                 out + i);
    }
}

Write writeMode(const Source& s) {
    if (s.tinted) return Write::Tinted;
    return s.opaque ? Write::Opaque : Write::Blend;
}

// Dispatches a run template on the write mode.
#define PEEPSTER_RUN(fn, s, ...)               \
    switch (writeMode(s)) {                    \
        case Write::Opaque:                    \
            fn<Write::Opaque>(s, __VA_ARGS__); \
            break;                             \
        case Write::Blend:                     \
            fn<Write::Blend>(s, __VA_ARGS__);  \
            break;                             \
        case Write::Tinted:                    \
            fn<Write::Tinted>(s, __VA_ARGS__); \
            break;                             \
    }

int64_t toFixed(double v) {
    return std::llround(v * kOne);
}

bool tinted(SDL_Color c) {
    return c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
}

// The rows and columns of `target` that the local rectangle `r` mapped by `m` can touch.
struct Bounds {
    int y0, y1;
    double x0, x1;
    long pixels() const {
        return y1 < y0 || x1 < x0 ? 0
                                  : static_cast<long>(y1 - y0 + 1) * static_cast<long>(x1 - x0 + 1);
    }
};
Bounds boundsOf(const SDL_Surface* target, Rect r, const Map& m) {
    const double xs[4] = {r.x, r.xMax(), r.xMax(), r.x}, ys[4] = {r.y, r.y, r.yMax(), r.yMax()};
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (int i = 0; i < 4; ++i) {
        const double px = m.a * xs[i] + m.b * ys[i] + m.tx, py = m.c * xs[i] + m.d * ys[i] + m.ty;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    Bounds b;
    b.y0 = static_cast<int>(std::max(0.0, std::floor(minY)));
    b.y1 = static_cast<int>(std::min(static_cast<double>(target->h - 1), std::ceil(maxY)));
    b.x0 = std::max(0.0, std::floor(minX));
    b.x1 = std::min(static_cast<double>(target->w - 1), std::ceil(maxX));
    return b;
}

}  // namespace

void blitAffine(SDL_Surface* target, const SDL_Surface* texture, Rect src, Rect piece,
                const Affine2& m, SDL_Color tint, bool opaque, bool filtered,
                const AffineExtras& extras) {
    if (std::fabs(m.det()) < 1e-12f || piece.w <= 0.f || piece.h <= 0.f) return;
    const Map toTarget = Map::of(m);
    // Target pixel -> local -> texel: texel = A * pixel + b.
    const Map toTexel{src.w / static_cast<double>(piece.w),
                      0.0,
                      0.0,
                      -src.h / static_cast<double>(piece.h),
                      src.x - piece.x * static_cast<double>(src.w) / piece.w,
                      src.y + piece.yMax() * static_cast<double>(src.h) / piece.h};
    const Map a = toTexel * toTarget.inverse();
    const Bounds bounds = boundsOf(target, piece, toTarget);

    Source s{static_cast<const uint8_t*>(texture->pixels),
             texture->pitch,
             std::max(0, static_cast<int>(std::floor(src.x))),
             std::max(0, static_cast<int>(std::floor(src.y))),
             std::min(texture->w - 1, static_cast<int>(std::ceil(src.xMax())) - 1),
             std::min(texture->h - 1, static_cast<int>(std::ceil(src.yMax())) - 1),
             tint,
             tinted(tint),
             opaque};
    if (s.sx1 < s.sx0 || s.sy1 < s.sy0) return;
    s.vectorWalk = fitsVectorWalk(texture);
    s.reach = extras.reach;
    uint32_t backdrop = 0;
    if (extras.backdrop) {
        const uint8_t bytes[4] = {extras.backdrop->r, extras.backdrop->g, extras.backdrop->b,
                                  extras.backdrop->a};
        std::memcpy(&backdrop, bytes, 4);
        s.backdrop = &backdrop;
    }
    // Shrunk to under about 0.8 of its size and not asked to be filtered, the nearest texel is
    // as good and cheaper; anything else is blended, so that neither stair-steps nor a snap to
    // whole texels show.
    const bool bilinear = filtered || std::fabs(a.det()) < 0.8;
    const int64_t du = toFixed(a.a), dv = toFixed(a.c);
    if (bilinear && (std::llabs(du) > INT32_MAX / 2 || std::llabs(dv) > INT32_MAX / 2)) return;

    // Rows that take the vector walk end to end go in bands of up to kBandRows, walked together
    // (see BilinearRowsFn), where they start at the same pixel and are as long, and where every
    // pixel is written (opaque, or over a backdrop): the walks a band makes faster.
    const bool banded = bilinear && s.vectorWalk && s.reach &&
                        (writeMode(s) == Write::Opaque ||
                         (writeMode(s) == Write::Blend && s.backdrop));
    const BilinearSource bandSource{s.texels, s.pitch, s.reach, s.backdrop};
    forRowBands(bounds.y0, bounds.y1 + 1, bounds.pixels(), [&](int ya, int yb) {
        struct {
            uint32_t* out;
            int xs = 0, n = 0, rows = 0;
            int32_t fu[kBandRows], fv[kBandRows];
        } band;
        auto walkBand = [&] {
            if (!band.rows) return;
            const BlitKernels& k = blitKernels();
            (writeMode(s) == Write::Opaque ? k.bilinearRowsOpaque : k.bilinearRowsBlend)(
                bandSource, band.out, target->pitch, band.rows, band.n, band.fu, band.fv,
                static_cast<int32_t>(du), static_cast<int32_t>(dv));
            band.rows = 0;
        };
        for (int y = ya; y < yb; ++y) {
            const double py = y + 0.5;
            // Pixel centres x + 0.5 whose texel falls inside the source rectangle.
            double lo = bounds.x0, hi = bounds.x1 + 1.0;
            clipSpan(a.a, a.b * py + a.tx + a.a * 0.5, src.x, src.xMax(), lo, hi);
            clipSpan(a.c, a.d * py + a.ty + a.c * 0.5, src.y, src.yMax(), lo, hi);
            int xs = static_cast<int>(std::ceil(lo)), xe = static_cast<int>(std::ceil(hi)) - 1;
            xs = std::max(xs, static_cast<int>(bounds.x0));
            xe = std::min(xe, static_cast<int>(bounds.x1));
            if (xe < xs) {
                walkBand();
                continue;
            }
            const int n = xe - xs + 1;
            const double u = a.a * (xs + 0.5) + a.b * py + a.tx,
                         v = a.c * (xs + 0.5) + a.d * py + a.ty;
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                    y * target->pitch) +
                        xs;
            if (!bilinear) {
                PEEPSTER_RUN(nearestRun, s, out, n, u, v, a.a, a.c);
                continue;
            }
            // Texel centres sit at +0.5: shifted so that the integer part is the upper-left texel.
            const int64_t fu = toFixed(u - 0.5), fv = toFixed(v - 0.5);
            // The middle of the row, where all four texels are inside, takes the fast walk; the
            // pixels at the picture's edges clamp.
            int64_t first = 0, last = n - 1;
            stepsWithin(fu, du, int64_t{s.sx0} << kFracBits, int64_t{s.sx1} << kFracBits, first,
                        last);
            stepsWithin(fv, dv, int64_t{s.sy0} << kFracBits, int64_t{s.sy1} << kFracBits, first,
                        last);
            if (banded && first == 0 && last == n - 1) {
                if (band.rows && (band.xs != xs || band.n != n || band.rows == kBandRows))
                    walkBand();
                if (!band.rows) {
                    band.out = out;
                    band.xs = xs;
                    band.n = n;
                }
                band.fu[band.rows] = static_cast<int32_t>(fu);
                band.fv[band.rows] = static_cast<int32_t>(fv);
                ++band.rows;
                continue;
            }
            walkBand();
            if (last < first) {
                PEEPSTER_RUN(clampedRun, s, out, n, fu, fv, du, dv);
                continue;
            }
            if (first > 0)
                PEEPSTER_RUN(clampedRun, s, out, static_cast<int>(first), fu, fv, du, dv);
            PEEPSTER_RUN(bilinearSpan, s, out + first, static_cast<int>(last - first + 1),
                         static_cast<int32_t>(fu + first * du),
                         static_cast<int32_t>(fv + first * dv), static_cast<int32_t>(du),
                         static_cast<int32_t>(dv));
            if (last < n - 1)
                PEEPSTER_RUN(clampedRun, s, out + last + 1, static_cast<int>(n - 1 - last),
                             fu + (last + 1) * du, fv + (last + 1) * dv, du, dv);
        }
        walkBand();
    });
}

void blitTiled(SDL_Surface* target, const SDL_Surface* tile, Rect area, Vec2 origin, Vec2 tileSize,
               const Affine2& m, SDL_Color tint, bool opaque) {
    if (std::fabs(m.det()) < 1e-12f || area.w <= 0.f || area.h <= 0.f || tileSize.x <= 0.f ||
        tileSize.y <= 0.f || tile->w < 1 || tile->h < 1)
        return;
    const Map toTarget = Map::of(m);
    const double tw = tile->w, th = tile->h;
    // Local -> unwrapped texel: x from the grid's origin to the right, y down from it (texture
    // rows run down, local y up); wrapping both into the tile gives the texel.
    const Map toTexel{
        tw / tileSize.x,           0.0, 0.0, -th / tileSize.y, -origin.x * tw / tileSize.x,
        origin.y * th / tileSize.y};
    const Map a = toTexel * toTarget.inverse();
    const Bounds bounds = boundsOf(target, area, toTarget);
    // The area in unwrapped texels.
    const double u0 = toTexel.a * area.x + toTexel.tx, u1 = toTexel.a * area.xMax() + toTexel.tx;
    const double v0 = toTexel.d * area.yMax() + toTexel.ty, v1 = toTexel.d * area.y + toTexel.ty;

    Source s{static_cast<const uint8_t*>(tile->pixels),
             tile->pitch,
             0,
             0,
             tile->w,
             tile->h,
             tint,
             tinted(tint),
             opaque};
    s.vectorWalk = fitsVectorWalk(tile);
    const int64_t du = toFixed(a.a), dv = toFixed(a.c);
    const int64_t periodU = int64_t{tile->w} << kFracBits, periodV = int64_t{tile->h} << kFracBits;
    if (std::llabs(du) > INT32_MAX / 4 || std::llabs(dv) > INT32_MAX / 4) return;
    // An upright opaque tile drawn one texel a pixel (the sliding raster): constant weights.
    const bool translated = writeMode(s) == Write::Opaque && dv == 0 &&
                            (du == int64_t{1} << kFracBits || du == -(int64_t{1} << kFracBits));
    auto wrap = [](int64_t f, int64_t period) {
        const int64_t r = f % period;
        return r < 0 ? r + period : r;
    };
    // A translated walk weighs every texel with the same four weights (unless a row's
    // fraction down differs by a rounding): a tile narrower than half the rows it covers has
    // its rows blended once, on first use, and the screen's rows are copied from them.
    const bool fromRows =
        translated && tile->w * 2 <= bounds.x1 - bounds.x0 + 1 &&
        static_cast<long>(tile->w) * tile->h <= static_cast<long>(target->w) * target->h;

    forRowBands(bounds.y0, bounds.y1 + 1, bounds.pixels(), [&](int ya, int yb) {
        // Each drawing thread keeps rows of its own.
        BlendedRows* rows = nullptr;
        if (fromRows) {
            rows = &blendedRows();
            rows->reset(tile->w, tile->h);
        }
        for (int y = ya; y < yb; ++y) {
            const double py = y + 0.5;
            double lo = bounds.x0, hi = bounds.x1 + 1.0;
            clipSpan(a.a, a.b * py + a.tx + a.a * 0.5, u0, u1, lo, hi);
            clipSpan(a.c, a.d * py + a.ty + a.c * 0.5, v0, v1, lo, hi);
            int xs = static_cast<int>(std::ceil(lo)), xe = static_cast<int>(std::ceil(hi)) - 1;
            xs = std::max(xs, static_cast<int>(bounds.x0));
            xe = std::min(xe, static_cast<int>(bounds.x1));
            if (xe < xs) continue;
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                    y * target->pitch) +
                        xs;
            int64_t fu = wrap(toFixed(a.a * (xs + 0.5) + a.b * py + a.tx - 0.5), periodU);
            int64_t fv = wrap(toFixed(a.c * (xs + 0.5) + a.d * py + a.ty - 0.5), periodV);
            // Runs that stay within one tile; the spare column and row give the texels across its
            // right and bottom edges.
            for (int left = xe - xs + 1; left > 0;) {
                int64_t first = 0, last = left - 1;
                stepsWithin(fu, du, 0, periodU, first, last);
                stepsWithin(fv, dv, 0, periodV, first, last);
                const int n = static_cast<int>(std::max<int64_t>(1, last + 1));
                if (translated) {
                    const uint8_t* at =
                        s.texels + (fv >> kFracBits) * s.pitch + (fu >> kFracBits) * 4;
                    const auto fx = static_cast<uint32_t>(fu >> 8) & 0xFF,
                               fy = static_cast<uint32_t>(fv >> 8) & 0xFF;
                    if (rows) {
                        const auto tx = static_cast<int>(fu >> kFracBits),
                                   ty = static_cast<int>(fv >> kFracBits);
                        const uint32_t* row =
                            rows->row(ty, fx, fy, s.texels + ty * static_cast<ptrdiff_t>(s.pitch),
                                      s.pitch, du < 0);
                        // Backwards, pixel i shows texel tx - i: the reversed row's
                        // tile->w - 1 - tx + i.
                        std::memcpy(out, du > 0 ? row + tx : row + (tile->w - 1 - tx),
                                    static_cast<size_t>(n) * 4);
                    } else if (du > 0)
                        blitKernels().translated(at, s.pitch, out, n, fx, fy, false);
                    else
                        blitKernels().translated(at, s.pitch, out, n, fx, fy, true);
                } else {
                    PEEPSTER_RUN(bilinearSpan, s, out, n, static_cast<int32_t>(fu),
                                 static_cast<int32_t>(fv), static_cast<int32_t>(du),
                                 static_cast<int32_t>(dv));
                }
                out += n;
                left -= n;
                fu = wrap(fu + n * du, periodU);
                fv = wrap(fv + n * dv, periodV);
            }
        }
    });
}

void fillBlend(SDL_Surface* target, SDL_Rect r, SDL_Color c) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, target->w), y1 = std::min(r.y + r.h, target->h);
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    // out = (src x a + dst x (255 - a) + 127) / 255 per colour channel; the alpha channel is
    // a + (dst x (255 - a) + 127) / 255, the same sum with a x 255 in place of src x a.
    const uint16_t a = c.a, inv = static_cast<uint16_t>(255 - c.a);
    const uint8_t srcBytes[4] = {c.r, c.g, c.b, 255};
    uint16_t src[4];
    for (int ch = 0; ch < 4; ++ch) src[ch] = static_cast<uint16_t>(srcBytes[ch] * a + 127);
    const FillRowFn fill = blitKernels().fillRow;
    forRowBands(y0, y1, static_cast<long>(x1 - x0) * (y1 - y0), [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y)
            fill(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch +
                     x0 * 4,
                 x1 - x0, src, inv);
    });
}

void blitBlend(const SDL_Surface* source, SDL_Rect from, SDL_Surface* target, SDL_Rect to) {
    // Target = source + offset; the rows and columns that both surfaces, both rectangles and
    // the clip rectangle hold.
    const int ox = to.x - from.x, oy = to.y - from.y;
    const SDL_Rect& clip = target->clip_rect;
    const int x0 = std::max({to.x, ox, clip.x, 0}), y0 = std::max({to.y, oy, clip.y, 0});
    const int x1 =
        std::min({to.x + std::min(to.w, from.w), ox + source->w, clip.x + clip.w, target->w});
    const int y1 =
        std::min({to.y + std::min(to.h, from.h), oy + source->h, clip.y + clip.h, target->h});
    if (x1 <= x0 || y1 <= y0) return;
    const BlendRowFn blend = blitKernels().blendRow;
    forRowBands(y0, y1, static_cast<long>(x1 - x0) * (y1 - y0), [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y)
            blend(static_cast<const uint8_t*>(source->pixels) +
                      static_cast<ptrdiff_t>(y - oy) * source->pitch + (x0 - ox) * 4,
                  static_cast<uint8_t*>(target->pixels) +
                      static_cast<ptrdiff_t>(y) * target->pitch + x0 * 4,
                  x1 - x0);
    });
}

SDL_Surface* makePaddedSurface(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, width + 1, height + 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The spare pixels stay in the buffer, outside the surface's size.
    s->w = width;
    s->h = height;
    SDL_SetClipRect(s, nullptr);
    return s;
}

void padForWrap(SDL_Surface* s) {
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        uint8_t* row = base + y * s->pitch;
        std::memcpy(row + s->w * 4, row, 4);
    }
    std::memcpy(base + s->h * s->pitch, base, static_cast<size_t>(s->w + 1) * 4);
}

}  // namespace engine::detail