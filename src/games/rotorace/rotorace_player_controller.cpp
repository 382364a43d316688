/*
 * Runs the player's helicopter from the set-up of a run to its death. SetUp prepares hit points,
 * drones and bullets; after that the first accepted press starts the level, and update() turns a
 * held pointer into upward speed. Trigger contacts are sorted by tag in onTriggerEnter, where
 * damage goes through takeHit to startDying and on to the Die routine. The game controller holds
 * the shared flags StartFire, GameOver and Win, which decide whether a press or a hit still
 * counts.
 */
#include "games/rotorace/rotorace_player_controller.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "frame/game_end_notice.h"
#include "frame/training_report.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_drones.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/rotorace_upgrade_levels.h"

namespace {

using Sounds = Helicopter_SoundManager;

void reportHP(int32_t hp) {
    if (Helicopter_UIManager* ui = Helicopter_UIManager::Instance().get()) ui->SetPlayerHP(hp);
}

// The three tags that count as something to ram; bullets are left out because they cost hit points
// without counting as a kill.
bool isEnemy(const engine::GameObject& o) {
    return o.compareTag(Helicopter_Const::ENEMY_TAG) ||
           o.compareTag(Helicopter_Const::ENEMY_CAR_TAG) ||
           o.compareTag(Helicopter_Const::BELVEDERE_TAG);
}

}  // namespace

void Helicopter_PlayerController::registerCalls(engine::CallTable& table) {
    Helicopter_Gun::registerCalls(table);
    table.routine("Die", &Helicopter_PlayerController::Die);
}

// The first helicopter registers itself. A later one sets duplicate_ and asks for its own
// destruction; start(), update() and onTriggerEnter() test that flag, so it neither flies nor
// takes hits if they are still called.
void Helicopter_PlayerController::awake() {
    Helicopter_PlayerController* registered = s_instance.get();
    duplicate_ = registered && registered != this;
    if (duplicate_) {
        engine::Engine::current().destroy(gameObject());
        return;
    }
    s_instance = this;
}

void Helicopter_PlayerController::start() {
    if (duplicate_) return;
    Helicopter_Gun::start();
    SetstartPosition();
}

void Helicopter_PlayerController::SetstartPosition() {
    const engine::Camera* camera = engine::Camera::main();
    const float left = camera ? camera->screenToWorldPoint({0.f, 0.f, 0.f}).x : 0.f;
    startPoint = left + extraDistance;
}

// Needs startPoint, so start() must have run before it. With HP at 100 and armour level 2, the run
// begins with 100 + 2 * 100 = 300 hit points. The controller's Reset comes last, when the
// helicopter's own state is ready.
void Helicopter_PlayerController::SetUp() {
    SetUpHelicopter();
    transform().setPosition({startPoint, 0.f, 0.f});
    const engine::SettingsStore& settings = engine::Engine::current().settings();
    // Added to what is there: a second start in the same scene adds the armour once more. The
    // level is read within its table, and the sum is held to what an int holds.
    const int64_t hp = int64_t{HP} + int64_t{kArmorHP} * Helicopter_UpgradeLevels::Armor(settings);
    HP = static_cast<int32_t>(std::min<int64_t>(hp, std::numeric_limits<int32_t>::max()));
    reportHP(HP);
    isTouching = false;
    Dead = false;
    activateGun = false;
    for (size_t i = bulletList.size(); i-- > 0;)
        if (engine::GameObject* bullet = bulletList[i].get())
            engine::Engine::current().destroy(*bullet);
    // Emptied as well, because the entries refer to objects that have just been given up for
    // destruction.
    bulletList.clear();
    if (Helicopter_Drones* d = drones1.get()) d->Reset();
    if (Helicopter_Drones* d = drones2.get()) d->Reset();
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) c->Reset();
}

// Only switches drones on; a level of 0 leaves them as they are. With maxUpgradedDronesLvl 2,
// level 1 activates the first drone and level 2 both; with a maximum of 1, level 1 activates both.
void Helicopter_PlayerController::SetUpHelicopter() {
    const engine::SettingsStore& settings = engine::Engine::current().settings();
    const int32_t drones = Helicopter_UpgradeLevels::Drones(settings);
    if (drones >= 1)
        if (Helicopter_Drones* d = drones1.get()) d->gameObject().setActive(true);
    if (drones == maxUpgradedDronesLvl)
        if (Helicopter_Drones* d = drones2.get()) d->gameObject().setActive(true);
}

void Helicopter_PlayerController::update() {
    if (duplicate_) return;
    Helicopter_Gun::update();
    const engine::Input& input = engine::Engine::current().input();
    // The release is handled before the press, so a release and a new press within one frame leave
    // the pointer held.
    if (input.pointerUp()) isTouching = false;
    if (input.pointerDown()) PointerDown();
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    // The velocity is set anew each frame while the pointer is held, which overrides the fall and
    // gives a steady climb instead of an acceleration. Above kCeilingY it is no longer set, so the
    // body is left to its own motion even if the pointer stays down.
    if (isTouching && c && c->helicopteCanTouch && transform().position().y <= kCeilingY)
        if (engine::Rigidbody2D* body = rigid2D.get()) body->setVelocity({0.f, flyForce});
}

void Helicopter_PlayerController::PointerDown() {
    isTouching = true;
    Helicopter_HGameController* c = Helicopter_HGameController::Current();
    // StartFire works as a latch: once it is set, later presses only mark the pointer as held. A
    // press while helicopteCanTouch is false does not start the level either.
    if (!c || c->StartFire || !c->helicopteCanTouch) return;
    c->StartFire = true;
    c->StartLevel();
    // Lifts the constraints the body had until now, so that it can move and fall from here on.
    if (engine::Rigidbody2D* body = rigid2D.get()) body->setConstraints(engine::Constraints::None);
}

void Helicopter_PlayerController::PointerUp() {
    isTouching = false;
}

void Helicopter_PlayerController::ActiveOrInActiveDrones(bool value) {
    if (Helicopter_Drones* d = drones1.get()) d->gameObject().setActive(value);
    if (Helicopter_Drones* d = drones2.get()) d->gameObject().setActive(value);
}

// Drones that are not active in the hierarchy are skipped and add nothing to the count.
int Helicopter_PlayerController::StockGuns() {
    int made = StockBullets();
    for (const auto* d : {&drones1, &drones2})
        if (Helicopter_Drones* drone = d->get(); drone && drone->gameObject().activeInHierarchy())
            made += drone->StockBullets();
    return made;
}

void Helicopter_PlayerController::onTriggerEnter(engine::Collider2D& other) {
    Helicopter_HGameController* c = Helicopter_HGameController::Current();
    if (duplicate_ || !c) return;
    engine::GameObject& o = other.gameObject();
    // Read up front, so that effects appear where the object was touched.
    const engine::Vec3 at = o.transform().position();

    if (o.compareTag(Helicopter_Const::COIN_TAG)) {
        Sounds::play(&Sounds::click);
        c->CreateEffect(Helicopter_Const::COIN_EFFECT, c->effectCoinTemplate.get(),
                        c->effectCoinHolder.get(), at);
        o.setActive(false);
        c->UpdateCoin();
    } else if (isEnemy(o)) {
        // After game over a rammed enemy stays as it is: no sound, no kill, no bonus and no hit.
        if (c->GameOver) return;
        Sounds::play(o.compareTag(Helicopter_Const::BELVEDERE_TAG) ? &Sounds::explodeTower
                                                                   : &Sounds::enemySmallExplode);
        ++c->KilledEnemy;
        // Enemies, cars and towers carry the soldier logic; anything else so tagged brings none.
        if (const auto* soldier = o.getComponent<Helicopter_EnemySoldier>())
            c->EnemyBonus += soldier->bonus;
        c->CreateEffect(Helicopter_Const::EXPLOSION_EFFECT, c->explosionTemplate.get(),
                        c->explosionHolder.get(), at);
        o.setActive(false);
        takeHit();
    } else if (o.compareTag(Helicopter_Const::ENEMY_BULLET_TAG)) {
        Sounds::play(&Sounds::takeDamage);
        // A bullet that arrives after a win or game over costs nothing, but it is still
        // deactivated below.
        if (!c->Win && !c->GameOver) takeHit();
        o.setActive(false);
    } else if (o.compareTag(Helicopter_Const::PARACHUTIST_TAG)) {
        HP += kRescueHP;
        reportHP(HP);
        Sounds::play(&Sounds::rescue);
        if (engine::GameObject* notice = notifyRescued.get()) notice->setActive(true);
        c->Rescue();
        o.setActive(false);
    }
}

// From 100 hit points the tenth hit reaches 0 and starts dying. Both callers test GameOver first,
// so once Die has set it, further hits no longer get here.
void Helicopter_PlayerController::takeHit() {
    HP -= kHitCost;
    reportHP(HP);
    if (HP <= 0) startDying();
}

void Helicopter_PlayerController::startDying() {
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current())
        c->CreateEffect(Helicopter_Const::EXPLOSION_EFFECT, c->explosionTemplate.get(),
                        c->explosionHolder.get(), transform().position());
    ActiveOrInActiveDrones(false);
    startRoutine(Die());
}

// The result is reported and the notice shown at once; only the UI manager's GameOver waits for
// kDieSeconds. The routine is started on the helicopter, apart from the controller's routines that
// it stops.
engine::Routine Helicopter_PlayerController::Die() {
    Sounds::play(&Sounds::playerExplode);
    Sounds::stop(&Sounds::chopGoingLoop);
    Dead = true;
    TrainingReport::GameEnded(GameOutcome::Died);
    GameEndNotice::Show(false);
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) c->stopAllRoutines();
    if (engine::Rigidbody2D* body = rigid2D.get())
        body->setConstraints(engine::Constraints::FreezePosition);
    // Ends hits on the helicopter, and also the boss's ShootRocket loop at its next pass.
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) c->GameOver = true;
    co_await engine::waitSeconds(kDieSeconds);
    // Looked up after the wait, because the UI manager may have gone in the meantime.
    if (Helicopter_UIManager* ui = Helicopter_UIManager::Instance().get()) ui->GameOver();
}
