/*
 * Finds the audio sources once in awake and gives each its clip at the moment of playing; a
 * missing child or source silences only its own effect.
 */
#include "games/skyhop/skyhop_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace {

engine::AudioSource* sourceOf(engine::GameObject& owner, const char* child) {
    engine::GameObject* o = owner.findChild(child);
    return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

void playOn(const engine::Ref<engine::AudioSource>& source,
            const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* s = source.get();
    if (!s) return;
    // The clip has to be in place before play(), which starts whatever the source holds.
    s->clip = clip;
    s->play();
}

}  // namespace

void Skyhop_SoundManager::awake() {
    // The base class registers the instance that Instance() hands out, so this override must call
    // it.
    SceneSingleton<Skyhop_SoundManager>::awake();
    Jump = sourceOf(gameObject(), "Jump");
    Deal = sourceOf(gameObject(), "Deal");
    Diamond = sourceOf(gameObject(), "Diamond");
    ButtonClick = sourceOf(gameObject(), "ButtonClick");
}

void Skyhop_SoundManager::JumpPlay() {
    playOn(Jump, JumpClip);
}
void Skyhop_SoundManager::DealPlay() {
    playOn(Deal, DealClip);
}
void Skyhop_SoundManager::DiamondPlay() {
    playOn(Diamond, DiamondClip);
}
void Skyhop_SoundManager::ButtonClickPlay() {
    playOn(ButtonClick, ButtonClickClip);
}
