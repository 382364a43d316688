#pragma once
// The bird game's manager: starts each game (skin, difficulty, score), keeps the game state and
// turns the first tap into play.

#include <array>
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"
#include "engine/render/sprite.h"
#include "games/flapwing/flapwing_game_state.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
}  // namespace engine
class Bird_ResourcesManager;
class Pano_GameBase;
class Pano_MainBase;

/// Scene data of Bird_GameManager: what a copy of it keeps (see engine::Component).
struct Bird_GameManagerData {
    /// The background segment furthest ahead (scene data; the move triggers update it).
    engine::Ref<engine::Transform> firstBg;
    /// Material shared by the background segments.
    engine::MaterialPtr BackMaterial;
    /// Material of the bird.
    engine::MaterialPtr PlayerMaterial;
    /// Material shared by the pipes.
    engine::MaterialPtr PipeMaterial;
    /// Its sorting order is set to 0 at every start.
    engine::Ref<engine::Canvas> Canvas;
    /// The object tagged "Player" (found on creation).
    engine::Ref<engine::GameObject> Player;
    /// The sprite lists.
    engine::Ref<Bird_ResourcesManager> manager;
    /// The scene's HUD (the score goes to its row 1).
    engine::Ref<Pano_GameBase> GamePanel;
    /// The scene's start panel (StartGame is added to its routines).
    engine::Ref<Pano_MainBase> MainPanel;
};

/// One per "Flapwing" scene; reached by the other bird components as
/// SceneSingleton<Bird_GameManager>::Instance().
class Bird_GameManager
    : public engine::ComponentWith<Bird_GameManagerData, SceneSingleton<Bird_GameManager>> {
public:
    /// Which list entry each skin number takes (entries count from 0).
    struct SkinRow {
        int skin;    ///< SkinList entry for PlayerMaterial
        int bg;      ///< BGList entry for BackMaterial
        int pillar;  ///< PillarList entry for PipeMaterial
    };
    /// The skin table, indexed by StaticDate::SkinFilePath (0 to 4).
    static constexpr std::array<SkinRow, 5> kSkinTable{{
        {4, 1, 1},
        {0, 1, 1},
        {2, 3, 1},
        {1, 0, 0},
        {3, 2, 1},
    }};

    /// Points of this game; write it through Score(value) so that the HUD follows.
    int32_t score = 0;

    Bird_GameManager() = default;

    /// The score.
    int32_t Score() const { return score; }
    /// Stores the score and shows it in the HUD's row 1.
    void Score(int32_t value);
    /// The game state.
    Bird_GameState GameState() const { return gameState_; }
    void GameState(Bird_GameState state) { gameState_ = state; }

    /// The start routine (run by the start panel): draws skin and difficulty, resets the score,
    /// enters GAMESTATE_MENU, dresses the materials and applies the difficulty to every pipe pair.
    void StartGame();

    /// Registers the instance, finds the Player and adds StartGame to the start panel.
    void awake() override;
    /// In GAMESTATE_MENU the first press starts play (the bird runs "getLife").
    void update() override;

private:
    Bird_GameState gameState_ = Bird_GameState::GAMESTATE_None;
};
