#pragma once
// The platform game's state: flags, score, diamonds and the fall time of new platforms. Points
// and diamonds arrive over the event bus from the player; a death reloads the scene.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

class Pano_GameBase;
class Pano_MainBase;

/// Scene data of Skyhop_GameManager: what a copy of it keeps (see engine::Component).
struct Skyhop_GameManagerData {
    /// The scene's HUD and start panel (scene data).
    engine::Ref<Pano_GameBase> FGUI;
    engine::Ref<Pano_MainBase> Main;
};

/// Game manager of the scene "Skyhop"; one per scene.
class Skyhop_GameManager
    : public engine::ComponentWith<Skyhop_GameManagerData, SceneSingleton<Skyhop_GameManager>> {
public:
    /// The scene this manager reloads after a death.
    static constexpr const char* kSceneName = "Skyhop";

    /// Init has run (the start panel started the game).
    bool IsGameStarted = false;
    /// The player has died (set by the player controller).
    bool IsGameOver = false;
    /// Pause flag; nothing in the game sets it.
    bool IsPause = false;
    /// The player has made the first jump.
    bool IsPlayMove = false;
    /// Seconds a newly placed platform stands before it falls.
    float FallTime = 7.f;
    /// Points.
    int32_t GameScore = 0;
    /// Diamonds collected.
    int32_t GameDiamond = 0;

    Skyhop_GameManager() = default;

    /// The start routine (run by the start panel): click sound, started flag, "0" in HUD row 1,
    /// a random one of the first eight skins on the player.
    void Init();
    /// Handler of Show_Skyhop_PlayerMove.
    void PlayerMove();
    /// Handler of Show_Skyhop_AddScore: one point while the game runs, shown in HUD row 1.
    void AddGameScore();
    /// Sets FallTime for `score` (unchanged at exactly 500, 1000, 2000, 3000, 4000 and 5000).
    void IsScoreLevel(int score);
    /// Handler of Show_Skyhop_AddDiamond: one diamond while the game runs, shown in HUD row 2.
    void AddGameDiamond();
    /// Reloads the scene "Skyhop" (replacing the loaded scenes); the player calls it one second
    /// after a death.
    void DealyShowGameOverPanel();

    /// Registers, subscribes the three handlers, resets the counters and appends Init to the
    /// start panel's routines.
    void awake() override;
    /// Unsubscribes the three handlers.
    void onDestroy() override;

private:
    bool counting() const { return IsGameStarted && !IsGameOver && !IsPause; }
};
