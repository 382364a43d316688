/*
 * Plays and stops the game's sounds by member pointer: a caller names a source field, and play or
 * stop applies it to the registered manager, so actors hold no reference to it. Without a manager,
 * or with a source left unset, the call does nothing. The table pairs the same fields with their
 * names for code that walks them.
 */
#include "games/rotorace/rotorace_sound_manager.h"

#include "engine/audio/audio_source.h"

// The rows follow the field order of Helicopter_SoundManagerData. A new source needs its row here
// and a larger size here and in the header; a size raised without a row compiles and leaves a null
// name at the end.
const Helicopter_SoundManager::Entry Helicopter_SoundManager::kSources[22] = {
    {"getCoin", &Helicopter_SoundManager::getCoin},
    {"click", &Helicopter_SoundManager::click},
    {"playerExplode", &Helicopter_SoundManager::playerExplode},
    {"chopGoingLoop", &Helicopter_SoundManager::chopGoingLoop},
    {"enemyShootSinger", &Helicopter_SoundManager::enemyShootSinger},
    {"enemyShootSpread", &Helicopter_SoundManager::enemyShootSpread},
    {"enemyShootRocket", &Helicopter_SoundManager::enemyShootRocket},
    {"rescue", &Helicopter_SoundManager::rescue},
    {"explodeTower", &Helicopter_SoundManager::explodeTower},
    {"enemySmallExplode", &Helicopter_SoundManager::enemySmallExplode},
    {"enemyMediumExplode", &Helicopter_SoundManager::enemyMediumExplode},
    {"shootHitEnemy", &Helicopter_SoundManager::shootHitEnemy},
    {"victory", &Helicopter_SoundManager::victory},
    {"nextStep", &Helicopter_SoundManager::nextStep},
    {"gamesucess", &Helicopter_SoundManager::gamesucess},
    {"playagain", &Helicopter_SoundManager::playagain},
    {"great", &Helicopter_SoundManager::great},
    {"boy", &Helicopter_SoundManager::boy},
    {"readygo", &Helicopter_SoundManager::readygo},
    {"girl", &Helicopter_SoundManager::girl},
    {"welcome", &Helicopter_SoundManager::welcome},
    {"takeDamage", &Helicopter_SoundManager::takeDamage},
};

void Helicopter_SoundManager::play(SourceField source) {
    Helicopter_SoundManager* sounds = Instance().get();
    if (!sounds) return;
    if (engine::AudioSource* s = (sounds->*source).get()) s->play();
}

void Helicopter_SoundManager::stop(SourceField source) {
    Helicopter_SoundManager* sounds = Instance().get();
    if (!sounds) return;
    if (engine::AudioSource* s = (sounds->*source).get()) s->stop();
}
