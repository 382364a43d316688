#pragma once
// A pipe piece that kills: the bird touching it ends the game and restarts the scene.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"

namespace engine {
class AudioSource;
struct Collision2D;
}  // namespace engine

/// Scene data of Bird_PipeUpOrDown: what a copy of it keeps (see engine::Component).
struct Bird_PipeUpOrDownData {
    /// Sound of the impact (scene data); its clip length is the first wait.
    engine::Ref<engine::AudioSource> hitMusic;
    /// Sound of the death (scene data); its clip length is the second wait.
    engine::Ref<engine::AudioSource> dieMusic;
};

/// On each pipe piece (and on the bounds above and below the course), beside a solid collider.
class Bird_PipeUpOrDown : public engine::ComponentWith<Bird_PipeUpOrDownData> {
public:
    Bird_PipeUpOrDown() = default;

    /// "GameEnd" is startable by name.
    static void registerCalls(engine::CallTable& table);

    /// The end of a game: GAMESTATE_END at once, the hit sound, the death sound, then
    /// Pano_GameBase::IsMain false and "Flapwing" loaded again (its next game starts by itself).
    engine::Routine GameEnd();

    /// The Player touching this piece while playing starts GameEnd.
    void onCollisionEnter(engine::Collision2D& collision) override;
};
