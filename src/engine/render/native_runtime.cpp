/*
 * Starts SDL video and SDL_ttf on first demand, remembers each outcome, records what has been used
 * and keeps the serials of live render targets. A cache that stores a serial can ask targetAlive
 * about it later without holding a pointer to the target.
 */
#include "engine/render/native_runtime.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine::detail {
namespace {

NativeUse use;
int videoState = 0;  // 0 not tried, 1 up, -1 failed
int ttfState = 0;
uint64_t nextSerial = 1;
std::vector<uint64_t>& liveTargets() {
    static std::vector<uint64_t> live;
    return live;
}

}  // namespace

bool ensureVideo() {
    // A failure is kept as -1, so later calls return false without another attempt or log line.
    if (videoState == 0) {
        use.video = true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoState = 1;
        } else {
            videoState = -1;
            log(std::string("video could not start: ") + SDL_GetError());
        }
    }
    return videoState == 1;
}

bool ensureTtf() {
    if (ttfState == 0) {
        use.ttf = true;
        // If SDL_ttf is already initialised, it counts as up and is not started again.
        if (TTF_WasInit() || TTF_Init() == 0) {
            ttfState = 1;
        } else {
            ttfState = -1;
            log(std::string("text rendering could not start: ") + TTF_GetError());
        }
    }
    return ttfState == 1;
}

void notePictureDecoded() {
    use.pictures = true;
}

NativeUse nativeUse() {
    return use;
}

uint64_t registerTarget() {
    use.targets = true;
    uint64_t serial = nextSerial++;
    liveTargets().push_back(serial);
    return serial;
}

void unregisterTarget(uint64_t serial) {
    auto& live = liveTargets();
    live.erase(std::remove(live.begin(), live.end(), serial), live.end());
}

bool targetAlive(uint64_t serial) {
    const auto& live = liveTargets();
    return std::find(live.begin(), live.end(), serial) != live.end();
}

}  // namespace engine::detail
