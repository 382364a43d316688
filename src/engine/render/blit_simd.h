#pragma once
// Engine-internal: the blits' inner loops written once over GCC's and Clang's vector types,
// `L` pixels at a time. Each blit_kernels_<set>.cpp includes this after defining
// PEEPSTER_SIMD_ZERO(v) (true when a 128-bit vector is all zero bits) and is compiled for its
// instruction set, so the same code becomes SSE2, SSE4.1, AVX2, NEON or SIMD128 code. Every
// lane does the scalar reference's integer sums, so the pixels are the scalar ones exactly.
// Everything here has internal linkage: each set's copy stays its own.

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
    return __builtin_convertvector(bits<typename Lanes<L>::U8>(px), typename Lanes<L>::U16);
}
template <int L>
inline typename Lanes<L>::U32 narrow(typename Lanes<L>::U16 ch) {
    auto bytes = __builtin_convertvector(ch, typename Lanes<L>::U8);
    return bits<typename Lanes<L>::U32>(bytes);
}
// A value below 65536 per pixel (lane) into each of its four channel lanes.
template <int L>
inline typename Lanes<L>::U16 perChannel(typename Lanes<L>::U32 w) {
    using U64 = typename Lanes<L>::U64;
    const typename Lanes<L>::U32 two = w | (w << 16);
    const U64 wide = __builtin_convertvector(two, U64);
    const U64 four = wide | (wide << 32);
    return bits<typename Lanes<L>::U16>(four);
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

// The texel pairs at the L byte offsets (and `pitch` bytes on).
template <int L, size_t... K>
inline void pairs(const uint8_t* texels, ptrdiff_t pitch, const typename Lanes<L>::I32& offsets,
                  typename Lanes<L>::U64& top, typename Lanes<L>::U64& bottom,
                  std::index_sequence<K...>) {
    auto at = [&](int32_t o) {
        uint64_t v;
        std::memcpy(&v, texels + o, 8);
        return v;
    };
    top = typename Lanes<L>::U64{at(offsets[K])...};
    bottom = typename Lanes<L>::U64{at(static_cast<int32_t>(offsets[K] + pitch))...};
}

// The texels at the L indices (texels from `texels`).
template <int L, size_t... K>
inline typename Lanes<L>::U32 gatherTexels(const uint8_t* texels,
                                           const typename Lanes<L>::I32& index,
                                           std::index_sequence<K...>) {
    return typename Lanes<L>::U32{loadPixel(texels + static_cast<ptrdiff_t>(index[K]) * 4)...};
}
template <int L, size_t... K>
inline typename Lanes<L>::U32 gatherReach(const uint8_t* reach, const typename Lanes<L>::I32& index,
                                          std::index_sequence<K...>) {
    return typename Lanes<L>::U32{reach[index[K]]...};
}

// (s a + d (255 - a) + 127) / 255 per channel, the alpha channel with s = 255; x / 255 as
// (x + 1 + (x + 1 >> 8)) >> 8, exact below 65536. Alpha 0 gives the target back, 255 the source.
template <int L>
inline typename Lanes<L>::U32 over(typename Lanes<L>::U32 c, typename Lanes<L>::U32 d) {
    using U16 = typename Lanes<L>::U16;
    const U16 a = perChannel<L>(c >> 24);
    U16 x = (widen<L>(c) | alphaLanes<L>(255)) * a + widen<L>(d) * (U16{} + 255 - a) + 128;
    x = (x + (x >> 8)) >> 8;
    return narrow<L>(x);
}

// The walk; with `Flat` (a reach map) flat groups and runs take their samples from their
// texels alone; with `Backdrop` the target is the backdrop colour, not read.
template <int L, bool Blend, bool Flat, bool Backdrop>
void bilinearVec(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv,
                 int32_t du, int32_t dv) {
    using U32 = typename Lanes<L>::U32;
    using I32 = typename Lanes<L>::I32;
    using U64 = typename Lanes<L>::U64;
    using U16 = typename Lanes<L>::U16;
    const uint8_t* texels = src.texels;
    const ptrdiff_t pitch = src.pitch;
    constexpr auto kLanes = std::make_index_sequence<L>{};
    I32 u = ramp<L>(fu, du, kLanes), v = ramp<L>(fv, dv, kLanes);
    const I32 du4 = I32{} + static_cast<int32_t>(static_cast<uint32_t>(du) * L),
              dv4 = I32{} + static_cast<int32_t>(static_cast<uint32_t>(dv) * L);
    const int32_t texelsPerRow = static_cast<int32_t>(pitch / 4);
    [[maybe_unused]] U32 backdrop{};
    if constexpr (Backdrop) backdrop += *src.backdrop;
    // Runs of kRun pixels whose footprints all lie within the reach of the first one's are
    // filled with its colour (a magnified picture's flat areas), without a read a pixel.
    constexpr int kRun = 3 * L;
    const int64_t travel = std::max(std::abs(int64_t{du}), std::abs(int64_t{dv})) * (kRun - 1);
    const int needed =
        src.reach && travel < (int64_t{200} << 16) ? static_cast<int>(travel >> 16) + 1 : 256;
    // Deep inside a flat area a run of kLong pixels at once: fewer probes, and the walk's
    // steps stay fixed (known before the reach is read) so the next probe need not wait.
    constexpr int kLong = 8 * L;
    const int64_t longTravel = travel / (kRun - 1) * (kLong - 1);
    const int neededLong = needed < 256 && longTravel < (int64_t{200} << 16)
                               ? static_cast<int>(longTravel >> 16) + 1
                               : 256;
    // Wrapping as du4 does (a steep minification's steps overflow; those runs are never taken).
    const I32 duLong = I32{} + static_cast<int32_t>(static_cast<uint32_t>(du) * kLong),
              dvLong = I32{} + static_cast<int32_t>(static_cast<uint32_t>(dv) * kLong);
    const I32 duRun = I32{} + static_cast<int32_t>(static_cast<uint32_t>(du) * kRun),
              dvRun = I32{} + static_cast<int32_t>(static_cast<uint32_t>(dv) * kRun);
    // After a run that could not be filled, the next one is not tried: the edges the walk
    // meets there take a few groups to cross.
    int quiet = 0;
    int i = 0;
    for (; i + L <= n; i += L) {
        if constexpr (Flat) {
            if (quiet) {
                --quiet;
            } else if (needed < 256 && i + kRun <= n) {
                const int32_t at = (v[0] >> 16) * texelsPerRow + (u[0] >> 16);
                quiet = kRun / L - 1;
                const int r = src.reach[at];
                if (r > needed) {
                    const uint32_t one = loadPixel(texels + static_cast<ptrdiff_t>(at) * 4);
                    const uint32_t a = one >> 24;
                    const bool isLong = r > neededLong && i + kLong <= n;
                    bool done = true;
                    U32 c{};
                    if (!Blend || a == 255) {
                        c += one | kBlitAlpha;
                    } else if (a == 0) {
                        if constexpr (Backdrop) c = backdrop;
                    } else {
                        done = false;
                    }
                    // Clear without a backdrop: the target stays.
                    const bool write = !Blend || Backdrop || a != 0;
                    if (done && isLong) {
                        if (write)
                            for (int k = 0; k < kLong; k += L) storeVec(out + i + k, c);
                        u += duLong;
                        v += dvLong;
                        i += kLong - L;
                        quiet = 0;
                        continue;
                    }
                    if (done) {
                        if (write)
                            for (int k = 0; k < kRun; k += L) storeVec(out + i + k, c);
                        u += duRun;
                        v += dvRun;
                        i += kRun - L;
                        quiet = 0;
                        continue;
                    }
                }
            }
        }
        const I32 index = (v >> 16) * texelsPerRow + (u >> 16);
        const U32 fx = bits<U32>(u) >> 8 & 0xFF, fy = bits<U32>(v) >> 8 & 0xFF;
        u += du4;
        v += dv4;
        U32 c{};
        // A group of flat footprints takes its upper-left texels as they are.
        bool weigh = true;
        if constexpr (Flat) {
            if (allZero(bits<U32>(gatherReach<L>(src.reach, index, kLanes) == 0))) {
                c = gatherTexels<L>(texels, index, kLanes);
                weigh = false;
            }
        }
        if (weigh) {
            U64 top, bottom;
            pairs<L>(texels, pitch, index * 4, top, bottom, kLanes);
            const U32 c0 = __builtin_convertvector(top, U32);
            // Flat: the pair below equals the pair above, and the two texels of a pair are equal.
            // With a reach map a footprint here is known not to be flat, so that is not looked
            // for: the weighing gives four equal texels back exactly (the weights add up to 256).
            const U64 uneven = (top ^ bottom) | ((top ^ (top >> 32)) & 0xFFFFFFFFu);
            if (!Flat && allZero(uneven)) {
                c = c0;
            } else {
                const U32 w11 = (fx * fy + 128) >> 8, w01 = fx - w11, w10 = fy - w11,
                          w00 = 256 - fx - fy + w11;
                const U16 sum =
                    widen<L>(c0) * perChannel<L>(w00) +
                    widen<L>(__builtin_convertvector(top >> 32, U32)) * perChannel<L>(w01) +
                    widen<L>(__builtin_convertvector(bottom, U32)) * perChannel<L>(w10) +
                    widen<L>(__builtin_convertvector(bottom >> 32, U32)) * perChannel<L>(w11) + 128;
                c = narrow<L>(sum >> 8);
            }
        }
        if constexpr (!Blend) {
            storeVec(out + i, c | kBlitAlpha);
        } else if constexpr (Backdrop) {
            // A weighed group lies on an edge, where whether its pixels are opaque, clear or
            // neither is hard to foretell: blended as they are (alpha 255 and 0 come out exact).
            const U32 alpha = c & kBlitAlpha;
            if (weigh)
                storeVec(out + i, over<L>(c, backdrop));
            else if (allZero(alpha ^ kBlitAlpha))
                storeVec(out + i, c);
            else if (allZero(alpha))
                storeVec(out + i, backdrop);
            else
                storeVec(out + i, over<L>(c, backdrop));
        } else {
            // Most pixels of a picture with transparency are fully one or the other.
            const U32 alpha = c & kBlitAlpha;
            if (allZero(alpha ^ kBlitAlpha)) {
                storeVec(out + i, c);
            } else if (!allZero(alpha)) {
                storeVec(out + i, over<L>(c, loadVec<U32>(out + i)));
            }
        }
    }
    if (i < n) {
        fu = u[0];
        fv = v[0];
        for (; i < n; ++i) {
            const uint8_t* p = texels + (fv >> 16) * pitch + (fu >> 16) * 4;
            const uint32_t c = sampleAt(p, pitch, fu, fv);
            if constexpr (Backdrop) out[i] = *src.backdrop;
            if constexpr (Blend)
                blendOver(c, reinterpret_cast<uint8_t*>(out + i));
            else
                out[i] = c | kBlitAlpha;
            fu = static_cast<int32_t>(static_cast<uint32_t>(fu) + static_cast<uint32_t>(du));
            fv = static_cast<int32_t>(static_cast<uint32_t>(fv) + static_cast<uint32_t>(dv));
        }
    }
}

template <int L, bool Blend>
void bilinearKernel(const BilinearSource& src, uint32_t* out, int n, int32_t fu, int32_t fv,
                    int32_t du, int32_t dv) {
    if (Blend && src.backdrop) {
        if (src.reach)
            bilinearVec<L, Blend, true, Blend>(src, out, n, fu, fv, du, dv);
        else
            bilinearVec<L, Blend, false, Blend>(src, out, n, fu, fv, du, dv);
    } else if (src.reach) {
        bilinearVec<L, Blend, true, false>(src, out, n, fu, fv, du, dv);
    } else {
        bilinearVec<L, Blend, false, false>(src, out, n, fu, fv, du, dv);
    }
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
            translatedKernel<L>,
            blendRowVec<L>,
            fillRowVec<L>};
}

}  // namespace
}  // namespace engine::detail
