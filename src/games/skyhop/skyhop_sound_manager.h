#pragma once
// The four sound effects of the platform game, each on its own source so that they can overlap.

#include <memory>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// Scene data of Skyhop_SoundManager: what a copy of it keeps (see engine::Component).
struct Skyhop_SoundManagerData {
    /// Clips (scene data).
    std::shared_ptr<engine::AudioClip> JumpClip;
    std::shared_ptr<engine::AudioClip> DealClip;
    std::shared_ptr<engine::AudioClip> DiamondClip;
    std::shared_ptr<engine::AudioClip> ButtonClickClip;
};

/// Sound effects. Expects the direct children "Jump", "Deal", "Diamond" and "ButtonClick", each
/// with an AudioSource.
class Skyhop_SoundManager
    : public engine::ComponentWith<Skyhop_SoundManagerData, SceneSingleton<Skyhop_SoundManager>> {
public:
    Skyhop_SoundManager() = default;

    /// Each plays its clip from the start on its own source.
    void JumpPlay();
    void DealPlay();
    void DiamondPlay();
    void ButtonClickPlay();

    /// Registers and takes the four children's sources.
    void awake() override;

private:
    engine::Ref<engine::AudioSource> Jump;
    engine::Ref<engine::AudioSource> Deal;
    engine::Ref<engine::AudioSource> Diamond;
    engine::Ref<engine::AudioSource> ButtonClick;
};
