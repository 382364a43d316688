/*
 * Hands play and stop requests to the AudioSystem, which keeps the play state that isPlaying() and
 * time() read.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

AudioSource::~AudioSource() {
    // The system lists playing sources by raw pointer, so a dying one must leave that list.
    if (system_) system_->stopSource(*this);
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    gameObject().scene()->engine().audio().startSource(*this);
}

void AudioSource::stop() {
    if (system_) system_->stopSource(*this);
}

bool AudioSource::isPlaying() const {
    // Swapping `clip` makes this false at once, before the system's next update() stops the old
    // sound.
    return system_ && clip == playingClip_;
}

float AudioSource::time() const {
    return isPlaying() ? static_cast<float>(time_) : 0.f;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace engine
