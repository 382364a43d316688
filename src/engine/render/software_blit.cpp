#include "engine/render/software_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/draw.h"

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

// The four channels of a pixel spread into four 16-bit lanes (channels 0 and 2 in the low
// half, 1 and 3 in the high half), so that a weighted sum of up to 256 x 255 per lane needs
// no carries between them.
inline uint64_t spread(uint32_t p) {
    return (p & 0x00FF00FFu) | (static_cast<uint64_t>(p & 0xFF00FF00u) << 24);
}
inline uint32_t gather(uint64_t s) {
    s &= 0x00FF00FF00FF00FFull;
    return static_cast<uint32_t>(s) | static_cast<uint32_t>(s >> 24);
}

// Bilinear blend of the texel pairs `top` (x0, x0 + 1 of row y0) and `bottom` (of row y0 + 1)
// with 8-bit fractions fx, fy; the four weights add up to 256.
inline uint32_t bilerp(uint64_t top, uint64_t bottom, uint32_t fx, uint32_t fy) {
    const uint32_t w11 = (fx * fy + 128) >> 8, w01 = fx - w11, w10 = fy - w11,
                   w00 = 256 - fx - fy + w11;
    const uint64_t sum = spread(static_cast<uint32_t>(top)) * w00 +
                         spread(static_cast<uint32_t>(top >> 32)) * w01 +
                         spread(static_cast<uint32_t>(bottom)) * w10 +
                         spread(static_cast<uint32_t>(bottom >> 32)) * w11 + 0x0080008000800080ull;
    return gather(sum >> 8);
}

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct Source {
    const uint8_t* texels;
    int pitch;               // bytes
    int sx0, sy0, sx1, sy1;  // texels that may be read (inclusive); clamped to
    SDL_Color tint;
    bool tinted, opaque;
    // Texel rows and columns, and the pixels of a row, fit 16 bits (see bilinearRunFour).
    bool fourAtOnce = false;
};

bool fourAtOnceOn = true;

bool fitsFourAtOnce(const SDL_Surface* texture) {
    return fourAtOnceOn && texture->pitch % 4 == 0 && texture->pitch / 4 < 32768 &&
           texture->w < 32767 && texture->h < 32767;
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

#if defined(__SSE2__) && defined(__x86_64__)
// bilinearRun four pixels at a time: the four texel addresses are worked out together, and
// where all four footprints are flat (the texel pairs above and below equal) the texels are
// written as they are, four at once when they are all solid (or, blending, all clear). Any
// other group goes pixel by pixel, as bilinearRun does it, so the pixels are the same. Needs
// rows and columns that fit 16 bits (the texel index is y x pitch + x in one multiply-add).
template <Write W>
void bilinearRunFour(const Source& s, uint32_t* out, int n, int32_t fu, int32_t fv, int32_t du,
                     int32_t dv) {
    const uint8_t* texels = s.texels;
    const ptrdiff_t pitch = s.pitch;
    // f + k d for k = 0..3, wrapping as the scalar sums do.
    auto lanes = [](int32_t f, int32_t d) {
        const auto f0 = static_cast<uint32_t>(f), d0 = static_cast<uint32_t>(d);
        return _mm_setr_epi32(static_cast<int32_t>(f0), static_cast<int32_t>(f0 + d0),
                              static_cast<int32_t>(f0 + 2 * d0), static_cast<int32_t>(f0 + 3 * d0));
    };
    __m128i u = lanes(fu, du), v = lanes(fv, dv);
    const __m128i du4 = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du) * 4u)),
                  dv4 = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv) * 4u));
    const __m128i rowHigh = _mm_set1_epi32(static_cast<int32_t>(0xFFFF0000u));
    // (x, y) in 16-bit halves times (1, pixels per row) added: the texel index.
    const __m128i weights = _mm_set1_epi32((s.pitch / 4) << 16 | 1);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(kAlphaMask));
    alignas(16) uint32_t texel[4];
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i xy = _mm_or_si128(_mm_and_si128(v, rowHigh), _mm_srli_epi32(u, kFracBits));
        // Byte offsets, taken out two at a time.
        const __m128i offsets = _mm_slli_epi32(_mm_madd_epi16(xy, weights), 2);
        const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(offsets)),
                   high = static_cast<uint64_t>(
                       _mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets)));
        const __m128i u0 = u, v0 = v;
        u = _mm_add_epi32(u, du4);
        v = _mm_add_epi32(v, dv4);
        const uint8_t* p[4] = {texels + static_cast<uint32_t>(low), texels + (low >> 32),
                               texels + static_cast<uint32_t>(high), texels + (high >> 32)};
        auto pair = [](const uint8_t* a, const uint8_t* b) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
        };
        const __m128i top01 = pair(p[0], p[1]), top23 = pair(p[2], p[3]);
        const __m128i bottom01 = pair(p[0] + pitch, p[1] + pitch),
                      bottom23 = pair(p[2] + pitch, p[3] + pitch);
        // Flat: the pair below equals the pair above, and the two texels of a pair are equal.
        auto flat = [](__m128i top, __m128i bottom) {
            return _mm_and_si128(
                _mm_cmpeq_epi32(top, bottom),
                _mm_cmpeq_epi32(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(2, 3, 0, 1))));
        };
        const int flatMask = _mm_movemask_epi8(flat(top01, bottom01)) |
                             _mm_movemask_epi8(flat(top23, bottom23)) << 16;
        if (flatMask == -1) {
            const __m128i c = _mm_castps_si128(_mm_shuffle_ps(
                _mm_castsi128_ps(top01), _mm_castsi128_ps(top23), _MM_SHUFFLE(2, 0, 2, 0)));
            if constexpr (W == Write::Opaque) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(c, alphaBits));
                continue;
            } else {
                const __m128i alpha = _mm_and_si128(c, alphaBits);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), c);
                    continue;
                }
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF)
                    continue;
                _mm_store_si128(reinterpret_cast<__m128i*>(texel), c);
                for (int k = 0; k < 4; ++k) write<W>(s, texel[k], out + i + k);
                continue;
            }
        }
        // Not all flat: all four weighed (a flat footprint weighs back to its own texel) and
        // written by the blend rule, which gives the target back for alpha 0 and the source
        // for 255.
        const __m128i byteMask = _mm_set1_epi32(0xFF);
        const __m128i fx = _mm_and_si128(_mm_srli_epi32(u0, 8), byteMask),
                      fy = _mm_and_si128(_mm_srli_epi32(v0, 8), byteMask);
        const __m128i w11 =
            _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi16(fx, fy), _mm_set1_epi32(128)), 8);
        const __m128i w01 = _mm_sub_epi32(fx, w11), w10 = _mm_sub_epi32(fy, w11);
        const __m128i w00 =
            _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(_mm_set1_epi32(256), fx), fy), w11);
        const __m128i zero = _mm_setzero_si128();
        // Pixels 0 and 1 (`high` false) or 2 and 3 of the group, channels in 16-bit lanes.
        auto weigh = [&](__m128i top, __m128i bottom, bool high) {
            auto spread = [&](__m128i w) {
                const __m128i t = high ? _mm_unpackhi_epi32(w, w) : _mm_unpacklo_epi32(w, w);
                return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(0, 0, 0, 0)),
                                           _MM_SHUFFLE(0, 0, 0, 0));
            };
            // Left texels of both pixels, then their right ones.
            top = _mm_shuffle_epi32(top, _MM_SHUFFLE(3, 1, 2, 0));
            bottom = _mm_shuffle_epi32(bottom, _MM_SHUFFLE(3, 1, 2, 0));
            __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), spread(w00)),
                                        _mm_set1_epi16(128));
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpackhi_epi8(top, zero), spread(w01)));
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), spread(w10)));
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, zero), spread(w11)));
            return _mm_srli_epi16(sum, 8);
        };
        const __m128i c01 = weigh(top01, bottom01, false), c23 = weigh(top23, bottom23, true);
        if constexpr (W == Write::Opaque) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_or_si128(_mm_packus_epi16(c01, c23), alphaBits));
        } else {
            // (s a + d (255 - a) + 127) / 255 per channel, the alpha channel with s = 255;
            // x / 255 as (x + 1 + (x + 1 >> 8)) >> 8, exact below 65536.
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
            auto over = [&](__m128i c, __m128i dst) {
                const __m128i a = _mm_shufflehi_epi16(
                    _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
                __m128i x =
                    _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(c, alphaLanes), a),
                                  _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), a)));
                x = _mm_add_epi16(x, _mm_set1_epi16(128));
                return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
            };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(over(c01, _mm_unpacklo_epi8(d, zero)),
                                              over(c23, _mm_unpackhi_epi8(d, zero))));
        }
    }
    if (i < n)
        bilinearRun<W>(s, out + i, n - i,
                       static_cast<int32_t>(static_cast<uint32_t>(fu) +
                                            static_cast<uint32_t>(i) * static_cast<uint32_t>(du)),
                       static_cast<int32_t>(static_cast<uint32_t>(fv) +
                                            static_cast<uint32_t>(i) * static_cast<uint32_t>(dv)),
                       du, dv);
}
#endif

// The bilinear walk for a run: four at a time where it can be.
template <Write W>
void bilinearSpan(const Source& s, uint32_t* out, int n, int32_t fu, int32_t fv, int32_t du,
                  int32_t dv) {
#if defined(__SSE2__) && defined(__x86_64__)
    if constexpr (W != Write::Tinted) {
        if (s.fourAtOnce) {
            bilinearRunFour<W>(s, out, n, fu, fv, du, dv);
            return;
        }
    }
#endif
    bilinearRun<W>(s, out, n, fu, fv, du, dv);
}

// Two pixels' channels, as bytes and widened for weighing (GCC's and Clang's vector types:
// plain SIMD on every target, SSE2 on x86-64, NEON on ARM).
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Words8 = uint16_t __attribute__((vector_size(16)));

inline Words8 widen(const uint8_t* p) {
    Bytes8 b;
    std::memcpy(&b, p, 8);
    return __builtin_convertvector(b, Words8);
}

// `n` opaque pixels of a walk that moves one texel per pixel along a row (`Dir` +1 or -1) from
// the texel pair at `top` (and the pair below it, `pitch` bytes on): the fractions, and so the
// four weights, are the same for the whole run, and two pixels are weighed at once. Without a
// fraction across (`X`) or down (`Y`) the texels on that side are not read at all: a raster
// that slides sideways sits on whole pixels vertically, and the other way round.
template <int Dir, bool X, bool Y>
void translatedRun(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n, uint32_t fx,
                   uint32_t fy) {
    const uint16_t w11 = static_cast<uint16_t>((fx * fy + 128) >> 8),
                   w01 = static_cast<uint16_t>(fx - w11), w10 = static_cast<uint16_t>(fy - w11),
                   w00 = static_cast<uint16_t>(256 - fx - fy + w11);
    const uint8_t* bottom = top + pitch;
    Bytes8 alpha;
    const uint64_t alphaBits = kAlphaMask | static_cast<uint64_t>(kAlphaMask) << 32;
    std::memcpy(&alpha, &alphaBits, 8);
    int i = 0;
    for (; i + 2 <= n; i += 2) {
        // The texels under pixels i and i + 1, in memory order (backwards when Dir is -1).
        const ptrdiff_t at = (Dir > 0 ? i : -i - 1) * 4;
        Words8 sum = widen(top + at) * w00 + 128;
        if constexpr (X) sum += widen(top + at + 4) * w01;
        if constexpr (Y) sum += widen(bottom + at) * w10;
        if constexpr (X && Y) sum += widen(bottom + at + 4) * w11;
        Bytes8 px = __builtin_convertvector(sum >> 8, Bytes8) | alpha;
        if constexpr (Dir < 0) px = __builtin_shufflevector(px, px, 4, 5, 6, 7, 0, 1, 2, 3);
        std::memcpy(out + i, &px, 8);
    }
    for (; i < n; ++i) {
        const uint8_t* t = top + static_cast<ptrdiff_t>(i) * Dir * 4;
        uint64_t a, b;
        std::memcpy(&a, t, 8);
        std::memcpy(&b, t + pitch, 8);
        out[i] = bilerp(a, b, fx, fy) | kAlphaMask;
    }
}

template <int Dir>
void translatedRun(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n, uint32_t fx,
                   uint32_t fy) {
    if (fx && fy)
        translatedRun<Dir, true, true>(top, pitch, out, n, fx, fy);
    else if (fx)
        translatedRun<Dir, true, false>(top, pitch, out, n, fx, fy);
    else if (fy)
        translatedRun<Dir, false, true>(top, pitch, out, n, fx, fy);
    else
        translatedRun<Dir, false, false>(top, pitch, out, n, fx, fy);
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
    // with the fractions fx, fy, as translatedRun<1> weighs it.
    const uint32_t* row(int y, uint32_t fx, uint32_t fy, const uint8_t* top, ptrdiff_t pitch) {
        uint32_t* out = pixels_.data() + static_cast<size_t>(y) * width_;
        const uint32_t key = fx << 8 | fy;
        if (fractions_[static_cast<size_t>(y)] != key) {
            translatedRun<1>(top, pitch, out, width_, fx, fy);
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
        write<W>(s, load(s.texels + ty * s.pitch + tx * 4), out + i);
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
        const uint64_t top = load(r0 + cx(x) * 4) | static_cast<uint64_t>(load(r0 + cx(x + 1) * 4))
                                                        << 32;
        const uint64_t bottom =
            load(r1 + cx(x) * 4) | static_cast<uint64_t>(load(r1 + cx(x + 1) * 4)) << 32;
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
                const Affine2& m, SDL_Color tint, bool opaque, bool filtered) {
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
    s.fourAtOnce = fitsFourAtOnce(texture);
    // Shrunk to under about 0.8 of its size and not asked to be filtered, the nearest texel is
    // as good and cheaper; anything else is blended, so that neither stair-steps nor a snap to
    // whole texels show.
    const bool bilinear = filtered || std::fabs(a.det()) < 0.8;
    const int64_t du = toFixed(a.a), dv = toFixed(a.c);
    if (bilinear && (std::llabs(du) > INT32_MAX / 2 || std::llabs(dv) > INT32_MAX / 2)) return;

    for (int y = bounds.y0; y <= bounds.y1; ++y) {
        const double py = y + 0.5;
        // Pixel centres x + 0.5 whose texel falls inside the source rectangle.
        double lo = bounds.x0, hi = bounds.x1 + 1.0;
        clipSpan(a.a, a.b * py + a.tx + a.a * 0.5, src.x, src.xMax(), lo, hi);
        clipSpan(a.c, a.d * py + a.ty + a.c * 0.5, src.y, src.yMax(), lo, hi);
        int xs = static_cast<int>(std::ceil(lo)), xe = static_cast<int>(std::ceil(hi)) - 1;
        xs = std::max(xs, static_cast<int>(bounds.x0));
        xe = std::min(xe, static_cast<int>(bounds.x1));
        if (xe < xs) continue;
        const int n = xe - xs + 1;
        const double u = a.a * (xs + 0.5) + a.b * py + a.tx, v = a.c * (xs + 0.5) + a.d * py + a.ty;
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) +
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
        stepsWithin(fu, du, int64_t{s.sx0} << kFracBits, int64_t{s.sx1} << kFracBits, first, last);
        stepsWithin(fv, dv, int64_t{s.sy0} << kFracBits, int64_t{s.sy1} << kFracBits, first, last);
        if (last < first) {
            PEEPSTER_RUN(clampedRun, s, out, n, fu, fv, du, dv);
            continue;
        }
        if (first > 0) PEEPSTER_RUN(clampedRun, s, out, static_cast<int>(first), fu, fv, du, dv);
        PEEPSTER_RUN(bilinearSpan, s, out + first, static_cast<int>(last - first + 1),
                     static_cast<int32_t>(fu + first * du), static_cast<int32_t>(fv + first * dv),
                     static_cast<int32_t>(du), static_cast<int32_t>(dv));
        if (last < n - 1)
            PEEPSTER_RUN(clampedRun, s, out + last + 1, static_cast<int>(n - 1 - last),
                         fu + (last + 1) * du, fv + (last + 1) * dv, du, dv);
    }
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
    s.fourAtOnce = fitsFourAtOnce(tile);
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
    BlendedRows* rows = nullptr;
    if (translated && tile->w * 2 <= bounds.x1 - bounds.x0 + 1 &&
        static_cast<long>(tile->w) * tile->h <= static_cast<long>(target->w) * target->h) {
        rows = &blendedRows();
        rows->reset(tile->w, tile->h);
    }

    for (int y = bounds.y0; y <= bounds.y1; ++y) {
        const double py = y + 0.5;
        double lo = bounds.x0, hi = bounds.x1 + 1.0;
        clipSpan(a.a, a.b * py + a.tx + a.a * 0.5, u0, u1, lo, hi);
        clipSpan(a.c, a.d * py + a.ty + a.c * 0.5, v0, v1, lo, hi);
        int xs = static_cast<int>(std::ceil(lo)), xe = static_cast<int>(std::ceil(hi)) - 1;
        xs = std::max(xs, static_cast<int>(bounds.x0));
        xe = std::min(xe, static_cast<int>(bounds.x1));
        if (xe < xs) continue;
        auto* out =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch) +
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
                const uint8_t* at = s.texels + (fv >> kFracBits) * s.pitch + (fu >> kFracBits) * 4;
                const auto fx = static_cast<uint32_t>(fu >> 8) & 0xFF,
                           fy = static_cast<uint32_t>(fv >> 8) & 0xFF;
                if (rows) {
                    const auto tx = static_cast<int>(fu >> kFracBits),
                               ty = static_cast<int>(fv >> kFracBits);
                    const uint32_t* row = rows->row(
                        ty, fx, fy, s.texels + ty * static_cast<ptrdiff_t>(s.pitch), s.pitch);
                    if (du > 0) {
                        std::memcpy(out, row + tx, static_cast<size_t>(n) * 4);
                    } else {
                        for (int i = 0; i < n; ++i) out[i] = row[tx - i];
                    }
                } else if (du > 0)
                    translatedRun<1>(at, s.pitch, out, n, fx, fy);
                else
                    translatedRun<-1>(at, s.pitch, out, n, fx, fy);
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
}

void fillBlend(SDL_Surface* target, SDL_Rect r, SDL_Color c) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, target->w), y1 = std::min(r.y + r.h, target->h);
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    // out = (src x a + dst x (255 - a) + 127) / 255 per colour channel; the alpha channel is
    // a + (dst x (255 - a) + 127) / 255, the same sum with a x 255 in place of src x a.
    const uint16_t a = c.a, inv = static_cast<uint16_t>(255 - c.a);
    uint8_t srcBytes[4] = {c.r, c.g, c.b, c.a};
    Words8 src;
    for (int i = 0; i < 8; ++i) {
        const int ch = i % 4;
        src[i] = static_cast<uint16_t>((ch == 3 ? 255 : srcBytes[ch]) * a + 127);
    }
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = static_cast<uint8_t*>(target->pixels) + y * target->pitch;
        int x = x0;
        for (; x + 2 <= x1; x += 2) {
            // x / 255 for x up to 65535: (x + 1 + (x + 1 >> 8)) >> 8, with the 127 already in.
            Words8 sum = widen(row + x * 4) * inv + src + 1;
            sum = (sum + (sum >> 8)) >> 8;
            const Bytes8 px = __builtin_convertvector(sum, Bytes8);
            std::memcpy(row + x * 4, &px, 8);
        }
        for (; x < x1; ++x) {
            uint8_t* p = row + x * 4;
            for (int ch = 0; ch < 4; ++ch) {
                const uint32_t v = static_cast<uint32_t>(src[ch]) + p[ch] * inv;
                p[ch] = static_cast<uint8_t>(v / 255);
            }
        }
    }
}

namespace {

// One pixel by the rule of blitBlend.
inline void blendPixel(const uint8_t* src, uint8_t* dst) {
    const uint32_t a = src[3];
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    for (int ch = 0; ch < 3; ++ch)
        dst[ch] = static_cast<uint8_t>((src[ch] * a >> 8) + (dst[ch] * (255 - a) >> 8));
    dst[3] = static_cast<uint8_t>((255 * a >> 8) + (dst[3] * (255 - a) >> 8));
}

#if defined(__SSE2__)
// Four pixels by the rule of blitBlend, in 16-bit lanes (each product stays under 65536):
// clear ones keep the target, solid ones take the source.
inline void blendFour(const uint8_t* src, uint8_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(kAlphaMask));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i alpha = _mm_and_si128(s, alphaBits);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), solid = _mm_cmpeq_epi32(alpha, alphaBits);
    const __m128i full = _mm_set1_epi16(255);
    // The alpha channel blends 255 over the target's alpha.
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto half = [&](__m128i sw, __m128i dw) {
        __m128i a = _mm_shufflelo_epi16(sw, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        sw = _mm_or_si128(sw, alphaLanes);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(full, a)), 8));
    };
    __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                   half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                       _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(solid, s)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}
#endif

void blendRow(const uint8_t* src, uint8_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(kAlphaMask));
    for (; i + 4 <= n; i += 4) {
        // Most of a sprite is clear or solid in groups of four: skipped or copied.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        if (clear == 0xFFFF) continue;
        const int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits));
        if (solid == 0xFFFF)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);
        else
            blendFour(src + i * 4, dst + i * 4);
    }
#endif
    for (; i < n; ++i) blendPixel(src + i * 4, dst + i * 4);
}

}  // namespace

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
    for (int y = y0; y < y1; ++y)
        blendRow(static_cast<const uint8_t*>(source->pixels) +
                     static_cast<ptrdiff_t>(y - oy) * source->pitch + (x0 - ox) * 4,
                 static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch +
                     x0 * 4,
                 x1 - x0);
}

void setFourAtOnce(bool on) {
    fourAtOnceOn = on;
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
