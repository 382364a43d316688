#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_length.h"
#include "engine/audio/mixer_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/assets.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Frame times are floats: four frames of 0.1 s must end a 0.4 s clip, whatever the rounding.
// Less than a sample at 44.1 kHz.
constexpr double kEndTolerance = 1e-5;

}  // namespace

AudioSystem::AudioSystem(Engine& engine, bool silent) : engine_(engine) {
    // Room for the sources a game plays at once, so that starting one during play never
    // allocates.
    playing_.reserve(32);
    std::string why = "silent mode";
    if (!silent) backend_ = MixerBackend::open(why);
    if (!backend_) {
        backend_ = std::make_unique<SilentBackend>();
        log("audio: sound is off (" + why + ")");
    }
}

AudioSystem::~AudioSystem() {
    stopAll();
    backend_->stopAll();
    // Samples belong to the device that decoded them; clips kept elsewhere keep their length.
    for (auto& [path, clip] : clips_)
        if (clip) clip->setSamples(nullptr);
    backend_.reset();
}

std::vector<std::string> AudioSystem::missingClips() const {
    std::vector<std::string> out;  // the map keeps them sorted
    for (const auto& [path, clip] : clips_)
        if (!clip) out.push_back(path);
    return out;
}

bool AudioSystem::audible() const {
    return backend_->audible();
}

std::shared_ptr<AudioClip> AudioSystem::loadClip(std::string_view resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (auto file = engine_.assets().find(resourcePath, AssetKind::Audio)) {
        const std::string shown = escapeForLog(file->string());
        const ClipLength length = readClipLength(*file);
        if (length.status == ClipLength::Status::Invalid) {
            log("audio: cannot load " + shown + ": " + length.reason);
        } else {
            clip = std::make_shared<AudioClip>(std::string(resourcePath), *file, length.seconds);
            double decoded = 0.0;
            std::string why;
            const bool hasSamples = backend_->loadSamples(*clip, decoded, why);
            if (backend_->audible() && !hasSamples)
                log("audio: " + shown + " will not sound: " + why);
            if (length.status == ClipLength::Status::Unknown) {
                if (hasSamples)
                    clip->setSeconds(decoded);
                else
                    log("audio: length of " + shown + " unknown (" + length.reason +
                        "); it counts as 0 s");
            }
        }
    }
    clips_.emplace(std::string(resourcePath), clip);
    return clip;
}

void AudioSystem::startSource(AudioSource& source) {
    if (source.system_) {
        backend_->stop(source.voice_);
    } else {
        source.system_ = this;
        playing_.push_back(&source);
    }
    source.playingClip_ = source.clip;
    source.time_ = 0.0;
    source.startFrame_ = engine_.frameCount();
    source.voiceLoops_ = source.loop;
    source.voiceVolume_ = source.volume;
    source.voice_ = backend_->play(*source.clip, source.loop, source.volume);
}

void AudioSystem::stopSource(AudioSource& source) {
    auto it = std::find(playing_.begin(), playing_.end(), &source);
    if (it != playing_.end()) finish(static_cast<size_t>(it - playing_.begin()), true);
}

void AudioSystem::stopAll() {
    while (!playing_.empty()) finish(playing_.size() - 1, true);
}

void AudioSystem::finish(size_t index, bool stopVoice) {
    AudioSource& s = *playing_[index];
    if (stopVoice) backend_->stop(s.voice_);
    s.system_ = nullptr;
    s.playingClip_.reset();
    s.time_ = 0.0;
    s.voice_ = {};
    playing_[index] = playing_.back();
    playing_.pop_back();
}

void AudioSystem::update(float dt) {
    const uint64_t frame = engine_.frameCount();
    for (size_t i = 0; i < playing_.size();) {
        AudioSource& s = *playing_[i];
        if (s.clip != s.playingClip_) {  // a new clip was set: the old one stops
            finish(i, true);
            continue;
        }
        if (s.volume != s.voiceVolume_) {
            s.voiceVolume_ = s.volume;
            backend_->setVolume(s.voice_, s.volume);
        }
        if (s.startFrame_ != frame) s.time_ += dt;
        const double length = s.playingClip_->seconds();
        if (s.time_ + kEndTolerance < length) {
            ++i;
            continue;
        }
        if (!s.loop) {
            // A voice started looping would never end by itself.
            finish(i, s.voiceLoops_);
            continue;
        }
        s.time_ = length > 0.0 ? std::fmod(s.time_, length) : 0.0;
        if (length - s.time_ <= kEndTolerance) s.time_ = 0.0;  // just short of the end: wrapped
        if (!s.voiceLoops_) {  // looping was switched on while it played: the sound starts over
            backend_->stop(s.voice_);
            s.voiceLoops_ = true;
            s.voice_ = backend_->play(*s.playingClip_, true, s.volume);
        }
        ++i;
    }
}

}  // namespace engine
