#pragma once
// The hangar of the helicopter game: a panel over the game, shown for a second at each game
// start, with the banked coins, a trail of cells for each upgrade (armour, main gun, drones),
// the helicopter of the game and the drones it has bought.

namespace engine {
class Scene;
}  // namespace engine

class Helicopter_UIManager;

namespace scenes {

/// Drawing order of the hangar's canvas while it is open (over the HUD, under the start panel).
inline constexpr int kHangarCanvasOrder = 15;

/// Builds the hangar on a canvas of its own and fills the UI manager's hangar fields: hangar,
/// totalCoinInHangar, the three trails, the helicopter pictures Helicopterboy3D and
/// Helicoptergirl3D, drones1, drones2, emptySpr, upgradedSpr and _PanoCanvas.
void buildRotorAceHangar(engine::Scene& scene, Helicopter_UIManager& ui);

}  // namespace scenes
