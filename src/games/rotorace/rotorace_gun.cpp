/*
 * Fires bullets for the player and the drones, at a rate and with a template chosen from the
 * stored upgrade levels. Once the controller allows fire, update starts a single Shoot routine,
 * which reuses an inactive bullet or has CreateNewBullet add one to bulletList. StockBullets fills
 * that list ahead of time, but only after start, which empties it.
 */
#include "games/rotorace/rotorace_gun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_upgrade_levels.h"

namespace {

// Drone level 10 brings the second drone but no bullet of its own: it fires the level 9 bullet.
constexpr int kTopDroneLevel = 10;
// Zero-based, so entry 8 is level 9.
constexpr int kTopDroneEntry = 8;

}  // namespace

void Helicopter_Gun::registerCalls(engine::CallTable& table) {
    table.routine("Shoot", &Helicopter_Gun::Shoot);
}

// Player level 3 gives entry 2; drone level 10 gives entry 8, and drone level 0 gives -1, which is
// clamped to 0. The two tables are clamped separately, so they may differ in length. Any other tag
// gets the default Choice.
Helicopter_Gun::Choice Helicopter_Gun::choose(std::string_view tag, int playerGunLvl,
                                              int dronesLvl) const {
    Choice choice;
    int entry = 0;
    if (tag == Helicopter_Const::PLAYER_TAG)
        entry = playerGunLvl - 1;
    else if (tag == Helicopter_Const::DRONES_TAG)
        entry = dronesLvl == kTopDroneLevel ? kTopDroneEntry : dronesLvl - 1;
    else
        return choice;
    // A stored level outside the tables (an edited settings file) fires the nearest level's
    // bullet rather than stopping the gun for the rest of the game.
    if (!bulletTypes.empty())
        choice.index = std::clamp(entry, 0, static_cast<int>(bulletTypes.size()) - 1);
    if (!fireRateTypes.empty())
        choice.interval = fireRateTypes[static_cast<size_t>(
            std::clamp(entry, 0, static_cast<int>(fireRateTypes.size()) - 1))];
    return choice;
}

Helicopter_Gun::Choice Helicopter_Gun::chooseNow() const {
    const engine::SettingsStore& settings = engine::Engine::current().settings();
    return choose(gameObject().tag(), Helicopter_UpgradeLevels::Gun(settings),
                  Helicopter_UpgradeLevels::Drones(settings));
}

void Helicopter_Gun::start() {
    bulletList.clear();
    started_ = true;
    // Carries out a request that came before start; stocking earlier would have been undone by the
    // clear above.
    if (stockWanted_) StockBullets();
}

void Helicopter_Gun::update() {
    if (activateGun) return;
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    if (!c || !c->StartFire) return;
    // Set before the routine starts, so one run of the gun has one firing loop.
    activateGun = true;
    startRoutine(Shoot());
}

engine::Routine Helicopter_Gun::Shoot() {
    for (;;) {
        const Helicopter_HGameController* c = Helicopter_HGameController::Current();
        if (!c || c->GameOver) co_return;

        bool fired = false;
        // Counts down without the unsigned index wrapping: an empty list skips the body, and index
        // 0 is still visited. The newest bullets are tried first.
        for (size_t i = bulletList.size(); i-- > 0;) {
            engine::GameObject* bullet = bulletList[i].get();
            if (bullet && !bullet->activeInHierarchy()) {
                bullet->setActive(true);
                fired = true;
                break;
            }
        }
        // Read anew for each shot, so a changed level affects the next new bullet and the next
        // wait.
        const Choice choice = chooseNow();
        if (!fired && choice.index >= 0)
            if (const engine::GameObject* t = bulletTypes[static_cast<size_t>(choice.index)].get())
                CreateNewBullet(*t);
        co_await engine::waitSeconds(choice.interval);
    }
}

// Returns the number of copies made now, which is 0 when the request is put off until start.
int Helicopter_Gun::StockBullets() {
    stockWanted_ = !started_;
    if (stockWanted_) return 0;
    const Choice choice = chooseNow();
    // A zero interval or, below, a zero speed would end up as a divisor.
    if (choice.index < 0 || choice.interval <= 0.f) return 0;
    const engine::GameObject* bulletTemplate = bulletTypes[static_cast<size_t>(choice.index)].get();
    const engine::Transform* point = firePoint.get();
    const engine::Camera* camera = engine::Camera::main();
    if (!bulletTemplate || !point || !camera) return 0;
    const auto* move = bulletTemplate->getComponent<Helicopter_BulletMove>();
    if (!move || move->speed <= 0.f) return 0;
    const float right = camera->screenToWorldPoint({0.f, 0.f, 0.f}).x + camera->viewWidth();
    const float flight = std::max(0.f, right - point->position().x) / move->speed;
    // Enough bullets to cover one flight to the right edge, plus one. A flight of 1.5 s at an
    // interval of 0.4 s gives 3.75, rounded up to 4, so 5 are wanted unless kMaxStock is lower.
    const int want = std::min(kMaxStock, static_cast<int>(std::ceil(flight / choice.interval)) + 1);
    int made = 0;
    while (static_cast<int>(bulletList.size()) < want) {
        engine::GameObject* copy = CreateNewBullet(*bulletTemplate);
        // Without this exit a failed copy would leave the size unchanged and the loop would never
        // end.
        if (!copy) break;
        // Shoot looks for inactive bullets, so stocked ones must wait switched off.
        copy->setActive(false);
        ++made;
    }
    return made;
}

// Returns null, with nothing added to the pool, when the fire point is missing or the copy fails.
engine::GameObject* Helicopter_Gun::CreateNewBullet(const engine::GameObject& bulletTemplate) {
    engine::Transform* point = firePoint.get();
    if (!point) return nullptr;
    engine::Transform* holder = bulletsHolder.get();
    const engine::Vec3 at = point->position();
    engine::GameObject* copy = engine::Engine::current().instantiate(
        bulletTemplate, holder ? &holder->gameObject() : nullptr, at, {});
    if (!copy) return nullptr;
    if (auto* move = copy->getComponent<Helicopter_BulletMove>()) move->SetStartPosition(point);
    copy->transform().setPosition(at);
    bulletList.emplace_back(copy);
    return copy;
}
