#include "games/rotorace/rotorace_h_game_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_burst.h"
#include "frame/game_end_notice.h"
#include "frame/training_report.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_player_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"

namespace {

constexpr float kEndLevelDelay = 2.f;

bool isFree(const engine::Ref<engine::GameObject>& entry) {
    const engine::GameObject* o = entry.get();
    return o && !o->activeInHierarchy();
}

void placeAndShow(engine::GameObject& o, engine::Vec3 position) {
    o.transform().setPosition(position);
    o.setActive(true);
}

engine::GameObject* holderObject(engine::Transform* holder) {
    return holder ? &holder->gameObject() : nullptr;
}

}  // namespace

void Helicopter_HGameController::registerCalls(engine::CallTable& table) {
    table.routine("SetUpLevel_1", &Helicopter_HGameController::SetUpLevel_1);
    table.routine("SetUpLevel_2", &Helicopter_HGameController::SetUpLevel_2);
    table.routine("SetUpLevel_3", &Helicopter_HGameController::SetUpLevel_3);
    table.routine("SetUpLevel_4", &Helicopter_HGameController::SetUpLevel_4);
    table.routine("SetUpLevel_5", &Helicopter_HGameController::SetUpLevel_5);
    table.routine("SetUpLevel_6", &Helicopter_HGameController::SetUpLevel_6);
    table.routine("EndLevel", &Helicopter_HGameController::EndLevel);
}

void Helicopter_HGameController::awake() {
    SceneSingleton<Helicopter_HGameController>::awake();
}

void Helicopter_HGameController::start() {
    SetUp();
}

void Helicopter_HGameController::SetUp() {
    enemyListT1.clear();
    CreateNewEnemy(enemyTemplateT1.get(), enemyHolderT1.get(), enemyListT1);
    enemyListT2.clear();
    CreateNewEnemy(enemyTemplateT2.get(), enemyHolderT2.get(), enemyListT2);
    enemyListT3.clear();
    CreateNewEnemy(enemyTemplateT3.get(), enemyHolderT3.get(), enemyListT3);

    coinList.clear();
    CreateNewStuff(coinTemplate.get(), coinList, coinHolder.get());
    if (!coinList.empty())
        if (engine::GameObject* first = coinList.front().get()) first->setActive(false);

    explosionList.clear();
    effectCoinList.clear();
}

void Helicopter_HGameController::CreateNewEnemy(engine::GameObject* enemyTemplate,
                                                engine::Transform* enemyHolder,
                                                ObjectList& enemyList) {
    if (engine::GameObject* copy = copyEnemy(enemyTemplate, enemyHolder)) {
        copy->setActive(false);
        enemyList.emplace_back(copy);
    }
}

engine::GameObject* Helicopter_HGameController::copyEnemy(engine::GameObject* enemyTemplate,
                                                          engine::Transform* enemyHolder) {
    // A scene without this kind of enemy simply has none to release.
    if (!enemyTemplate) return nullptr;
    engine::Engine& engine = engine::Engine::current();
    engine::GameObject* copy =
        engine.instantiate(*enemyTemplate, nullptr, enemyTemplate->transform().position(), {});
    if (!copy) return nullptr;
    if (auto* soldier = copy->getComponent<Helicopter_EnemySoldier>())
        soldier->SetStartPosAndEndPos();
    const engine::Vec3 at = copy->transform().position();
    copy->setParent(holderObject(enemyHolder));
    copy->transform().setPosition(at);
    return copy;
}

void Helicopter_HGameController::CreateNewStuff(engine::GameObject* stuffTemplate, ObjectList& list,
                                                engine::Transform* holder) {
    if (!stuffTemplate) return;
    engine::GameObject* copy = engine::Engine::current().instantiate(
        *stuffTemplate, holderObject(holder), {0.f, 0.f, 0.f}, {});
    if (copy) list.emplace_back(copy);
}

void Helicopter_HGameController::CreateEffect(std::string_view typeEffect,
                                              engine::GameObject* effectTemplate,
                                              engine::Transform* holder, engine::Vec3 position) {
    ObjectList* list = nullptr;
    if (typeEffect == Helicopter_Const::EXPLOSION_EFFECT)
        list = &explosionList;
    else if (typeEffect == Helicopter_Const::COIN_EFFECT)
        list = &effectCoinList;
    if (!list) return;
    for (size_t i = list->size(); i-- > 0;) {
        if (isFree((*list)[i])) {
            placeAndShow(*(*list)[i].get(), position);
            return;
        }
    }
    const size_t before = list->size();
    CreateNewStuff(effectTemplate, *list, holder);
    // The new copy keeps its template's active flag: it is placed, not activated.
    if (list->size() > before)
        if (engine::GameObject* made = list->back().get()) made->transform().setPosition(position);
}

void Helicopter_HGameController::SpawnBounty(int32_t amount, engine::Vec3 position) {
    int32_t placed = 0;
    // The count is compared only after an entry has been looked at, so an amount of 0 or less
    // still examines the last entry. Without a coin template a full pool cannot grow: give up
    // rather than scan forever.
    for (;;) {
        const size_t before = coinList.size();
        for (size_t i = coinList.size(); i-- > 0;) {
            engine::GameObject* coin = coinList[i].get();
            if (coin && !coin->activeInHierarchy()) {
                placeAndShow(*coin, position);
                ++placed;
            } else if (i == 0) {
                CreateNewStuff(coinTemplate.get(), coinList, coinHolder.get());
                if (coinList.size() == before) return;
                if (engine::GameObject* made = coinList.back().get())
                    made->transform().setPosition(position);
                ++placed;
            }
            if (placed >= amount) return;
        }
        if (coinList.empty()) {
            CreateNewStuff(coinTemplate.get(), coinList, coinHolder.get());
            if (coinList.empty()) return;
            if (engine::GameObject* made = coinList.back().get())
                made->transform().setPosition(position);
            if (++placed >= amount) return;
        }
    }
}

// A reasoned departure from the pools' rule, which makes a copy only when every copy of a kind
// is in use: at the start of a game (and again at the first touch, should the level have
// changed) every pool is stocked up front with the most copies its level needs at its peak
// (setPoolStock, the level data), and the guns with their bullets (StockGuns). What it changes
// for the player is the wave's timetable: under the rule a release step that finds every enemy
// of its kind in use only adds a copy and releases nothing, so each growth of a pool stalls the
// wave by one interval (and performs that count's event a second time); with the stock in place
// no step is lost while the stock lasts, and enemies come at the script's intervals exactly, a
// burst of n in n steps. Past the stock the rule holds as written. The reason: a pool's growth
// in the middle of play makes the copy, its body, colliders and pictures there and then (the
// allocations and the hitch of a frame), and the stall made the wave's pace hang on how quickly
// the player cleared it, a pace nobody chose. The intervals of the levels were measured with
// the stock in place.
int Helicopter_HGameController::StockPools() {
    if (mapLevel < 1 || mapLevel > 6) return 0;
    const PoolStock& stock = poolStock[static_cast<size_t>(mapLevel - 1)];
    // Every copy stays out until the whole stock is made and then waits inactive: so the engine,
    // too, has once held them all at the same time (its lists of bodies, colliders and pictures
    // have their room before play).
    std::vector<engine::GameObject*> made;
    auto enemies = [&](engine::GameObject* enemyTemplate, engine::Transform* holder,
                       ObjectList& list, int32_t want) {
        while (static_cast<int32_t>(list.size()) < want) {
            engine::GameObject* copy = copyEnemy(enemyTemplate, holder);
            if (!copy) return;
            list.emplace_back(copy);
            made.push_back(copy);
        }
    };
    enemies(enemyTemplateT1.get(), enemyHolderT1.get(), enemyListT1, stock.enemiesT1);
    enemies(enemyTemplateT2.get(), enemyHolderT2.get(), enemyListT2, stock.enemiesT2);
    enemies(enemyTemplateT3.get(), enemyHolderT3.get(), enemyListT3, stock.enemiesT3);

    // Coins and effects come out of active templates. An effect plays once on the spot (unseen:
    // it is switched off before anything is drawn), so that its particles have their room before
    // its first real showing.
    auto stuff = [&](engine::GameObject* stuffTemplate, engine::Transform* holder, ObjectList& list,
                     int32_t want) {
        while (static_cast<int32_t>(list.size()) < want) {
            const size_t before = list.size();
            CreateNewStuff(stuffTemplate, list, holder);
            engine::GameObject* copy = list.size() > before ? list.back().get() : nullptr;
            if (!copy) return;
            if (auto* burst = copy->getComponent<engine::ParticleBurst>()) {
                burst->play();
                burst->stop();
            }
            made.push_back(copy);
        }
    };
    stuff(explosionTemplate.get(), explosionHolder.get(), explosionList, stock.explosions);
    stuff(coinTemplate.get(), coinHolder.get(), coinList, stock.coins);
    stuff(effectCoinTemplate.get(), effectCoinHolder.get(), effectCoinList, stock.coinEffects);

    // The enemies' bullets and the bosses' rockets are pooled by their holders: every enemy
    // fires from all that its holder holds.
    auto projectiles = [&](const engine::GameObject* projectileTemplate, engine::Transform* holder,
                           int32_t want) {
        if (!projectileTemplate || !holder) return;
        engine::Engine& engine = engine::Engine::current();
        engine::GameObject& root = holder->gameObject();
        while (static_cast<int32_t>(root.childCount()) < want) {
            const size_t before = root.childCount();
            engine::GameObject* copy =
                engine.instantiate(*projectileTemplate, &root, {0.f, 0.f, 0.f}, {});
            if (!copy || root.childCount() == before) return;
            made.push_back(copy);
        }
    };
    projectiles(enemyBulletTemplate.get(), bulletsHolder.get(), stock.enemyBullets);
    projectiles(rocketTemplate.get(), rocketsHolder.get(), stock.rockets);

    for (engine::GameObject* copy : made) copy->setActive(false);
    return static_cast<int>(made.size());
}

void Helicopter_HGameController::StartLevel() {
    if (mapLevel < 1 || mapLevel > 6) return;
    StockPools();
    startRoutine("SetUpLevel_" + std::to_string(mapLevel));
}

void Helicopter_HGameController::Victory() {
    Helicopter_SoundManager::stop(&Helicopter_SoundManager::chopGoingLoop);
    Helicopter_SoundManager::play(&Helicopter_SoundManager::victory);
    Win = true;
    TrainingReport::GameEnded(GameOutcome::Won);
    GameEndNotice::Show(true);
    stopAllRoutines();
    engine::SettingsStore& settings = engine::Engine::current().settings();
    if (parachutistAmount == 5) settings.setInt(RescueMedalKey(mapLevel), 1);
    if (KilledEnemy == enemyAmount) settings.setInt(KillAllMedalKey(mapLevel), 1);
    startRoutine(EndLevel());
}

engine::Routine Helicopter_HGameController::EndLevel() {
    co_await engine::waitSeconds(kEndLevelDelay);
    if (Helicopter_PlayerController* player = Helicopter_PlayerController::Instance())
        if (engine::Rigidbody2D* body = player->rigid2D.get())
            body->setConstraints(engine::Constraints::FreezePosition);
    GameOver = true;
    if (Helicopter_UIManager* ui = Helicopter_UIManager::Instance().get()) ui->GameOver();
}

void Helicopter_HGameController::Rescue() {
    ++parachutistAmount;
    RescueBonus += 10;
    UpdateScore();
}

void Helicopter_HGameController::UpdateScore() {
    if (mapLevel != 0) GetDataScore = EnemyBonus + BossBonus + RescueBonus;
    TrainingReport::GameScore(GetDataScore);
}

void Helicopter_HGameController::UpdateCoin() {
    Coin += 5;
}

void Helicopter_HGameController::Reset() {
    GameOver = false;
    Win = false;
    StartFire = false;
    for (const auto* boss : {&bigBoss, &normalBoss, &normalBoss2})
        if (engine::GameObject* o = boss->get()) o->setActive(false);
    enemyAmount = 0;
    parachutistAmount = 0;
    Coin = 0;
    KilledEnemy = 0;
    EnemyBonus = 0;
    BossBonus = 0;
    RescueBonus = 0;
    ResetMap();
}

void Helicopter_HGameController::ResetMap() {
    switch (mapLevel) {
        case 1:
            Inactive(bonusCoin_level1);
            Inactive(obstacles_level1);
            break;
        case 2:
            Inactive(bonusCoin_level2);
            Inactive(obstacles_level2);
            break;
        case 3:
            Inactive(bonusCoin_level3);
            Inactive(obstacles_level3);
            Inactive(belvedere_level3);
            break;
        case 4:
            Inactive(bonusCoin_level4);
            Inactive(obstacles_level4);
            Inactive(belvedere_level4);
            break;
        case 5:
            Inactive(bonusCoin_level5);
            Inactive(obstacles_level5);
            Inactive(belvedere_level5);
            break;
        case 6:
            Inactive(bonusCoin_level6);
            Inactive(obstacles_level6);
            Inactive(belvedere_level6);
            break;
        default:
            break;
    }
}

void Helicopter_HGameController::Inactive(const ObjectList& list) {
    for (size_t i = list.size(); i-- > 0;)
        if (engine::GameObject* o = list[i].get()) o->setActive(false);
}

std::string Helicopter_HGameController::RescueMedalKey(int32_t level) {
    return std::string(Helicopter_Const::RESCUE_MEDAL) + std::to_string(level);
}

std::string Helicopter_HGameController::KillAllMedalKey(int32_t level) {
    return std::string(Helicopter_Const::KILL_ALL_ENEMY_MEDAL) + std::to_string(level);
}
