#pragma once
// The frame every game scene shares, as a scene editor would lay it out: the raster background
// on its own canvas behind everything, the HUD (value rows at the top left, or across the top
// right of the player's lane if the game names one; buttons at the top right; the background
// music), the start panel over the game, the floating tips and the won / lost notice at the end
// of a game. A game scene builds the frame first, then adds its world objects and its manager,
// and hooks the manager's start routine into `frame.mainBase->MyDelegate`.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
// Whoever builds on the frame uses its components (MyDelegate, SetValueText, TipError).
#include "frame/background_running.h"
#include "frame/game_end_notice.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/scenes/hud_row_layout.h"
#include "frame/tip_perfab_manager.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

/// Drawing orders of the frame's canvases (lower draws first).
inline constexpr int kBackgroundCanvasOrder = -100;
inline constexpr int kHudCanvasOrder = 10;
inline constexpr int kPanelCanvasOrder = 20;
inline constexpr int kTipCanvasOrder = 30;

/// What differs between the game scenes.
struct GameFrameOptions {
    /// Title of the start panel (Pano_MainBase::Title).
    std::string title = "Peepster";
    /// Titles of the HUD rows this game shows, in row order (Pano_GameBase::GameingChooseList;
    /// row 0 is the countdown). At most five count.
    std::vector<std::string> rowTitles = {"时间"};
    /// Label of the start button.
    std::string startLabel = "开始游戏";
    /// Play background music (loops).
    bool music = true;
    /// The player's lane, for a game whose player flies at the left edge of the view: wherever
    /// the stacked rows would cover it, they stand in lines across the top, right of it
    /// (HudRowLayout). None: the rows always stand in a column at the top left.
    std::optional<HudLane> hudLane;
};

/// The frame's objects, for the scene file that goes on building (valid while it builds;
/// keep handles, not these pointers, if anything needs them later).
struct GameFrame {
    /// The raster's canvas object (Canvas, CanvasScaler) and its ground image "BG".
    engine::GameObject* backgroundCanvas = nullptr;
    BackgroundRunning* background = nullptr;
    /// The HUD's canvas: game UI goes here too (under the start panel, over the raster).
    engine::GameObject* uiCanvas = nullptr;
    /// The HUD object (Pano_GameBase, AudioSource, LeftControl, RightControl).
    engine::GameObject* hud = nullptr;
    Pano_GameBase* gameBase = nullptr;
    /// Places the value rows (on "LeftControl").
    HudRowLayout* rowLayout = nullptr;
    /// The start panel object (Pano_MainBase, MainPanelSet).
    Pano_MainBase* mainBase = nullptr;
    /// The tip manager and its template (a pill with a child "Text").
    TipPerfabManager* tips = nullptr;
    engine::GameObject* tipTemplate = nullptr;
    /// The won / lost notice at a game's end (texts to be set by the game where they differ).
    GameEndNotice* endNotice = nullptr;
};

/// Builds the frame into `scene` (which is being built); the raster takes its values from
/// `config` (none: its own defaults).
GameFrame buildGameFrame(engine::Scene& scene, const GameFrameOptions& options,
                         const SceneConfig& config);

/// Only the raster background: its canvas (lowest drawing order, reference 1024 x 768 at 100
/// pixels per unit, matching width and height half and half) with the full-screen tiled ground
/// image "BG" (BackgroundRunning, centre pivot) and its first child "Spiral" (a centred image
/// of 1100 x 1100 canvas units), its values taken from `config` (none: its own defaults).
/// Returns the BackgroundRunning.
BackgroundRunning& buildRasterBackground(engine::Scene& scene, const SceneConfig& config);

}  // namespace scenes
