#pragma once
// Sound through SDL_mixer: one mixer channel per playing voice.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// SDL_mixer on the default audio device (44.1 kHz, 16-bit stereo).
class MixerBackend final : public AudioBackend {
public:
    /// Opens the SDL audio subsystem and the mixer; null, with `why`, if either fails.
    static std::unique_ptr<MixerBackend> open(std::string& why);
    /// Stops everything and closes what open() opened.
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool audible() const override { return true; }
    bool loadSamples(AudioClip& clip, double& seconds, std::string& why) override;
    Voice play(const AudioClip& clip, bool loop, float volume) override;
    void stop(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    void stopAll() override;

private:
    MixerBackend() = default;
    bool owns(Voice voice) const;
    int freeChannel();

    std::vector<uint32_t> serials_;  // per channel: which play() it is playing now
    uint32_t nextSerial_ = 1;
    int formatInit_ = 0;  // decoder flags Mix_Init gave us
    int frequency_ = 0;
    int frameBytes_ = 0;
};

}  // namespace engine
