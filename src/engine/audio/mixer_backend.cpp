/*
 * Plays clips through SDL_mixer. open starts the SDL audio subsystem, the decoders and the device
 * in that order, and the destructor closes them in reverse. play puts a clip's loaded chunk on a
 * free channel and returns a Voice made of the channel and a fresh serial. Since serials_ keeps
 * the newest serial of each channel, stop and setVolume ignore a voice whose channel has since
 * been given to another sound.
 */
#include "engine/audio/mixer_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

int mixVolume(float volume) {
    // A volume of 0.5 becomes 64 of SDL_mixer's 128; values outside 0 to 1 are clamped first.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    // Without the Ogg decoder WAV still plays; Ogg files then fail to load one by one.
    const int decoders = Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        why = std::string("no audio device: ") + Mix_GetError();
        if (decoders) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created only once the device is open, because the destructor closes everything opened above.
    std::unique_ptr<MixerBackend> backend(new MixerBackend());
    backend->formatInit_ = decoders;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    backend->frequency_ = frequency;
    backend->frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    // Serial 0 marks a channel that has not played yet; nextSerial_ starts at 1.
    backend->serials_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    return backend;
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    if (formatInit_) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerBackend::loadSamples(AudioClip& clip, double& seconds, std::string& why) {
    SDL_RWops* file = SDL_RWFromFile(clip.path().string().c_str(), "rb");
    if (!file) {
        why = SDL_GetError();
        return false;
    }
    // The 1 hands the file to SDL_mixer, which closes it whether or not loading succeeds.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) {
        why = Mix_GetError();
        return false;
    }
    // The chunk is already converted to the device format, so the device's frame size applies:
    // 176400 bytes at 4 bytes a frame and 44100 Hz make 1 second.
    seconds = frameBytes_ > 0 && frequency_ > 0
                  ? static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes_)) / frequency_
                  : 0.0;
    clip.setSamples(
        std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); }));
    return true;
}

// Returns the first idle channel. If all are busy it doubles their number up to kMaxChannels and
// returns the first new one, so 32 busy channels become 64 and the result is 32. At the limit it
// returns -1 and play gives back an empty voice.
int MixerBackend::freeChannel() {
    for (size_t i = 0; i < serials_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (serials_.size() >= kMaxChannels) return -1;
    const size_t before = serials_.size();
    serials_.resize(static_cast<size_t>(Mix_AllocateChannels(
                        static_cast<int>(std::min<size_t>(before * 2, kMaxChannels)))),
                    0);
    return serials_.size() > before ? static_cast<int>(before) : -1;
}

Voice MixerBackend::play(const AudioClip& clip, bool loop, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.samples());
    if (!chunk) return {};
    // Choosing the channel ourselves lets its volume be set before the first sample mixes.
    const int channel = freeChannel();
    if (channel < 0) return {};
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return {};
    const uint32_t serial = nextSerial_++;
    // Overwriting the serial is what makes the channel's earlier voice stale for owns.
    serials_[static_cast<size_t>(channel)] = serial;
    return {channel, serial};
}

bool MixerBackend::owns(Voice voice) const {
    return voice.valid() && static_cast<size_t>(voice.channel) < serials_.size() &&
           serials_[static_cast<size_t>(voice.channel)] == voice.serial;
}

void MixerBackend::stop(Voice voice) {
    if (owns(voice)) Mix_HaltChannel(voice.channel);
}

void MixerBackend::setVolume(Voice voice, float volume) {
    if (owns(voice)) Mix_Volume(voice.channel, mixVolume(volume));
}

void MixerBackend::stopAll() {
    Mix_HaltChannel(-1);
}

}  // namespace engine
