#pragma once
// The engine's audio service: loads clips (cached per resource path) and keeps the play state and
// timing of every playing source, advanced by the scaled frame time. Sound comes out through
// SDL_mixer when a device opens, and nowhere otherwise; play state and timing are the same.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class AudioBackend;
class AudioClip;
class AudioSource;

class AudioSystem {
public:
    /// Opens the audio device unless `silent`; without one (asked for, or none opens) the system
    /// runs silent and logs one line saying so.
    AudioSystem(Engine& engine, bool silent);
    /// Stops every source and closes the device if this system opened it.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Advances every playing source by `dt` seconds (once per frame, after tweens); a source
    /// started during this frame begins counting with the next one.
    void update(float dt);

    /// The clip behind `resourcePath` (.wav, else .ogg under the asset root), loaded once and
    /// shared. Null if there is no such file or it is no sound we can play (that is logged);
    /// the answer is cached either way.
    std::shared_ptr<AudioClip> loadClip(std::string_view resourcePath);

    /// Resource paths asked for by loadClip that gave no clip (missing or unplayable), sorted.
    std::vector<std::string> missingClips() const;

    /// True when sound reaches a device; false for the silent backend.
    bool audible() const;
    /// Sources playing now.
    size_t playingCount() const { return playing_.size(); }
    /// Stops every playing source.
    void stopAll();

    // Used by AudioSource.
    void startSource(AudioSource& source);
    void stopSource(AudioSource& source);

private:
    void finish(size_t index, bool stopVoice);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::vector<AudioSource*> playing_;
};

}  // namespace engine
