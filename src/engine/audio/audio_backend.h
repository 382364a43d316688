#pragma once
// What the audio system asks of a sound output. Play state and timing live in the audio system,
// the same for every backend; a backend only makes (or does not make) the sound.

#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

/// One sound being played by a backend; stale voices are ignored (their channel moved on).
struct Voice {
    int channel = -1;
    uint32_t serial = 0;
    bool valid() const { return channel >= 0; }
};

/// A sound output.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// True when sound reaches a device.
    virtual bool audible() const = 0;
    /// Decodes the samples of `clip` for this output and gives their length in `seconds`;
    /// false, with `why`, when it cannot. Outputs without a device decode nothing.
    virtual bool loadSamples(AudioClip& clip, double& seconds, std::string& why) = 0;
    /// Starts `clip` from its start (looping without end if `loop`); an invalid voice if the
    /// clip has no samples or nothing could play it.
    virtual Voice play(const AudioClip& clip, bool loop, float volume) = 0;
    /// Stops `voice` if it is still the sound its channel plays.
    virtual void stop(Voice voice) = 0;
    /// Sets the volume (0..1) of `voice` if it still plays.
    virtual void setVolume(Voice voice, float volume) = 0;
    /// Stops every sound.
    virtual void stopAll() = 0;
};

/// No device: nothing is decoded and nothing sounds.
class SilentBackend final : public AudioBackend {
public:
    bool audible() const override { return false; }
    bool loadSamples(AudioClip&, double&, std::string&) override { return false; }
    Voice play(const AudioClip&, bool, float) override { return {}; }
    void stop(Voice) override {}
    void setVolume(Voice, float) override {}
    void stopAll() override {}
};

}  // namespace engine
