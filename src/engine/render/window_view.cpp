/*
 * Opens a desktop window with a renderer, turns its SDL events into engine input, and shows
 * finished frames, saving one as PNG on request. The host is expected to call pollEvents()
 * regularly: it queues pointer and key input, then brings the view's size and the engine's screen
 * in line with the renderer's output. Pointer conversion uses that stored size, so it follows the
 * last successful sync. A requested capture waits as a path until present() consumes it.
 */
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/render/native_runtime.h"
#include "engine/render/target_native.h"
#include "engine/render/view.h"

namespace engine {

std::unique_ptr<WindowView> WindowView::open(std::string title, int width, int height,
                                             bool fullScreen) {
    if (!detail::ensureVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_RESIZABLE |
                   (fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width < 1 ? 1 : width, height < 1 ? 1 : height, flags);
    if (!window) {
        log(std::string("window could not be opened: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here on the view owns the
    // window, and the early return below releases it.
    std::unique_ptr<WindowView> view(new WindowView());
    view->native_->window = window;
    view->native_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    view->accelerated_ = view->native_->renderer != nullptr;
    if (!view->native_->renderer) {
        log(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        view->native_->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        view->native_->software = true;
    }
    if (!view->native_->renderer) {
        log(std::string("window renderer could not be made: ") + SDL_GetError());
        return nullptr;  // the view's destructor closes the window
    }
    // The size is taken from the renderer, not from the arguments, because full screen or high DPI
    // can make it differ from what was asked for.
    SDL_GetRendererOutputSize(view->native_->renderer, &view->width_, &view->height_);
    return view;
}

WindowView::~WindowView() {
    // The renderer belongs to the window, so it goes first.
    releaseRenderer();
    if (native_->window) SDL_DestroyWindow(native_->window);
    native_->window = nullptr;
}

// Runs on size events and at the end of each poll. It calls setScreen only when the size or the
// full-screen state differs from the engine's, so an unchanged window costs no screen update.
void WindowView::syncSize(Engine& engine) {
    if (!native_->renderer || minimised()) return;
    int w = 0, h = 0;
    // A window on its way to or from the task bar can report no size: keep the last one.
    if (SDL_GetRendererOutputSize(native_->renderer, &w, &h) != 0 || w < 1 || h < 1) return;
    width_ = w;
    height_ = h;
    // SDL's desktop full-screen flag contains this bit, so the test covers both full-screen modes.
    bool full = (SDL_GetWindowFlags(native_->window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (engine.screenWidth() != width_ || engine.screenHeight() != height_ ||
        engine.fullScreen() != full)
        engine.setScreen(width_, height_, full);
}

bool WindowView::pollEvents(Engine& engine) {
    if (!native_->window) return false;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(native_->window, &windowW, &windowH);
    // Mouse positions come in window points; the renderer may have more pixels (high DPI).
    float sx = static_cast<float>(width_) / static_cast<float>(windowW < 1 ? 1 : windowW);
    float sy = static_cast<float>(height_) / static_cast<float>(windowH < 1 ? 1 : windowH);
    // Aims at the middle of the window point and flips y to a bottom-left origin. With a 400 x 300
    // window and an 800 x 600 renderer, the scale is 2, and mouse (0, 0) becomes (1, 599).
    auto fromWindow = [&](float x, float y) {
        return Vec2((x + 0.5f) * sx, static_cast<float>(height_) - (y + 0.5f) * sy);
    };
    // Finger positions are normalised to the window, so they scale by the renderer size directly:
    // ny = 0 is the top edge and gives the full height.
    auto fromFinger = [&](float nx, float ny) {
        return Vec2(nx * static_cast<float>(width_), static_cast<float>(height_) * (1.f - ny));
    };
    Input& in = engine.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != SDL_GetWindowID(native_->window)) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncSize(engine);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as synthetic mouse events; the finger events carry them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    in.queuePointerDown(
                        fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                else
                    in.queuePointerUp(
                        fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in.queuePointerMove(
                    fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
                // One finger acts as the pointer, and -1 means none is held. Further fingers are
                // ignored until the tracked one lifts, so downs and ups stay paired.
                if (finger_ != -1) break;
                finger_ = e.tfinger.fingerId;
                in.queuePointerDown(fromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == finger_)
                    in.queuePointerMove(fromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId != finger_) break;
                finger_ = -1;
                in.queuePointerUp(fromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // Key repeat is dropped, so a held key counts as one press. The digit key codes
                // are consecutive, so the subtraction gives 0 to 9.
                if (!e.key.repeat && e.key.keysym.sym >= SDLK_0 && e.key.keysym.sym <= SDLK_9)
                    in.queueKeyDown(e.key.keysym.sym - SDLK_0);
                break;
            default:
                break;
        }
    }
    // A size event handled while the window was minimised changed nothing; this call picks up the
    // size once the window is back.
    syncSize(engine);
    // closed_ is not reset, so after a close or quit each later poll returns false as well.
    return !closed_;
}

bool WindowView::minimised() const {
    if (!native_->window) return false;
    return (SDL_GetWindowFlags(native_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// A new request replaces one still pending and clears the written flag of the previous capture.
void WindowView::captureNextFrame(std::filesystem::path file) {
    capturePath_ = std::move(file);
    captureWritten_ = false;
}

bool WindowView::readPixels(std::vector<uint8_t>& rgba) const {
    return RenderTarget::readPixels(rgba);
}

void WindowView::present() {
    if (!native_->renderer) return;
    if (!capturePath_.empty()) {
        std::vector<uint8_t> rgba;
        if (readPixels(rgba))
            captureWritten_ =
                detail::savePng(rgba.data(), width_, height_, width_ * 4, capturePath_);
        else
            log(std::string("window could not be read back: ") + SDL_GetError());
        // Cleared on failure too, so a failed capture is not retried on each frame;
        // captureWritten_ then stays false.
        capturePath_.clear();
    }
    SDL_RenderPresent(native_->renderer);
}

}  // namespace engine
