#pragma once
// The helicopter game's sound sources, one per effect so that they can overlap. The scene sets
// each source's clip; the actors play and stop them through the registered instance.

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

namespace engine {
class AudioSource;
}  // namespace engine

/// Scene data of Helicopter_SoundManager: what a copy of it keeps (see engine::Component).
struct Helicopter_SoundManagerData {
    using Source = engine::Ref<engine::AudioSource>;
    Source getCoin;
    Source click;
    Source playerExplode;
    Source chopGoingLoop;
    Source enemyShootSinger;
    Source enemyShootSpread;
    Source enemyShootRocket;
    Source rescue;
    Source explodeTower;
    Source enemySmallExplode;
    Source enemyMediumExplode;
    Source shootHitEnemy;
    Source victory;
    Source nextStep;
    Source gamesucess;
    Source playagain;
    Source great;
    Source boy;
    Source readygo;
    /// Two voices nothing plays.
    Source girl;
    Source welcome;
    Source takeDamage;
};

/// Sound sources of the scene "RotorAce" (scene data, in this order). None is made to loop by
/// code; chopGoingLoop loops by its own setting.
class Helicopter_SoundManager
    : public engine::ComponentWith<Helicopter_SoundManagerData,
                                   SceneSingleton<Helicopter_SoundManager>> {
public:
    /// A source of this class, for play() and stop().
    using SourceField = Source Helicopter_SoundManager::*;

    /// Every source field in declaration order, with its name (the scene and the tests walk it).
    struct Entry {
        const char* name;
        SourceField field;
    };
    static const Entry kSources[22];

    Helicopter_SoundManager() = default;

    /// Plays `source` of the registered sound manager from its start (nothing without one).
    static void play(SourceField source);
    /// Stops `source` of the registered sound manager.
    static void stop(SourceField source);
};
