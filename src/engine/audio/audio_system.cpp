#include "engine/audio/audio_system.h"
namespace engine {
void AudioSystem::update(float) { (void)engine_; (void)silent_; }
}  // namespace engine
