#include "engine/render/texture.h"

#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/blit_kernels.h"
#include "engine/render/image_header.h"
#include "engine/render/native_runtime.h"
#include "engine/render/software_blit.h"
#include "engine/render/target_native.h"
#include "engine/render/texture_native.h"

namespace engine {

Texture::Texture() : native_(std::make_unique<detail::TextureNative>()) {
    detail::TextureNative::noteAlive(native_.get());
}
Texture::~Texture() = default;

bool Texture::decoded() const {
    return native_->surface != nullptr;
}

size_t Texture::pixelBytes() const {
    auto bytes = [](const SDL_Surface* s) {
        return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : size_t{0};
    };
    size_t n = bytes(native_->surface);
    for (const auto& f : native_->flips) n += bytes(f.surface);
    for (const auto& r : native_->resizedCopies) n += bytes(r.surface);
    return n;
}

float Texture::svgRasterScale(float width, float height) {
    return std::max(width, height) <= kSvgLargeSide ? kSvgRasterScale : 1.f;
}

TexturePtr Texture::fromFile(const std::filesystem::path& file) {
    auto size = detail::pictureFileSize(file);
    if (!size) return nullptr;
    TexturePtr t(new Texture());
    t->file_ = file;
    t->rasterScale_ = file.extension() == ".png" ? 1.f : svgRasterScale(size->width, size->height);
    t->width_ = static_cast<int>(size->width * t->rasterScale_ + 0.5f);
    t->height_ = static_cast<int>(size->height * t->rasterScale_ + 0.5f);
    if (t->width_ < 1 || t->height_ < 1) return nullptr;
    t->native_->reloadable = true;
    return t;
}

TexturePtr Texture::fromPixels(int width, int height, const uint8_t* rgba) {
    if (width < 1 || height < 1 || !rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
    return detail::TextureNative::fromSurface(s);
}

namespace detail {
namespace {

// Every picture alive, for dropping idle pixels and copies.
std::vector<TextureNative*>& aliveList() {
    static std::vector<TextureNative*> list;
    return list;
}

// Bytes of pixels freed since the allocator was last asked to give free memory back.
size_t& freedSinceTrim() {
    static size_t bytes = 0;
    return bytes;
}

// Frees a surface made by SDL (or by IMG_Load), noting its pixel bytes for giveBackFreed.
void freePixels(SDL_Surface* s) {
    if (!s) return;
    freedSinceTrim() += static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    SDL_FreeSurface(s);
}

// Once a few hundred KiB of pixels have been freed, hands the free pages back to the system.
// glibc serves a buffer from its heap rather than from a mapping of its own once a buffer of
// that size has been freed (its mmap threshold follows the largest freed), and pages freed in
// the middle of the heap stay resident: without this, each background or panel copy that comes
// and goes leaves its size behind in the process's resident memory.
void giveBackFreed() {
    constexpr size_t kTrimBytes = 1u << 18;
    if (freedSinceTrim() < kTrimBytes) return;
    freedSinceTrim() = 0;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Frames since `last`; counters restart with each renderer, so a later mark counts as now.
uint64_t idleFor(uint64_t last, uint64_t frame) {
    return frame > last ? frame - last : 0;
}

// Small enough to stay while undrawn (see kKeptPixels).
bool kept(int width, int height) {
    return static_cast<long>(width) * height <= kKeptPixels;
}

bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// A mirrored copy of an RGBA32 surface.
SDL_Surface* flipped(const SDL_Surface* s, int flip) {
    SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!f) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        int sy = (flip & kFlipY) ? s->h - 1 - y : y;
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            sy * s->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(f->pixels) + y * f->pitch);
        if (flip & kFlipX) {
            for (int x = 0; x < s->w; ++x) dst[x] = src[s->w - 1 - x];
        } else {
            std::memcpy(dst, src, static_cast<size_t>(s->w) * 4);
        }
    }
    return f;
}

// Mirrors an RGBA32 surface where it is: no second buffer of its size, even for a moment.
void flipInPlace(SDL_Surface* s, int flip) {
    auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    };
    if (flip & kFlipX)
        for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
    if (flip & kFlipY)
        for (int y = 0, z = s->h - 1; y < z; ++y, --z)
            std::swap_ranges(row(y), row(y) + s->w, row(z));
}

// The SVG `file` rasterised to cover `width` x `height` pixels, or null. nanosvg scales both
// axes alike, so it is rasterised at the larger of the two scales (the other side comes out at
// most a pixel longer, and is cut): drawn pictures then reach their edges, with no part-covered
// last column. `padded`: with a spare column and row in the buffer (see makePaddedSurface).
SDL_Surface* rasteriseSvg(const std::filesystem::path& file, float declaredW, float declaredH,
                          int width, int height, bool padded) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    const bool byWidth =
        static_cast<float>(width) / declaredW >= static_cast<float>(height) / declaredH;
    SDL_Surface* s = toRgba(IMG_LoadSizedSVG_RW(rw, byWidth ? width : 0, byWidth ? 0 : height));
    SDL_RWclose(rw);
    if (!s) return nullptr;
    if (s->w < width || s->h < height) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (!padded || (s->w > width && s->h > height)) {
        // The extra pixels stay in the buffer, outside the surface's size (there they are the
        // spare column and row that tiled drawing wants).
        s->w = width;
        s->h = height;
        SDL_SetClipRect(s, nullptr);
        return s;
    }
    SDL_Surface* copy = makePaddedSurface(width, height);
    if (copy)
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch,
                        static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(width) * 4);
    freePixels(s);
    return copy;
}

}  // namespace

void TextureNative::noteAlive(TextureNative* t) {
    aliveList().push_back(t);
}

TextureNative::~TextureNative() {
    auto& list = aliveList();
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    releasePixels();
    for (Alias& a : aliases) SDL_FreeSurface(a.surface);
    // A target that is gone took its textures with its renderer.
    for (auto& t : targets) {
        if (!targetAlive(t.serial)) continue;
        for (SDL_Texture* v : t.variants)
            if (v) SDL_DestroyTexture(v);
    }
}

void TextureNative::freeCopy(Resized& r) {
    if (r.gpu && targetAlive(r.gpuTarget)) SDL_DestroyTexture(r.gpu);
    freePixels(r.surface);
    r = {};
}

SDL_Texture* TextureNative::gpuOf(Resized& r, const TargetNative& target) {
    if (r.gpu && r.gpuTarget == target.serial) return r.gpu;
    if (r.gpu && targetAlive(r.gpuTarget)) SDL_DestroyTexture(r.gpu);
    if (r.wrap) {
        // With its spare column and row, which stay in the buffer outside the surface's size.
        SDL_Surface* whole =
            SDL_CreateRGBSurfaceWithFormatFrom(r.surface->pixels, r.width + 1, r.height + 1, 32,
                                               r.surface->pitch, SDL_PIXELFORMAT_RGBA32);
        r.gpu = whole ? SDL_CreateTextureFromSurface(target.renderer, whole) : nullptr;
        if (whole) SDL_FreeSurface(whole);
    } else {
        r.gpu = SDL_CreateTextureFromSurface(target.renderer, r.surface);
    }
    r.gpuTarget = target.serial;
    if (!r.gpu) log(std::string("texture could not be made: ") + SDL_GetError());
    return r.gpu;
}

void TextureNative::releaseCopies(uint64_t frame, bool all) {
    for (size_t i = 1; i < flips.size(); ++i)
        if (flips[i].surface && (all || (!kept(flips[i].surface->w, flips[i].surface->h) &&
                                         idleFor(flips[i].lastUse, frame) > kCopyIdleFrames))) {
            freePixels(flips[i].surface);
            flips[i] = {};
        }
    for (size_t i = 0; i < resizedCopies.size();) {
        const Resized& r = resizedCopies[i];
        if (all || (!kept(r.width, r.height) && idleFor(r.lastUse, frame) > kCopyIdleFrames)) {
            freeCopy(resizedCopies[i]);
            resizedCopies.erase(resizedCopies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void TextureNative::releasePixels() {
    releaseCopies(0, true);
    freePixels(surface);
    surface = nullptr;
    releaseMaps();
}

void TextureNative::releaseMaps() {
    reach = {};
    reachOf = nullptr;
    runs = {};
    runsOf = nullptr;
}

void TextureNative::dropIdle(uint64_t frame) {
    for (TextureNative* t : aliveList()) {
        t->releaseCopies(frame, false);
        if (!t->reloadable) continue;
        if (t->surface && !kept(t->surface->w, t->surface->h) && !t->resizedCopies.empty() &&
            idleFor(t->sourceUse, frame) > kCopyIdleFrames / 3) {
            // Drawn only from resized copies for a while: one copy of the pixels is enough. The
            // picture is decoded again if it is wanted at another size. Small pictures keep
            // theirs: pooled sprites come back at their own size, and decoding allocates.
            freePixels(t->surface);
            t->surface = nullptr;
            t->releaseMaps();
            t->decodeTried = false;
        }
        if (idleFor(t->lastDraw, frame) <= kPictureIdleFrames) continue;
        if (t->holdsOnlyKept()) continue;
        t->releaseTextures();
        t->releasePixels();
        t->decodeTried = false;
    }
    giveBackFreed();
}

bool TextureNative::holdsOnlyKept() const {
    if (surface && !kept(surface->w, surface->h)) return false;
    for (const Resized& r : resizedCopies)
        if (!kept(r.width, r.height)) return false;
    return surface || !resizedCopies.empty();
}

void TextureNative::releaseTextures() {
    for (auto& slot : targets) {
        if (!targetAlive(slot.serial)) continue;
        for (SDL_Texture*& v : slot.variants)
            if (v) SDL_DestroyTexture(v);
        slot.variants = {};
    }
}

void TextureNative::dropUnless(uint64_t frame) {
    if (lastDraw >= frame) return;
    releaseCopies(0, true);
    if (!reloadable) return;
    releaseTextures();
    releasePixels();
    decodeTried = false;
}

void TextureNative::dropUndrawn(uint64_t frame) {
    for (TextureNative* t : aliveList()) t->dropUnless(frame);
    giveBackFreed();
}

size_t TextureNative::decodedCount() {
    return static_cast<size_t>(std::count_if(aliveList().begin(), aliveList().end(),
                                             [](const TextureNative* t) { return t->surface; }));
}

TexturePtr TextureNative::fromSurface(SDL_Surface* s) {
    s = toRgba(s);
    if (!s) return nullptr;
    TexturePtr t(new Texture());
    t->width_ = s->w;
    t->height_ = s->h;
    t->native_->surface = s;
    t->native_->decodeTried = true;
    t->native_->opaque = allOpaque(s);
    return t;
}

SDL_Surface* TextureNative::blitSource(SDL_Surface* from, bool scaled, SDL_Color c, bool blended) {
    const unsigned way = (scaled ? 1u : 0u) | (c.r != 255 || c.g != 255 || c.b != 255 ? 2u : 0u) |
                         (c.a != 255 ? 4u : 0u) | (blended ? 8u : 0u);
    // Matched by the pixels' address and layout: an alias serves whichever surface holds those
    // pixels now (one made for pixels that are gone is never matched again, or matches the
    // surface that took their place).
    for (const Alias& a : aliases)
        if (a.way == way && a.surface->pixels == from->pixels && a.surface->w == from->w &&
            a.surface->h == from->h && a.surface->pitch == from->pitch)
            return a.surface;
    // Enough for every copy of a picture in every way it is drawn; past that, stale ones
    // pile up: start afresh.
    constexpr size_t kMaxAliases = 32;
    if (aliases.size() >= kMaxAliases) {
        for (Alias& a : aliases) SDL_FreeSurface(a.surface);
        aliases.clear();
    }
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormatFrom(from->pixels, from->w, from->h, 32,
                                                           from->pitch, SDL_PIXELFORMAT_RGBA32);
    if (made) aliases.push_back({made, way});
    return made;
}

TexturePtr TextureNative::blank(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(height));
    TexturePtr t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->native_->surface = s;
    t->native_->decodeTried = true;
    t->native_->rewritable = true;
    return t;
}

const std::vector<int>& TextureNative::opaqueRuns() {
    if (!surface) {
        runs.clear();
        runsOf = nullptr;
        return runs;
    }
    if (runsOf == surface && runs.size() == static_cast<size_t>(surface->h) * 2) return runs;
    runs.assign(static_cast<size_t>(surface->h) * 2, 0);
    for (int y = 0; y < surface->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        int best = 0, bestFirst = 0, first = 0;
        for (int x = 0; x <= surface->w; ++x) {
            if (x < surface->w && row[x * 4 + 3] == 255) continue;
            if (x - first > best) {
                best = x - first;
                bestFirst = first;
            }
            first = x + 1;
        }
        runs[static_cast<size_t>(y) * 2] = best ? bestFirst : 1;
        runs[static_cast<size_t>(y) * 2 + 1] = best ? bestFirst + best - 1 : 0;
    }
    runsOf = surface;
    return runs;
}

const uint8_t* TextureNative::reachMap() {
    if (!surface || static_cast<long>(surface->w) * surface->h < kKeptPixels ||
        surface->pitch % 4 != 0) {
        releaseMaps();
        return nullptr;
    }
    const size_t size = static_cast<size_t>(surface->pitch / 4) * surface->h;
    if (reachOf == surface && reach.size() == size) return reach.data();
    reach.resize(size);
    makeReachMap(static_cast<const uint8_t*>(surface->pixels), surface->w, surface->h,
                 surface->pitch, reach.data());
    reachOf = surface;
    return reach.data();
}

void TextureNative::pixelsChanged(const SDL_Rect& area) {
    opaque = false;
    runsOf = nullptr;
    reachOf = nullptr;
    releaseCopies(0, true);
    if (!rewritable) releaseTextures();  // their byte layout is the renderer's: made again
    if (!surface || area.w <= 0 || area.h <= 0) return;
    const uint8_t* from =
        static_cast<const uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
    for (PerTarget& slot : targets) {
        if (!targetAlive(slot.serial)) continue;
        for (size_t flip = 1; flip < slot.variants.size(); ++flip)
            if (slot.variants[flip]) {
                SDL_DestroyTexture(slot.variants[flip]);
                slot.variants[flip] = nullptr;
            }
        SDL_Texture* tex = slot.variants[kFlipNone];
        if (!tex) continue;
        // Made in RGBA32 (see gpu), so the bytes go in as they are.
        SDL_UpdateTexture(tex, &area, from, surface->pitch);
    }
}

bool TextureNative::decode(const Texture& owner) {
    if (decodeTried) return surface != nullptr;
    decodeTried = true;
    notePictureDecoded();
    const std::string path = owner.file().string();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* s = nullptr;
    if (rw) {
        if (owner.file().extension() != ".png") {
            s = IMG_LoadSizedSVG_RW(rw, owner.width(), owner.height());
            SDL_RWclose(rw);
        } else {
            s = IMG_Load_RW(rw, 1);
        }
    }
    surface = toRgba(s);
    if (!surface) {
        log("picture could not be decoded: " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    opaque = allOpaque(surface);
    return true;
}

SDL_Surface* TextureNative::pixels(const Texture& owner, int flip, uint64_t frame) {
    if (!decode(owner)) return nullptr;
    sourceUse = frame;
    if (flip == kFlipNone) return surface;
    Flipped& f = flips[static_cast<size_t>(flip)];
    if (!f.surface) f.surface = flipped(surface, flip);
    f.lastUse = frame;
    return f.surface;
}

TextureNative::PerTarget* TextureNative::slotFor(const TargetNative& target, bool create) {
    for (size_t i = 0; i < targets.size();) {
        if (targets[i].serial == target.serial) return &targets[i];
        // Entries of targets that are gone point at freed textures: forget them.
        if (!targetAlive(targets[i].serial)) {
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    if (!create) return nullptr;
    targets.emplace_back();
    targets.back().serial = target.serial;
    return &targets.back();
}

SDL_Texture* TextureNative::gpu(const Texture& owner, const TargetNative& target, int flip) {
    PerTarget* slot = slotFor(target, false);
    if (slot && slot->variants[static_cast<size_t>(flip)])
        return slot->variants[static_cast<size_t>(flip)];
    if (!decode(owner)) return nullptr;
    if (!slot) slot = slotFor(target, true);
    SDL_Surface* source = flip ? flipped(surface, flip) : surface;
    if (!source) return nullptr;
    SDL_Texture* tex = nullptr;
    if (rewritable && !flip) {
        // In the surface's own layout, so that pixelsChanged hands bytes over unconverted.
        tex = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                source->w, source->h);
        if (tex) SDL_UpdateTexture(tex, nullptr, source->pixels, source->pitch);
    } else {
        tex = SDL_CreateTextureFromSurface(target.renderer, source);
    }
    if (source != surface) SDL_FreeSurface(source);
    if (!tex) {
        log(std::string("texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    slot->variants[static_cast<size_t>(flip)] = tex;
    // A hardware renderer keeps its own copy: ours goes, and is decoded again should another
    // variant be asked for. Software targets draw from ours.
    if (!target.software && reloadable) {
        releasePixels();
        decodeTried = false;
    }
    return tex;
}

TextureNative::Resized* TextureNative::resized(const Texture& owner, int flip, int width,
                                               int height, uint64_t frame, long& budget,
                                               long maxPixels, bool wrap) {
    constexpr int kMaxSide = 4096;
    constexpr size_t kMaxCopies = 8;
    for (Resized& r : resizedCopies)
        if (r.flip == flip && r.width == width && r.height == height && r.wrap == wrap) {
            r.lastUse = frame;
            return &r;
        }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (static_cast<long>(width) * height > std::min(budget, maxPixels)) return nullptr;
    if (frame < calmUntil) return nullptr;
    // An SVG is rasterised at the drawn size: the full-size pixels are never needed for it.
    const bool svg = reloadable && owner.file().extension() != ".png";
    if (!svg && !decode(owner)) return nullptr;
    if (lastMade != frame) {
        streak = lastMade + 1 == frame ? streak + 1 : 1;
        lastMade = frame;
        // A new size frame after frame is an animation: resizing copies would cost more than
        // they save, so leave it to scaled blits for a while.
        if (streak > 3) {
            calmUntil = frame + 120;
            streak = 0;
        }
        // While its size changes the copies of earlier frames are not drawn again: they go
        // now, or a shrinking panel would hold one for each of its first frames. A big picture
        // drawn at a new size gives up its copies at other sizes at once too (a panel that
        // starts to shrink would else hold two of them): should it come back to one, that is
        // made again, once. Small ones stay (pooled sprites come back at a few sizes).
        for (size_t i = 0; i < resizedCopies.size();) {
            const Resized& r = resizedCopies[i];
            const bool otherSize = r.width != width || r.height != height;
            if (r.lastUse < frame && (streak != 1 || (otherSize && !kept(r.width, r.height)))) {
                freeCopy(resizedCopies[i]);
                resizedCopies.erase(resizedCopies.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        giveBackFreed();
        if (frame < calmUntil) return nullptr;
    }
    if (resizedCopies.size() >= kMaxCopies) {
        auto oldest = std::min_element(
            resizedCopies.begin(), resizedCopies.end(),
            [](const Resized& a, const Resized& b) { return a.lastUse < b.lastUse; });
        if (oldest->lastUse == frame) return nullptr;  // all in use in this frame
        freeCopy(*oldest);
        resizedCopies.erase(oldest);
    }
    SDL_Surface* copy = nullptr;
    if (svg) {
        const float scale = owner.rasterScale();
        copy = rasteriseSvg(owner.file(), static_cast<float>(owner.width()) / scale,
                            static_cast<float>(owner.height()) / scale, width, height, wrap);
        if (!copy) return nullptr;
    } else {
        sourceUse = frame;
        // Resized from the picture itself, then mirrored: no full-size flipped copy is kept.
        copy = wrap ? makePaddedSurface(width, height)
                    : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!copy) return nullptr;
        if (SDL_SoftStretchLinear(surface, nullptr, copy, nullptr) != 0) {
            SDL_FreeSurface(copy);
            return nullptr;
        }
    }
    if (flip) flipInPlace(copy, flip);
    if (wrap) padForWrap(copy);
    budget -= static_cast<long>(width) * height;
    if (resizedCopies.capacity() == 0) resizedCopies.reserve(kMaxCopies);
    resizedCopies.push_back({flip, width, height, copy, frame, allOpaque(copy), wrap, nullptr, 0});
    return &resizedCopies.back();
}

}  // namespace detail
}  // namespace engine
