#pragma once
// Engine-internal: what a RenderTarget holds of SDL.

#include <SDL.h>

#include <cstdint>

namespace engine::detail {

struct TargetNative {
    SDL_Renderer* renderer = nullptr;
    SDL_Window* window = nullptr;    // WindowView only
    SDL_Surface* surface = nullptr;  // BufferView only: the RGBA buffer
    uint64_t serial = 0;
    bool software = false;
};

}  // namespace engine::detail

#include <filesystem>

namespace engine::detail {

/// Writes RGBA rows (top first, `pitch` bytes apart) as a PNG file; false, logged, on failure.
bool savePng(const uint8_t* rgba, int width, int height, int pitch,
             const std::filesystem::path& file);

}  // namespace engine::detail
