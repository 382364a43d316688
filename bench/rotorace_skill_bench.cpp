// RotorAce as players of three skills play it (the bots' player model: child, adult, expert):
// games won per level over 20 seeds, with the upgrades a new player starts with and with the
// top ones; and what a training from a fresh settings file has banked and bought after 5, 15 and
// 30 minutes. Headless at 60 fps, rendering off. Prints markdown tables (the README's); figures,
// no goals.
//
//   rotorace_skill_bench                 both tables
//   rotorace_skill_bench games [skill] [start|top] [seeds]
//   rotorace_skill_bench training [skill]

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "frame/bot/bot_skill.h"
#include "frame/static_date.h"
#include "games/rotorace/bot/rotorace_bot.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_enemy.h"
#include "games/rotorace/rotorace_game.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "host/bot_registry.h"
#include "host/game_catalog.h"
#include "host/module.h"
#include "support/rotorace_bench.h"
#include "support/training_run.h"

namespace {

using bench::kStep;

struct Upgrades {
    const char* name;
    int armor, gun, drones;
};
// A new player's: armour and gun at their first level, the first drone (free at the first
// start). The top: every upgrade as high as the hangar takes it.
constexpr Upgrades kStarting{"starting", 1, 1, 1};
constexpr Upgrades kTop{"top", 5, 5, 10};

Helicopter_HGameController* controller() {
    return Helicopter_HGameController::Instance().get();
}

struct Game {
    bool won = false;
    bool over = false;
    double seconds = 0;
};

// One game of `level`: the scene comes up, the bot presses start, the drawn level is replaced by
// `level` before the bot's first touch, and the game is played to its end (or for 600 s).
Game playLevel(const peepster::BotSkill& skill, const Upgrades& u, int level, uint64_t seed) {
    bench::resetRotorAceState();
    engine::EngineConfig config;
    auto e = bench::makeBenchEngine(config);
    engine::random().seed(seed);
    StaticDate::time = 100000;
    engine::SettingsStore& s = e->settings();
    s.setInt(Helicopter_Const::ARMOR_LEVEL, u.armor);
    s.setInt(Helicopter_Const::PLAYER_GUN_LEVEL, u.gun);
    s.setInt(Helicopter_Const::DRONES_LEVEL, u.drones);
    peepster::RotorAceBot bot(skill);
    e->input().setSource(&bot);
    e->loadSceneAsync("RotorAce", false);
    Game g;
    int frame = 0;
    for (; frame < 60 * 10 && !(controller() && controller()->mapLevel != 0); ++frame)
        e->step(kStep);
    if (!controller()) return g;
    controller()->mapLevel = level;
    const double t0 = e->time();
    const bool trace = std::getenv("ROTORACE_SKILL_TRACE") != nullptr;
    engine::GameObject* hp = e->findByName("Text_Score");
    for (frame = 0; frame < 60 * 600 && !controller()->GameOver; ++frame) {
        e->step(kStep);
        if (std::getenv("ROTORACE_SKILL_BOSS") && frame % 60 == 0 &&
            controller()->normalBoss->activeSelf()) {
            engine::GameObject* boss = controller()->normalBoss->findChild("Boss");
            auto* logic = boss ? boss->getComponent<Helicopter_Enemy>() : nullptr;
            engine::GameObject* heli = e->findWithTag("Player");
            std::fprintf(stderr, "    boss hp %d at %.1f,%.1f heli %.1f,%.1f hp %s\n",
                         logic ? logic->HP : -1, boss->transform().position().x,
                         boss->transform().position().y, heli->transform().position().x,
                         heli->transform().position().y,
                         hp->getComponent<engine::Text>()->text().c_str());
        }
        if (trace && frame % 300 == 0 && hp)
            std::fprintf(stderr, "  %3.0f s hp %s count %d kills %d bosses %d%d%d\n",
                         e->time() - t0, hp->getComponent<engine::Text>()->text().c_str(),
                         controller()->enemyAmount, controller()->KilledEnemy,
                         controller()->normalBoss->activeSelf(),
                         controller()->normalBoss2->activeSelf(),
                         controller()->bigBoss->activeSelf());
    }
    g.over = controller()->GameOver;
    g.won = controller()->Win;
    g.seconds = e->time() - t0;
    if (std::getenv("ROTORACE_SKILL_GAMES"))
        std::fprintf(stderr,
                     "level %d seed %llu: %s after %.0f s, kills %d of %d, coins %d, bosses "
                     "dead %d%d, up %d%d%d, hp %s\n",
                     level, static_cast<unsigned long long>(seed),
                     g.won ? "won" : (g.over ? "lost" : "playing"), g.seconds,
                     controller()->KilledEnemy, controller()->enemyAmount, controller()->Coin,
                     controller()->BossDead_1, controller()->BossDead_2,
                     controller()->normalBoss->activeSelf(), controller()->normalBoss2->activeSelf(),
                     controller()->bigBoss->activeSelf(),
                     hp ? hp->getComponent<engine::Text>()->text().c_str() : "?");
    e->input().setSource(nullptr);
    e.reset();
    bench::resetRotorAceState();
    return g;
}

peepster::BotSkill skillNamed(std::string_view name, uint64_t seed) {
    return peepster::BotSkill::byName(name, seed).value_or(peepster::BotSkill{});
}

void gamesRow(std::string_view skillName, const Upgrades& u, int seeds) {
    std::printf("| %s | %s |", std::string(skillName).c_str(), u.name);
    double seconds = 0;
    int games = 0;
    for (int level = 1; level <= 6; ++level) {
        int won = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const Game g = playLevel(skillNamed(skillName, static_cast<uint64_t>(seed)), u, level,
                                     static_cast<uint64_t>(seed));
            won += g.won ? 1 : 0;
            seconds += g.seconds;
            ++games;
        }
        std::printf(" %d/%d |", won, seeds);
        std::fflush(stdout);
    }
    std::printf(" %.0f s |\n", seconds / games);
}

void gamesTable(const std::vector<std::string_view>& skills, const std::vector<Upgrades>& ups,
                int seeds) {
    std::printf("| skill | upgrades | level 1 | level 2 | level 3 | level 4 | level 5 | level 6 "
                "| mean game |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Upgrades& u : ups)
        for (std::string_view s : skills) gamesRow(s, u, seeds);
}

// A training of 30 minutes from a fresh settings file, played by the bot of `skill`; the banked
// coins and the upgrades read at 5, 15 and 30 minutes.
void trainingRow(std::string_view skillName) {
    bench::resetRotorAceState();
    auto e = bench::makeBenchEngine();
    peepster::registerBotOf(peepster::kRotorAceGame, skillNamed(skillName, 1));
    peepster::BotSwitch bots;
    e->input().setSource(&bots);
    e->loadSceneAsync("Main", false);
    e->step(kStep);
    e->host().post({std::string(peepster::kHostObject), std::string(peepster::kConfigMethod),
                    R"({"SceneTime":1800,"SceneName":"RotorAce","RasterTypeID":2,)"
                    R"("RasterName":"thebigsquare_blackandred","RasterSpeed":180})"});
    std::printf("| %s |", std::string(skillName).c_str());
    const engine::SettingsStore& s = e->settings();
    for (int i = 0; i < 600 && e->activeSceneName() != "RotorAce"; ++i) e->step(kStep);
    const double t0 = e->time();
    for (const double minutes : {5.0, 15.0, 30.0}) {
        while (e->time() - t0 < minutes * 60.0 && e->activeSceneName() != "Main") e->step(kStep);
        if (e->time() - t0 < minutes * 60.0 - 1.0) break;
        std::printf(" %.0f coins, armour %d, gun %d, drones %d |",
                    static_cast<double>(s.getFloat(Helicopter_Const::COIN, 0.f)),
                    s.getInt(Helicopter_Const::ARMOR_LEVEL, 1),
                    s.getInt(Helicopter_Const::PLAYER_GUN_LEVEL, 1),
                    s.getInt(Helicopter_Const::DRONES_LEVEL, 0));
        std::fflush(stdout);
    }
    const auto* bot = dynamic_cast<peepster::RotorAceBot*>(peepster::botForScene("RotorAce"));
    if (bot) std::printf(" %d won, %d lost |", bot->gamesWon(), bot->gamesLost());
    std::printf("\n");
    e->input().setSource(nullptr);
    e.reset();
    peepster::resetBots();
    bench::resetRotorAceState();
}

void trainingTable(const std::vector<std::string_view>& skills) {
    std::printf("| skill | after 5 min | after 15 min | after 30 min | games in 30 min |\n"
                "|---|---|---|---|---|\n");
    for (std::string_view s : skills) trainingRow(s);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setStderr(false);
    const std::string_view part = argc > 1 ? argv[1] : "";
    // "own": the bot's own play, for comparison.
    std::vector<std::string_view> skills{"child", "adult", "expert", "own"};
    if (argc > 2 && std::string_view(argv[2]) != "all") skills = {argv[2]};
    if (part.empty() || part == "games") {
        std::vector<Upgrades> ups{kStarting, kTop};
        if (argc > 3 && std::string_view(argv[3]) != "all")
            ups = {std::string_view(argv[3]) == "top" ? kTop : kStarting};
        const int seeds = argc > 4 ? std::atoi(argv[4]) : 20;
        gamesTable(skills, ups, seeds > 0 ? seeds : 20);
    }
    if (part.empty() || part == "training") trainingTable(skills);
    return 0;
}
