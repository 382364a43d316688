#pragma once
// Render targets. One drawing code draws into either: a window (hardware-accelerated renderer)
// or an RGBA buffer (software renderer) that a host or a test passes in.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

namespace detail {
struct TargetNative;
}

/// Something the RenderSystem draws a frame into. Attach it with RenderSystem::attachTarget; a
/// target that goes away while attached detaches itself.
class RenderTarget {
public:
    virtual ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// Finishes the frame drawn since the last present: a window shows it, a buffer holds it.
    virtual void present();
    /// False if the target could not be made; it then draws nothing.
    bool valid() const;
    /// Unique in the process and never reused (GPU caches are kept per target).
    uint64_t serial() const;
    /// The frame as RGBA bytes (R, G, B, A; rows top first, no padding). A window must be read
    /// before present() (after it the frame is undefined). False if it cannot be read.
    virtual bool readPixels(std::vector<uint8_t>& rgba) const;
    /// When set, every frame drawn is opaque (alpha 255 everywhere): the clear is opaque, and
    /// the blends keep an opaque pixel so. Off by default (the clear keeps the camera's alpha).
    void setOpaqueFrames(bool on) { opaqueFrames_ = on; }
    bool opaqueFrames() const { return opaqueFrames_; }

    /// Engine internals.
    detail::TargetNative& native() const { return *native_; }

protected:
    RenderTarget();
    /// Destroys the renderer; derived classes call it before freeing what it draws into.
    void releaseRenderer();

    std::unique_ptr<detail::TargetNative> native_;
    int width_ = 0;
    int height_ = 0;
    bool opaqueFrames_ = false;
};

/// An RGBA8888 buffer (bytes R, G, B, A) drawn by SDL's software renderer. Needs no display.
class BufferView : public RenderTarget {
public:
    /// Draws into `rgba` (the host's buffer: `height` rows of `pitch` bytes, pitch at least
    /// 4 x width; 0 means exactly that), or into a buffer of its own when `rgba` is null.
    BufferView(int width, int height, uint8_t* rgba = nullptr, int pitch = 0);
    ~BufferView() override;

    /// The buffer (the host's, or its own).
    const uint8_t* pixels() const;
    /// Bytes per row.
    int pitch() const { return pitch_; }
    /// Writes the buffer as a PNG file (IMG_SavePNG). False, with a log line, on failure.
    bool writePng(const std::filesystem::path& file) const;

    /// One pixel as bytes.
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Rgba&) const = default;
    };
    /// The pixel at (x, y), (0, 0) being the bottom-left pixel; zero outside the buffer.
    Rgba pixel(int x, int y) const;
    bool readPixels(std::vector<uint8_t>& rgba) const override;

private:
    std::vector<uint8_t> own_;
    uint8_t* data_ = nullptr;
    int pitch_ = 0;
};

/// A desktop window with an accelerated renderer (vsync off), or a software one if no
/// accelerated renderer can be made.
class WindowView : public RenderTarget {
public:
    /// Opens a window of `width` x `height` pixels (the desktop's size when `fullScreen`). Null,
    /// with a log line, if there is no display. Set the engine's screen to the view's size.
    static std::unique_ptr<WindowView> open(std::string title, int width, int height,
                                            bool fullScreen);
    ~WindowView() override;

    /// Pumps the window's events into `engine`: left mouse button or first finger down, up and
    /// motion become pointer events (bottom-left origin pixels), digit keys 0-9 of the main
    /// keyboard key presses, and a size change Engine::setScreen. False once the window is
    /// closed (or the application is asked to quit).
    bool pollEvents(Engine& engine);
    /// True while the window is minimised or hidden (a host stops advancing frames then).
    bool minimised() const;
    /// True when the renderer is hardware-accelerated.
    bool accelerated() const { return accelerated_; }
    /// Writes the next presented frame to `file` as PNG (read back before it is shown).
    void captureNextFrame(std::filesystem::path file);
    /// True once the frame asked for by captureNextFrame has been written.
    bool captureWritten() const { return captureWritten_; }

    void present() override;
    bool readPixels(std::vector<uint8_t>& rgba) const override;

private:
    WindowView() = default;
    void syncSize(Engine& engine);

    bool accelerated_ = false;
    bool closed_ = false;
    int64_t finger_ = -1;
    std::filesystem::path capturePath_;
    bool captureWritten_ = false;
};

}  // namespace engine
