#pragma once
// Engine-internal: the blits' inner loops written once over GCC's and Clang's vector types,
// `L` pixels at a time. Each blit_kernels_<set>.cpp includes this after defining
// PEEPSTER_SIMD_ZERO(v) (true when a 128-bit vector is all zero bits) and is compiled for its
// instruction set, so the same code becomes SSE2, SSE4.1, AVX2, NEON or SIMD128 code. A set may
// also define, for four pixels at a time, steps its instructions do better than the compiler's
// general form: PEEPSTER_SIMD_WIDEN4 (bytes to 16-bit lanes), PEEPSTER_SIMD_NARROW4 (back),
// PEEPSTER_SIMD_PAIR_LANES4 (texel pairs to channel lanes), PEEPSTER_SIMD_FRACTION_LANES4
// (positions' fractions to channel lanes), and PEEPSTER_SIMD_WEIGHTS16 (bilinear weights made
// in 16-bit lanes). Every lane does the scalar reference's integer sums, so the pixels are the
// scalar ones exactly. Everything here has internal linkage: each set's copy stays its own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/render/blit_kernels.h"
#include "engine/render/blit_pixel.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the vector blits assume little-endian pixels"
#endif

namespace engine::detail {
namespace {

template <int L>
struct Lanes {
    typedef uint32_t U32 __attribute__((vector_size(4 * L)));
    typedef int32_t I32 __attribute__((vector_size(4 * L)));
    typedef uint64_t U64 __attribute__((vector_size(8 * L)));
    // L pixels' channels, widened for weighing.
    typedef uint16_t U16 __attribute__((vector_size(8 * L)));
    typedef uint8_t U8 __attribute__((vector_size(4 * L)));
};
typedef uint32_t V128 __attribute__((vector_size(16)));

template <class To, class From>
inline To bits(const From& v) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, v);
}

template <class V>
inline bool allZero(const V& v) {
    static_assert(sizeof(V) % 16 == 0);
    V128 parts[sizeof(V) / 16];
    std::memcpy(parts, &v, sizeof v);
    V128 any = parts[0];
    for (size_t i = 1; i < sizeof(V) / 16; ++i) any |= parts[i];
    return PEEPSTER_SIMD_ZERO(any);
}

template <class V>
inline V loadVec(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline void storeVec(void* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// The L pixels' channels in 16-bit lanes.
template <int L>
inline typename Lanes<L>::U16 widen(typename Lanes<L>::U32 px) {
#ifdef PEEPSTER_SIMD_WIDEN4
    // A set may widen four pixels in one instruction where the compiler would take several.
    if constexpr (L == 4) return PEEPSTER_SIMD_WIDEN4(typename Lanes<L>::U16, px);
#endif
    return __builtin_convertvector(bits<typename Lanes<L>::U8>(px), typename Lanes<L>::U16);
}
// Back to bytes; every lane is below 256 (as every sum here is), so a set may pack them with
// saturation, which its instructions do in fewer steps than a truncation.
template <int L>
inline typename Lanes<L>::U32 narrow(typename Lanes<L>::U16 ch) {
#ifdef PEEPSTER_SIMD_NARROW4
    if constexpr (L == 4) return PEEPSTER_SIMD_NARROW4(typename Lanes<L>::U32, ch);
#endif
    auto bytes = __builtin_convertvector(ch, typename Lanes<L>::U8);
    return bits<typename Lanes<L>::U32>(bytes);
}
// A value below 65536 per pixel (lane) into each of its four channel lanes.
template <int L, class Half, size_t... K>
inline typename Lanes<L>::U16 perChannelOf(Half h, std::index_sequence<K...>) {
    return __builtin_shufflevector(h, h, (K / 4 * 2)...);
}
template <int L>
inline typename Lanes<L>::U16 perChannel(typename Lanes<L>::U32 w) {
    // The low half of each 32-bit lane, four times.
    typedef uint16_t Half __attribute__((vector_size(4 * L)));
    const Half h = bits<Half>(w);
    return perChannelOf<L>(h, std::make_index_sequence<4 * L>{});
}
template <int L>
inline typename Lanes<L>::U16 alphaLanes(uint16_t value) {
    typename Lanes<L>::U64 v = {};
    v += static_cast<uint64_t>(value) << 48;
    return bits<typename Lanes<L>::U16>(v);
}

// f + k d for lanes k = 0..L-1, wrapping as the scalar sums do.
template <int L, size_t... K>
inline typename Lanes<L>::I32 ramp(int32_t f, int32_t d, std::index_sequence<K...>) {
    return typename Lanes<L>::I32{static_cast<int32_t>(
        static_cast<uint32_t>(f) + static_cast<uint32_t>(K) * static_cast<uint32_t>(d))...};
}

// The texel pairs at the L texel indices (and `pitch` bytes on). Taken as indices, not byte
// offsets, so that a walk that has read the reach map at the same lanes extracts them once.
template <int L, size_t... K>
inline void pairs(const uint8_t* texels, ptrdiff_t pitch, const typename Lanes<L>::I32& index,
                  typename Lanes<L>::U64& top, typename Lanes<L>::U64& bottom,
                  std::index_sequence<K...>) {
    auto at = [&](const uint8_t* row, int32_t i) {
        uint64_t v;
        std::memcpy(&v, row + static_cast<ptrdiff_t>(i) * 4, 8);
        return v;
    };
    top = typename Lanes<L>::U64{at(texels, index[K])...};
    bottom = typename Lanes<L>::U64{at(texels + pitch, index[K])...};
}

// (s a + d (255 - a) + 127) / 255 per channel, the alpha channel with s = 255; x / 255 as
// (x + 1 + (x + 1 >> 8)) >> 8, exact below 65536. Alpha 0 gives the target back, 255 the source.
// The source in 16-bit channel lanes, each below 256.
template <int L, size_t... K>
inline typename Lanes<L>::U16 alphaOf(typename Lanes<L>::U16 c, std::index_sequence<K...>) {
    return __builtin_shufflevector(c, c, (K / 4 * 4 + 3)...);
}
template <int L>
inline typename Lanes<L>::U32 over16(typename Lanes<L>::U16 c, typename Lanes<L>::U32 d) {
    using U16 = typename Lanes<L>::U16;
    const U16 a = alphaOf<L>(c, std::make_index_sequence<4 * L>{});
    U16 x = (c | alphaLanes<L>(255)) * a + widen<L>(d) * (U16{} + 255 - a) + 128;
    x = (x + (x >> 8)) >> 8;
    return narrow<L>(x);
}
template <int L>
inline typename Lanes<L>::U32 over(typename Lanes<L>::U32 c, typename Lanes<L>::U32 d) {
    return over16<L>(widen<L>(c), d);
}

// The first (even) and second (odd) texel of each pixel's pair.
template <int L, class P, size_t... K>
inline typename Lanes<L>::U32 evenLanes(P p, std::index_sequence<K...>) {
    return __builtin_shufflevector(p, p, (2 * K)...);
}
template <int L, class P, size_t... K>
inline typename Lanes<L>::U32 oddLanes(P p, std::index_sequence<K...>) {
    return __builtin_shufflevector(p, p, (2 * K + 1)...);
}

// Each pixel's 8-bit fraction of a texel (bits 8-15 of its fixed-point position) in its four
// channel lanes.
template <int L>
inline typename Lanes<L>::U16 fractionLanes(typename Lanes<L>::U32 position) {
#ifdef PEEPSTER_SIMD_FRACTION_LANES4
    if constexpr (L == 4) return PEEPSTER_SIMD_FRACTION_LANES4(typename Lanes<L>::U16, position);
#endif
    return perChannel<L>(position >> 8 & 0xFF);
}

// The bilinear samples of L pixels from their texel pairs (`top`, and `bottom` one row down)
// at the fixed-point positions (pu, pv), each lane the scalar reference's sum: four equal
// texels give the texel back exactly (the weights add up to 256). In 16-bit channel lanes (each
// below 256), as blending them goes on.
template <int L>
inline typename Lanes<L>::U16 weighPairs16(typename Lanes<L>::U64 top,
                                           typename Lanes<L>::U64 bottom, typename Lanes<L>::U32 pu,
                                           typename Lanes<L>::U32 pv) {
    using U16 = typename Lanes<L>::U16;
    // A pixel's texel pair as two 32-bit lanes.
    typedef uint32_t P __attribute__((vector_size(8 * L)));
    constexpr auto kLanes = std::make_index_sequence<L>{};
    const P t = bits<P>(top), b = bits<P>(bottom);
#ifdef PEEPSTER_SIMD_WEIGHTS16
    // The weights made in the channels' lanes (fx fy + 128 stays below 65536): fewer steps
    // where one register holds a group's channels, more spilled registers where it takes two.
    const U16 x = fractionLanes<L>(pu), y = fractionLanes<L>(pv);
    const U16 w11 = (x * y + 128) >> 8, w01 = x - w11, w10 = y - w11, w00 = 256 - x - y + w11;
#else
    using U32 = typename Lanes<L>::U32;
    const U32 fx = pu >> 8 & 0xFF, fy = pv >> 8 & 0xFF;
    const U32 p11 = (fx * fy + 128) >> 8;
    const U16 w11 = perChannel<L>(p11), w01 = perChannel<L>(fx - p11),
              w10 = perChannel<L>(fy - p11), w00 = perChannel<L>(256 - fx - fy + p11);
#endif
#ifdef PEEPSTER_SIMD_PAIR_LANES4
    // A set may take each pair's first and second texels to channel lanes in one step each.
    if constexpr (L == 4) {
        U16 tl, tr, bl, br;
        PEEPSTER_SIMD_PAIR_LANES4(U16, top, tl, tr);
        PEEPSTER_SIMD_PAIR_LANES4(U16, bottom, bl, br);
        return (tl * w00 + tr * w01 + bl * w10 + br * w11 + 128) >> 8;
    }
#endif
    const U16 sum =
        widen<L>(evenLanes<L>(t, kLanes)) * w00 + widen<L>(oddLanes<L>(t, kLanes)) * w01 +
        widen<L>(evenLanes<L>(b, kLanes)) * w10 + widen<L>(oddLanes<L>(b, kLanes)) * w11 + 128;
    return sum >> 8;
}
template <int L>
inline typename Lanes<L>::U32 weighPairs(typename Lanes<L>::U64 top, typename Lanes<L>::U64 bottom,
                                         typename Lanes<L>::U32 pu, typename Lanes<L>::U32 pv) {
    return narrow<L>(weighPairs16<L>(top, bottom, pu, pv));
}

// The bilinear samples of L pixels at (u, v), in 16-bit channel lanes.
template <int L>
inline typename Lanes<L>::U16 weighed16(const uint8_t* texels, ptrdiff_t pitch,
                                        int32_t texelsPerRow, typename Lanes<L>::I32 u,
                                        typename Lanes<L>::I32 v) {
    using U32 = typename Lanes<L>::U32;
    using I32 = typename Lanes<L>::I32;
    using U64 = typename Lanes<L>::U64;
    const I32 index = (v >> 16) * texelsPerRow + (u >> 16);
    U64 top, bottom;
    pairs<L>(texels, pitch, index, top, bottom, std::make_index_sequence<L>{});
    return weighPairs16<L>(top, bottom, bits<U32>(u), bits<U32>(v));
}

// A group's samples written by the walk's rule. Over a backdrop they are blended as they are
// (alpha 255 and 0 come out exact): a group that is weighed lies on an edge, where whether its
// pixels are opaque, clear or neither is hard to foretell.
template <int L, bool Blend, bool Backdrop>
inline void putGroup(uint32_t* out, typename Lanes<L>::U32 c, typename Lanes<L>::U32 backdrop) {
    using U32 = typename Lanes<L>::U32;
    if constexpr (!Blend) {
        storeVec(out, c | kBlitAlpha);
    } else if constexpr (Backdrop) {
        storeVec(out, over<L>(c, backdrop));
    } else {
        // Most pixels of a picture with transparency are fully one or the other.
        const U32 alpha = c & kBlitAlpha;
        if (allZero(alpha ^ kBlitAlpha))
            storeVec(out, c);
        else if (!allZero(alpha))
            storeVec(out, over<L>(c, loadVec<U32>(out)));
    }
}

// A weighed group (16-bit channel lanes) written by the walk's rule: over a backdrop it is
// blended straight from its lanes.
template <int L, bool Blend, bool Backdrop>
inline void putWeighed(uint32_t* out, typename Lanes<L>::U16 c, typename Lanes<L>::U32 backdrop) {
    if constexpr (Blend && Backdrop)
        storeVec(out, over16<L>(c, backdrop));
    else
        putGroup<L, Blend, Backdrop>(out, narrow<L>(c), backdrop);
}

// The scalar walk for the last pixels of a row (fewer than a group).
template <bool Blend, bool Backdrop>
inline void bilinearTail(const BilinearSource& src, uint32_t* out, int n, uint32_t fu, uint32_t fv,
                         int32_t du, int32_t dv) {
    for (int i = 0; i < n; ++i) {
        const int32_t u = static_cast<int32_t>(fu), v = static_cast<int32_t>(fv);
        const uint8_t* p = src.texels + (v >> 16) * src.pitch + (u >> 16) * 4;
        const uint32_t c = sampleAt(p, src.pitch, u, v);
        if constexpr (Backdrop) out[i] = *src.backdrop;
        if constexpr (Blend)
            blendOver(c, reinterpret_cast<uint8_t*>(out + i));
        else
            out[i] = c | kBlitAlpha;
        fu += static_cast<uint32_t>(du);
        fv += static_cast<uint32_t>(dv);
    }
}

// The walk without a reach map: groups whose footprints are all flat take their upper-left
// texels; with `Backdrop` the target is the backdrop colour, not read.
template <int L, bool Blend, bool Backdrop>
void bilinearVec(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv,
                 int32_t du, int32_t dv) {
    using U32 = typename Lanes<L>::U32;
    using I32 = typename Lanes<L>::I32;
    using U64 = typename Lanes<L>::U64;
    const uint8_t* texels = src.texels;
    const ptrdiff_t pitch = src.pitch;
    constexpr auto kLanes = std::make_index_sequence<L>{};
    U32 u = bits<U32>(ramp<L>(fu, du, kLanes)), v = bits<U32>(ramp<L>(fv, dv, kLanes));
    const U32 du4 = U32{} + static_cast<uint32_t>(du) * L,
              dv4 = U32{} + static_cast<uint32_t>(dv) * L;
    const int32_t texelsPerRow = static_cast<int32_t>(pitch / 4);
    [[maybe_unused]] U32 backdrop{};
    if constexpr (Backdrop) backdrop += *src.backdrop;
    int i = 0;
    for (; i + L <= n; i += L) {
        const I32 index = (bits<I32>(v) >> 16) * texelsPerRow + (bits<I32>(u) >> 16);
        const U32 pu = u, pv = v;
        u += du4;
        v += dv4;
        U64 top, bottom;
        pairs<L>(texels, pitch, index, top, bottom, kLanes);
        // Flat: the pair below equals the pair above, and the two texels of a pair are equal.
        const U64 uneven = (top ^ bottom) | ((top ^ (top >> 32)) & 0xFFFFFFFFu);
        const U32 c = allZero(uneven) ? __builtin_convertvector(top, U32)
                                      : weighPairs<L>(top, bottom, pu, pv);
        putGroup<L, Blend, Backdrop>(out + i, c, backdrop);
    }
    bilinearTail<Blend, Backdrop>(src, out + i, n - i, u[0], v[0], du, dv);
}

template <int L, size_t... K>
inline typename Lanes<L>::U32 gatherReach(const uint8_t* reach, const typename Lanes<L>::I32& index,
                                          std::index_sequence<K...>) {
    return typename Lanes<L>::U32{reach[index[K]]...};
}
template <int L, size_t... K>
inline typename Lanes<L>::U32 gatherTexels(const uint8_t* texels,
                                           const typename Lanes<L>::I32& index,
                                           std::index_sequence<K...>) {
    return typename Lanes<L>::U32{loadPixel(texels + static_cast<ptrdiff_t>(index[K]) * 4)...};
}

// The reach a probe needs for `pixels` pixels from it to lie within its flat area: pixel k's
// texel is at most floor(k step) + 1 texels across and down from pixel 0's; 256 (never) when
// that is out of reach's range.
inline int reachNeeded(int64_t step, int pixels) {
    const int64_t travel = step * (pixels - 1);
    return travel < (int64_t{200} << 16) ? static_cast<int>(travel >> 16) + 1 : 256;
}

// What the walks over a reach map share: the picture and its map, the walk's steps, and the
// rules for a group of L pixels. With `Backdrop` the target is the backdrop colour, not read.
template <int L, bool Blend, bool Backdrop>
struct ReachWalk {
    using U32 = typename Lanes<L>::U32;
    using I32 = typename Lanes<L>::I32;
    const uint8_t* texels;
    const uint8_t* reach;
    ptrdiff_t pitch;
    int32_t texelsPerRow;
    U32 stepsU, stepsV;
    uint32_t back;
    U32 backdrop;
    // The larger step, across or down.
    int64_t step;
    // Neighbouring pixels' texels at most one apart across and down: flat footprints next to
    // each other then share a texel, so a group of flat ones is of one colour.
    bool oneColour;

    ReachWalk(const BilinearSource& src, int32_t du, int32_t dv)
        : texels(src.texels),
          reach(src.reach),
          pitch(src.pitch),
          texelsPerRow(static_cast<int32_t>(src.pitch / 4)),
          stepsU(bits<U32>(ramp<L>(0, du, std::make_index_sequence<L>{}))),
          stepsV(bits<U32>(ramp<L>(0, dv, std::make_index_sequence<L>{}))),
          back(Backdrop ? *src.backdrop : 0u),
          backdrop(U32{} + back),
          step(std::max(std::abs(int64_t{du}), std::abs(int64_t{dv}))),
          oneColour(step <= 65536) {}

    // The texel (upper left of the footprint) at the fixed-point position (pu, pv).
    int32_t texelAt(uint32_t pu, uint32_t pv) const {
        return (static_cast<int32_t>(pv) >> 16) * texelsPerRow + (static_cast<int32_t>(pu) >> 16);
    }
    uint32_t texel(int32_t at) const { return loadPixel(texels + static_cast<ptrdiff_t>(at) * 4); }

    // The colour flat footprints of texel `one` give, and whether it is written; false where
    // they cannot be filled (partly clear over a target that is read).
    bool colourOf(uint32_t one, uint32_t& c, bool& write) const {
        write = true;
        if constexpr (!Blend) {
            c = one | kBlitAlpha;
            return true;
        } else {
            const uint32_t a = one >> 24;
            if constexpr (Backdrop) {
                c = a ? one : back;
                if (a - 1 < 254) [[unlikely]]
                    c = over<L>(U32{} + one, backdrop)[0];
                return true;
            } else {
                // Clear without a backdrop: the target stays.
                c = one;
                write = a != 0;
                return a == 0 || a == 255;
            }
        }
    }

    // The group of L pixels from (pu, pv) that its probe (texel `at`, of reach `r`) cannot
    // vouch for, near an edge: its pixels' reach looked up, all flat it takes their colour,
    // else it is weighed.
    void edgeGroup(uint32_t* out, uint32_t pu, uint32_t pv, int32_t at, int r) const {
        constexpr auto kLanes = std::make_index_sequence<L>{};
        const I32 u = bits<I32>(stepsU + pu), v = bits<I32>(stepsV + pv);
        const I32 index = (v >> 16) * texelsPerRow + (u >> 16);
        // Lane 0 is the probe's texel.
        if (r && allZero(bits<U32>(gatherReach<L>(reach, index, kLanes) == 0))) {
            uint32_t c;
            bool write;
            if (oneColour && colourOf(texel(at), c, write)) {
                if (write) storeVec(out, U32{} + c);
            } else {
                putGroup<L, Blend, Backdrop>(out, gatherTexels<L>(texels, index, kLanes), backdrop);
            }
        } else {
            putWeighed<L, Blend, Backdrop>(out, weighed16<L>(texels, pitch, texelsPerRow, u, v),
                                           backdrop);
        }
    }
};

// The walk over a reach map. Every group of L pixels starts with a probe of its first pixel's
// reach: one that covers the next kLong, kRun or L pixels fills them with that texel's
// colour. The steps are fixed (known before the reach is read), so that where the next probe
// lands never waits on what this one read: the processor runs on ahead along the likely
// branch, which in a flat area is the same one probe after probe. A group the probe cannot
// cover (near an edge) goes by ReachWalk::edgeGroup.
template <int L, bool Blend, bool Backdrop>
void bilinearReach(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv,
                   int32_t du, int32_t dv) {
    using U32 = typename Lanes<L>::U32;
    const ReachWalk<L, Blend, Backdrop> w(src, du, dv);
    constexpr int kRun = 3 * L, kLong = 8 * L;
    const int neededGroup = reachNeeded(w.step, L), needed = reachNeeded(w.step, kRun),
              neededLong = reachNeeded(w.step, kLong);
    // Positions as the scalar walk keeps them (wrapping).
    uint32_t pu = static_cast<uint32_t>(fu), pv = static_cast<uint32_t>(fv);
    int i = 0;
    auto advance = [&](int m) {
        pu += static_cast<uint32_t>(m) * static_cast<uint32_t>(du);
        pv += static_cast<uint32_t>(m) * static_cast<uint32_t>(dv);
        i += m;
    };
    while (i + L <= n) {
        const int32_t at = w.texelAt(pu, pv);
        const int r = w.reach[at];
        if (r > neededGroup) {
            uint32_t c;
            bool write;
            if (w.colourOf(w.texel(at), c, write)) {
                const int m = r > neededLong && i + kLong <= n ? kLong
                              : r > needed && i + kRun <= n    ? kRun
                                                               : L;
                if (write) {
                    const U32 one = U32{} + c;
                    storeVec(out + i, one);
                    if (m >= kRun) {
#pragma GCC unroll 16
                        for (int k = L; k < kRun; k += L) storeVec(out + i + k, one);
                        if (m == kLong)
#pragma GCC unroll 32
                            for (int k = kRun; k < kLong; k += L) storeVec(out + i + k, one);
                    }
                }
                advance(m);
                continue;
            }
        }
        w.edgeGroup(out + i, pu, pv, at, r);
        advance(L);
    }
    bilinearTail<Blend, Backdrop>(src, out + i, n - i, pu, pv, du, dv);
}

template <int L, bool Blend>
void bilinearKernel(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv,
                    int32_t du, int32_t dv) {
    const bool backdrop = Blend && src.backdrop;
    if (src.reach) {
        if (backdrop)
            bilinearReach<L, Blend, Blend>(src, out, n, fu, fv, du, dv);
        else
            bilinearReach<L, Blend, false>(src, out, n, fu, fv, du, dv);
    } else if (backdrop) {
        bilinearVec<L, Blend, Blend>(src, out, n, fu, fv, du, dv);
    } else {
        bilinearVec<L, Blend, false>(src, out, n, fu, fv, du, dv);
    }
}

// A band of rows walked together (see BilinearRowsFn): one probe on the band's middle row
// fills a run on every row of the band when its reach covers them all, so that the flat areas
// of a band of eight rows take an eighth of the probes, and of the branches, that its rows
// would take one by one. Where the probe cannot vouch for the whole band (near an edge), each
// row's group goes on its own, by the one-row walk's rule for a group; the rows' groups at one
// place go one after the other, whose outcomes are alike and so foretold. Only for walks that
// write every pixel (opaque, or over a backdrop); others go row by row.
template <int L, bool Blend>
void bilinearRows(const BilinearSource& src, uint32_t* out, ptrdiff_t outPitch, int rows, int n,
                  const int32_t* fu, const int32_t* fv, int32_t du, int32_t dv) {
    uint32_t* o[kBandRows];
    for (int row = 0; row < rows; ++row)
        o[row] = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + row * outPitch);
    if (rows < 2 || !src.reach || (Blend && !src.backdrop)) {
        for (int row = 0; row < rows; ++row)
            bilinearKernel<L, Blend>(src, o[row], n, fu[row], fv[row], du, dv);
        return;
    }
    using U32 = typename Lanes<L>::U32;
    // Every pixel is written: over the backdrop where the walk blends.
    const ReachWalk<L, Blend, Blend> w(src, du, dv);
    constexpr int kRun = 3 * L, kLong = 8 * L;
    // The probes go on the middle row, which is nearest to all the others. Each row's offset
    // from it at the same pixel (the walks wrap alike), and the largest, across or down: a run
    // on any row from pixel i reads texels at most step (m - 1) + spread from the probe's.
    const int middle = rows / 2;
    uint32_t offU[kBandRows], offV[kBandRows];
    int64_t spread = 0;
    for (int row = 0; row < rows; ++row) {
        offU[row] = static_cast<uint32_t>(fu[row]) - static_cast<uint32_t>(fu[middle]);
        offV[row] = static_cast<uint32_t>(fv[row]) - static_cast<uint32_t>(fv[middle]);
        spread = std::max({spread, std::abs(int64_t{fu[row]} - fu[middle]),
                           std::abs(int64_t{fv[row]} - fv[middle])});
    }
    // The band's probe is of the group's middle pixel (L / 2): a run of m pixels reaches
    // m - 1 - L / 2 pixels on from it, and L / 2 back.
    auto neededBand = [&](int pixels) {
        const int64_t travel = w.step * std::max(L / 2, pixels - 1 - L / 2) + spread;
        return travel < (int64_t{200} << 16) ? static_cast<int>(travel >> 16) + 1 : 256;
    };
    const int neededGroup = neededBand(L), needed = neededBand(kRun),
              neededLong = neededBand(kLong);
    const int neededOne = reachNeeded(w.step, L);
    // The colour of pixels whose footprints are flat on texel `at`.
    auto colourOf = [&](int32_t at) {
        uint32_t c;
        bool write;
        w.colourOf(w.texel(at), c, write);
        return c;
    };
    // One row's group from (gu, gv), as the one-row walk takes a group it probes.
    auto oneGroup = [&](uint32_t* o, uint32_t gu, uint32_t gv) {
        const int32_t at = w.texelAt(gu, gv);
        const int r = w.reach[at];
        if (r > neededOne)
            storeVec(o, U32{} + colourOf(at));
        else
            w.edgeGroup(o, gu, gv, at, r);
    };
    uint32_t pu = static_cast<uint32_t>(fu[middle]), pv = static_cast<uint32_t>(fv[middle]);
    int i = 0;
    while (i + L <= n) {
        const int32_t at = w.texelAt(pu + static_cast<uint32_t>(du) * (L / 2),
                                     pv + static_cast<uint32_t>(dv) * (L / 2));
        const int r = w.reach[at];
        int m = L;
        if (r > neededGroup) {
            const U32 one = U32{} + colourOf(at);
            if (r > neededLong && i + kLong <= n) {
                m = kLong;
                for (int row = 0; row < rows; ++row)
#pragma GCC unroll 8
                    for (int k = 0; k < kLong; k += L) storeVec(o[row] + i + k, one);
            } else if (r > needed && i + kRun <= n) {
                m = kRun;
                for (int row = 0; row < rows; ++row)
#pragma GCC unroll 8
                    for (int k = 0; k < kRun; k += L) storeVec(o[row] + i + k, one);
            } else {
                for (int row = 0; row < rows; ++row) storeVec(o[row] + i, one);
            }
        } else {
            for (int row = 0; row < rows; ++row)
                oneGroup(o[row] + i, pu + offU[row], pv + offV[row]);
        }
        pu += static_cast<uint32_t>(m) * static_cast<uint32_t>(du);
        pv += static_cast<uint32_t>(m) * static_cast<uint32_t>(dv);
        i += m;
    }
    for (int row = 0; row < rows; ++row)
        bilinearTail<Blend, Blend>(src, o[row] + i, n - i, pu + offU[row], pv + offV[row], du, dv);
}

template <int L, size_t... K>
inline typename Lanes<L>::U32 reversed(typename Lanes<L>::U32 x, std::index_sequence<K...>) {
    return __builtin_shufflevector(x, x, (L - 1 - K)...);
}

// The four weights are the same for the whole run; without a fraction across (X) or down (Y)
// the texels on that side are not read at all.
template <int L, bool X, bool Y, bool Back>
void translatedVec(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n, uint32_t fx,
                   uint32_t fy) {
    using U32 = typename Lanes<L>::U32;
    using U16 = typename Lanes<L>::U16;
    const uint32_t w11 = (fx * fy + 128) >> 8, w01 = fx - w11, w10 = fy - w11,
                   w00 = 256 - fx - fy + w11;
    const U16 k00 = U16{} + static_cast<uint16_t>(w00), k01 = U16{} + static_cast<uint16_t>(w01),
              k10 = U16{} + static_cast<uint16_t>(w10), k11 = U16{} + static_cast<uint16_t>(w11);
    int i = 0;
    for (; i + L <= n; i += L) {
        // The texels under pixels i .. i + L - 1 in memory order (backwards: the last first).
        const uint8_t* t = top + (Back ? -static_cast<ptrdiff_t>(i + L - 1) : i) * 4;
        U16 sum = widen<L>(loadVec<U32>(t)) * k00 + 128;
        if constexpr (X) sum += widen<L>(loadVec<U32>(t + 4)) * k01;
        if constexpr (Y) sum += widen<L>(loadVec<U32>(t + pitch)) * k10;
        if constexpr (X && Y) sum += widen<L>(loadVec<U32>(t + pitch + 4)) * k11;
        U32 px = narrow<L>(sum >> 8) | kBlitAlpha;
        if constexpr (Back) px = reversed<L>(px, std::make_index_sequence<L>{});
        storeVec(out + i, px);
    }
    for (; i < n; ++i) {
        const uint8_t* t = top + static_cast<ptrdiff_t>(Back ? -i : i) * 4;
        uint64_t a, b;
        std::memcpy(&a, t, 8);
        std::memcpy(&b, t + pitch, 8);
        out[i] = bilerp(a, b, fx, fy) | kBlitAlpha;
    }
}

template <int L, bool Back>
void translatedDir(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n, uint32_t fx,
                   uint32_t fy) {
    if (fx && fy)
        translatedVec<L, true, true, Back>(top, pitch, out, n, fx, fy);
    else if (fx)
        translatedVec<L, true, false, Back>(top, pitch, out, n, fx, fy);
    else if (fy)
        translatedVec<L, false, true, Back>(top, pitch, out, n, fx, fy);
    else
        translatedVec<L, false, false, Back>(top, pitch, out, n, fx, fy);
}

template <int L>
void translatedKernel(const uint8_t* top, ptrdiff_t pitch, uint32_t* out, int n, uint32_t fx,
                      uint32_t fy, bool backwards) {
    if (backwards)
        translatedDir<L, true>(top, pitch, out, n, fx, fy);
    else
        translatedDir<L, false>(top, pitch, out, n, fx, fy);
}

// blitBlend's rule, L pixels at a time: clear groups are skipped, solid ones copied.
template <int L>
void blendRowVec(const uint8_t* src, uint8_t* dst, int n) {
    using U32 = typename Lanes<L>::U32;
    using I32 = typename Lanes<L>::I32;
    using U16 = typename Lanes<L>::U16;
    int i = 0;
    for (; i + L <= n; i += L) {
        const U32 s = loadVec<U32>(src + i * 4);
        const U32 alpha = s & kBlitAlpha;
        if (allZero(alpha)) continue;
        if (allZero(alpha ^ kBlitAlpha)) {
            storeVec(dst + i * 4, s);
            continue;
        }
        const U32 d = loadVec<U32>(dst + i * 4);
        const U16 a = perChannel<L>(s >> 24);
        const U16 sum = (((widen<L>(s) | alphaLanes<L>(255)) * a) >> 8) +
                        ((widen<L>(d) * (U16{} + 255 - a)) >> 8);
        // An opaque target stays opaque.
        const U32 mixed = narrow<L>(sum) | (bits<U32>((d & kBlitAlpha) == kBlitAlpha) & kBlitAlpha);
        const U32 clear = bits<U32>(alpha == 0), solid = bits<U32>(alpha == kBlitAlpha);
        (void)sizeof(I32);
        storeVec(dst + i * 4, (clear & d) | (solid & s) | (~(clear | solid) & mixed));
    }
    for (; i < n; ++i) blendPixelShift(src + i * 4, dst + i * 4);
}

template <int L>
void fillRowVec(uint8_t* row, int n, const uint16_t src[4], uint16_t inv) {
    using U32 = typename Lanes<L>::U32;
    using U16 = typename Lanes<L>::U16;
    using U64 = typename Lanes<L>::U64;
    uint64_t one;
    std::memcpy(&one, src, 8);
    const U64 srcWide = U64{} + one;
    const U16 add = bits<U16>(srcWide) + 1;
    int i = 0;
    for (; i + L <= n; i += L) {
        U16 sum = widen<L>(loadVec<U32>(row + i * 4)) * inv + add;
        sum = (sum + (sum >> 8)) >> 8;
        storeVec(row + i * 4, narrow<L>(sum));
    }
    for (; i < n; ++i) fillPixel(row + i * 4, src, inv);
}

template <int L>
constexpr BlitKernels kernelsOf(const char* name) {
    return {name,
            bilinearKernel<L, false>,
            bilinearKernel<L, true>,
            bilinearRows<L, false>,
            bilinearRows<L, true>,
            translatedKernel<L>,
            blendRowVec<L>,
            fillRowVec<L>};
}

}  // namespace
}  // namespace engine::detail
