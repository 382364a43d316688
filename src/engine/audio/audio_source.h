#pragma once
// A component that plays one clip: from its start, once or looping, at a volume.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

/// Scene data of AudioSource: what a copy of it keeps (see engine::Component).
struct AudioSourceData {
    /// The clip to play; may be null (then play() does nothing).
    std::shared_ptr<AudioClip> clip;
    /// Start again from the beginning at the end of the clip, without end.
    bool loop = false;
    /// 0 (mute) to 1 (full); changes apply while playing.
    float volume = 1.f;
    /// Play each time the source becomes active and enabled.
    bool playOnAwake = false;
};

/// Plays `clip`. It reports playing until the clip's length of (scaled) frame time has passed,
/// or for as long as it loops, whether or not a device makes the sound. Changing `clip` while
/// playing stops it; deactivating or disabling it stops it too.
class AudioSource : public ComponentWith<AudioSourceData> {
public:
    AudioSource() = default;
    ~AudioSource() override;

    void setClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }
    /// Plays `clip` from its start, restarting it if it plays already. Does nothing without a
    /// clip or while the source is not active and enabled.
    void play();
    /// Stops playing; time() goes back to 0.
    void stop();
    /// True while the clip plays (and `clip` is still the clip that was started).
    bool isPlaying() const;
    /// Seconds into the clip (within the current pass when looping); 0 when not playing.
    float time() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;

    // Play state, owned by the AudioSystem while playing.
    AudioSystem* system_ = nullptr;  // set while playing
    std::shared_ptr<AudioClip> playingClip_;
    double time_ = 0.0;
    uint64_t startFrame_ = 0;  // frame of play(): that frame's time does not count
    Voice voice_;
    bool voiceLoops_ = false;
    float voiceVolume_ = 1.f;
};

}  // namespace engine
