/*
 * Runs a bird game from the start panel to the first tap. The panel calls StartGame, which draws
 * skin and difficulty into StaticDate, resets the score, enters GAMESTATE_MENU and then dresses
 * the materials and pipes. The next press seen by update switches to GAMESTATE_PLAYING and wakes
 * the bird.
 */
#include "games/flapwing/flapwing_game_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "engine/ui/canvas.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/static_date.h"
#include "frame/training_report.h"
#include "games/flapwing/flapwing_pipe.h"
#include "games/flapwing/flapwing_resources_manager.h"

namespace {

// A list that is too short leaves the material as it was: missing scene data yields nothing.
void dress(const engine::MaterialPtr& material, const std::vector<engine::SpritePtr>& list,
           int entry) {
    if (!material || entry < 0 || static_cast<size_t>(entry) >= list.size() ||
        !list[static_cast<size_t>(entry)])
        return;
    material->mainTexture = list[static_cast<size_t>(entry)]->texture;
}

}  // namespace

// Single path for score changes: the field, the training report and, if present, the HUD stay in
// step.
void Bird_GameManager::Score(int32_t value) {
    score = value;
    TrainingReport::GameScore(value);
    if (Pano_GameBase* hud = GamePanel.get()) hud->SetValueText(1, std::to_string(value));
}

void Bird_GameManager::awake() {
    // The base awake is called explicitly because this override hides it.
    SceneSingleton<Bird_GameManager>::awake();
    gameState_ = Bird_GameState::GAMESTATE_None;
    Player = engine::Engine::current().findWithTag("Player");
    if (Pano_MainBase* panel = MainPanel.get())
        panel->MyDelegate.add(this, &Bird_GameManager::StartGame);
}

void Bird_GameManager::update() {
    // Leaving the menu state on the first press means getLife is sent once per start.
    if (gameState_ != Bird_GameState::GAMESTATE_MENU) return;
    engine::Engine& engine = engine::Engine::current();
    if (!engine.input().pointerDown()) return;
    gameState_ = Bird_GameState::GAMESTATE_PLAYING;
    if (engine::GameObject* player = Player.get()) engine.sendMessage(*player, "getLife");
}

void Bird_GameManager::StartGame() {
    TrainingReport::GameStarted();
    StaticDate::SkinFilePath = engine::random().range(0, 5);
    StaticDate::DifficultyID = engine::random().range(0, 4);
    Score(0);
    if (engine::Canvas* canvas = Canvas.get()) canvas->sortingOrder = 0;
    gameState_ = Bird_GameState::GAMESTATE_MENU;

    // The index is unchecked, so the draw above must stay within the table's five rows. Skin 3,
    // for example, takes SkinList[1], BGList[0] and PillarList[0].
    const SkinRow& row = kSkinTable[static_cast<size_t>(StaticDate::SkinFilePath)];
    if (Bird_ResourcesManager* lists = manager.get()) {
        dress(PipeMaterial, lists->PillarList, row.pillar);
        dress(PlayerMaterial, lists->SkinList, row.skin);
        dress(BackMaterial, lists->BGList, row.bg);
    }

    // Comes after the difficulty draw, since every pair is set from the new DifficultyID.
    for (Bird_Pipe* pipe : engine::Engine::current().findObjectsOfType<Bird_Pipe>())
        pipe->SetUpOrDown(StaticDate::DifficultyID);
}
