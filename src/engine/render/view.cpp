/*
 * Sets up and tears down what frames are drawn into, reads finished pixels back and saves them as
 * PNG. A buffer view wraps one block of RGBA memory in an SDL surface and puts a software renderer
 * on it, so its pixels can be read straight from memory, while the base class asks the renderer
 * for them. Teardown runs from the derived class inwards: renderer first, then the surface under
 * it.
 */
#include "engine/render/view.h"

#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/render/native_runtime.h"
#include "engine/render/render_system.h"
#include "engine/render/target_native.h"

namespace engine {

namespace detail {

bool savePng(const uint8_t* rgba, int width, int height, int pitch,
             const std::filesystem::path& file) {
    // The surface borrows the caller's rows without copying them, so `rgba` must outlive it.
    // Freeing the surface leaves those rows alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height,
                                                        32, pitch, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log(std::string("screenshot failed: ") + SDL_GetError());
        return false;
    }
    // Encoded in memory, then written whole through a fresh temporary file: a name planted
    // where the picture goes, or beside it, is never written through.
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        log(std::string("screenshot failed: ") + SDL_GetError());
        return false;
    }
    // A write-only stream that appends to `png`. The lambdas capture nothing, as SDL takes plain
    // function pointers, so the string travels in data1.
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        // Answers a position query (offset 0 from the current place) with the size, since
        // appending keeps the position at the end. Real moves are refused.
        return whence == RW_SEEK_CUR && offset == 0 ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    // The 1 hands `rw` over to be closed, which runs the close lambda and frees it.
    const int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("screenshot could not be written to " + file.string() + ": " + IMG_GetError());
        return false;
    }
    std::string why;
    if (!writeFileAtomically(file, png, {}, &why)) {
        log("screenshot could not be written to " + file.string() + ": " + why);
        return false;
    }
    return true;
}

}  // namespace detail

// --- RenderTarget -----------------------------------------------------------------------------

RenderTarget::RenderTarget() : native_(std::make_unique<detail::TargetNative>()) {
    native_->serial = detail::registerTarget();
}

RenderTarget::~RenderTarget() {
    // Another target may be attached, or no engine may exist; then there is nothing to detach.
    if (Engine* e = Engine::currentOrNull(); e && e->render().target() == this)
        e->render().attachTarget(nullptr);
    releaseRenderer();
}

// May run twice, from a derived destructor and again from the base one: the zeroed serial and null
// renderer make the second call do nothing.
void RenderTarget::releaseRenderer() {
    if (native_->serial) detail::unregisterTarget(native_->serial);
    native_->serial = 0;
    if (native_->renderer) SDL_DestroyRenderer(native_->renderer);
    native_->renderer = nullptr;
}

void RenderTarget::present() {
    if (native_->renderer) SDL_RenderPresent(native_->renderer);
}

bool RenderTarget::valid() const {
    return native_->renderer != nullptr;
}

uint64_t RenderTarget::serial() const {
    return native_->serial;
}

bool RenderTarget::readPixels(std::vector<uint8_t>& rgba) const {
    if (!native_->renderer) return false;
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    return SDL_RenderReadPixels(native_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                width_ * 4) == 0;
}

// --- BufferView -------------------------------------------------------------------------------

BufferView::BufferView(int width, int height, uint8_t* rgba, int pitch) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    // A pitch too small for a row, 0 included, becomes the tight one: at width 3, 0 gives 12 while
    // 16 stays.
    pitch_ = pitch >= width_ * 4 ? pitch : width_ * 4;
    if (rgba) {
        data_ = rgba;
    } else {
        // Starts as transparent black.
        own_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height_), 0);
        data_ = own_.data();
    }
    native_->software = true;
    native_->surface = SDL_CreateRGBSurfaceWithFormatFrom(data_, width_, height_, 32, pitch_,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (native_->surface) native_->renderer = SDL_CreateSoftwareRenderer(native_->surface);
    if (!native_->renderer) log(std::string("buffer view could not be made: ") + SDL_GetError());
}

BufferView::~BufferView() {
    // The software renderer draws into the surface, so it has to go first.
    releaseRenderer();
    if (native_->surface) SDL_FreeSurface(native_->surface);
    native_->surface = nullptr;
}

const uint8_t* BufferView::pixels() const {
    return data_;
}

bool BufferView::writePng(const std::filesystem::path& file) const {
    return detail::savePng(data_, width_, height_, pitch_, file);
}

BufferView::Rgba BufferView::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are stored top first but y counts from the bottom: at height 10, y = 0 reads row 9.
    const uint8_t* p = data_ + static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(pitch_) +
                       static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool BufferView::readPixels(std::vector<uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Copied row by row to leave out the padding when the pitch exceeds width x 4.
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4,
                    data_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_),
                    static_cast<size_t>(width_) * 4);
    return true;
}

}  // namespace engine
