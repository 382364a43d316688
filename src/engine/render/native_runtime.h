#pragma once
// Engine-internal: the one place that starts the SDL subsystems the renderer needs, lazily and
// once, and the registry of live render targets that per-target GPU caches check against.
// Rendering-off runs never get here, so they never touch SDL.

#include <cstdint>

namespace engine::detail {

/// Starts SDL video (for windows), once; it stays up for the process (stopping it gains
/// nothing: the X11 and GL drivers keep what they took). False, with one log line, if it
/// cannot start.
bool ensureVideo();
/// Starts SDL_ttf. False, with one log line, if it cannot start.
bool ensureTtf();
/// Notes that a picture was decoded (SDL_image needs no start of its own).
void notePictureDecoded();

/// What of SDL this process has used so far (tests check that rendering-off runs use none).
struct NativeUse {
    bool video = false;
    bool ttf = false;
    bool pictures = false;
    bool targets = false;
};
NativeUse nativeUse();

/// A new serial for a render target; serials are never reused, so a cache entry made for a
/// target that is gone can never match a later one.
uint64_t registerTarget();
void unregisterTarget(uint64_t serial);
bool targetAlive(uint64_t serial);

}  // namespace engine::detail
