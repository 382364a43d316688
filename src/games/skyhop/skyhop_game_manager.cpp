/*
 * Keeps one game's state: it counts the points and diamonds that arrive as events, shows them in
 * the HUD and derives from the score how long new platforms stand. awake subscribes the handlers
 * and hands Init to the start panel, so play begins only when the panel runs it. Both counters
 * ignore events until Init has set IsGameStarted, and again while the game is over or paused. A
 * score step reaches only platforms placed later, because a platform copies its fall time when it
 * is set up.
 */
#include "games/skyhop/skyhop_game_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/render/sprite_renderer.h"
#include "frame/event_center.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/training_report.h"
#include "games/skyhop/skyhop_manager_vars.h"
#include "games/skyhop/skyhop_sound_manager.h"
#include "resources/resource_manager.h"

namespace {
// Init draws from the first eight skins, whatever the list holds beyond them.
constexpr int kSkinDraw = 8;
}  // namespace

void Skyhop_GameManager::awake() {
    SceneSingleton<Skyhop_GameManager>::awake();
    EventCenter::AddListener(EventDefine::Show_Skyhop_AddScore,
                             CallBack<>(this, &Skyhop_GameManager::AddGameScore));
    EventCenter::AddListener(EventDefine::Show_Skyhop_AddDiamond,
                             CallBack<>(this, &Skyhop_GameManager::AddGameDiamond));
    EventCenter::AddListener(EventDefine::Show_Skyhop_PlayerMove,
                             CallBack<>(this, &Skyhop_GameManager::PlayerMove));
    FallTime = 7.f;
    GameScore = 0;
    GameDiamond = 0;
    if (Pano_MainBase* panel = Main.get()) panel->MyDelegate.add(this, &Skyhop_GameManager::Init);
}

void Skyhop_GameManager::onDestroy() {
    // Each CallBack is built anew, so a removal depends on naming the same object and method as in
    // awake; a handler added there needs its removal here.
    EventCenter::RemoveListener(EventDefine::Show_Skyhop_AddScore,
                                CallBack<>(this, &Skyhop_GameManager::AddGameScore));
    EventCenter::RemoveListener(EventDefine::Show_Skyhop_AddDiamond,
                                CallBack<>(this, &Skyhop_GameManager::AddGameDiamond));
    EventCenter::RemoveListener(EventDefine::Show_Skyhop_PlayerMove,
                                CallBack<>(this, &Skyhop_GameManager::PlayerMove));
}

void Skyhop_GameManager::Init() {
    if (Skyhop_SoundManager* sounds = Skyhop_SoundManager::Instance().get())
        sounds->ButtonClickPlay();
    // Opens counting() and is one of the two flags platforms wait for; the other comes with the
    // first jump.
    IsGameStarted = true;
    TrainingReport::GameStarted();
    if (Pano_GameBase* hud = FGUI.get()) hud->SetValueText(1, "0");

    // The scene promises the player and eight skins; a scene that breaks that only loses the look.
    engine::GameObject* player = engine::Engine::current().findWithTag("Player");
    Skyhop_ManagerVars* vars = Skyhop_ManagerVars::Instance().get();
    auto* renderer = player ? player->getComponent<engine::SpriteRenderer>() : nullptr;
    const auto skin = static_cast<size_t>(engine::random().range(0, kSkinDraw));
    // A shorter list is tolerated: with five skins, a draw of 6 leaves the player's sprite as it
    // was.
    if (renderer && vars && skin < vars->skinBGSpriteList.size())
        renderer->sprite = vars->skinBGSpriteList[skin];
}

void Skyhop_GameManager::PlayerMove() {
    IsPlayMove = true;
}

void Skyhop_GameManager::AddGameScore() {
    if (!counting()) return;
    ++GameScore;
    TrainingReport::GameScore(GameScore);
    if (Pano_GameBase* hud = FGUI.get()) hud->SetValueText(1, std::to_string(GameScore));
    IsScoreLevel(GameScore);
}

// Worked through: 499 gives 6 seconds, 500 matches no branch and leaves 6, 501 gives 5. The 7
// seconds from awake last until the first point.
void Skyhop_GameManager::IsScoreLevel(int score) {
    // The round scores themselves keep the time they had: the step happens one point later.
    if (score < 500)
        FallTime = 6.f;
    else if (score > 500 && score < 1000)
        FallTime = 5.f;
    else if (score > 1000 && score < 2000)
        FallTime = 4.f;
    else if (score > 2000 && score < 3000)
        FallTime = 3.f;
    else if (score > 3000 && score < 4000)
        FallTime = 2.f;
    else if (score > 4000 && score < 5000)
        FallTime = 1.f;
    else if (score > 5000)
        FallTime = 0.5f;
}

void Skyhop_GameManager::AddGameDiamond() {
    if (!counting()) return;
    ++GameDiamond;
    if (Pano_GameBase* hud = FGUI.get()) hud->SetValueText(2, std::to_string(GameDiamond));
}

// No counter is cleared here; the reloaded scene brings a manager that starts afresh.
void Skyhop_GameManager::DealyShowGameOverPanel() {
    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync(kSceneName, false);
}
