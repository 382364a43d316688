#pragma once
// A road object: an obstacle or a row of bonus coins (tag "Bonus") that the level scripts
// release. It scrolls left at a steady speed, stands still while the game is over, and leaves
// play once half a row of its pictures is past the left edge, to come back at its own start x
// and a new height. A bonus row shows an even number of coins from 10 to 16 each time.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

/// Scene data of Helicopter_StuffOnTheRoad: what a copy of it keeps (see engine::Component).
struct Helicopter_StuffOnTheRoadData {
    /// Leftward speed, world units per second.
    float speed = 1.f;
};

/// On obstacles and bonus coin rows (and anything else that scrolls by with the road).
class Helicopter_StuffOnTheRoad : public engine::ComponentWith<Helicopter_StuffOnTheRoadData> {
public:
    /// Range of the height at which a used object comes back (both ends included).
    static constexpr float kMinY = -3.5f, kMaxY = 3.5f;
    /// Range of the coins a bonus row shows; an odd draw shows one more.
    static constexpr int kMinCoins = 10, kMaxCoins = 16;

    Helicopter_StuffOnTheRoad() = default;

    /// x of the start and of the end line (set on the first frame).
    float startX() const { return startPos; }
    float endX() const { return endPos; }
    /// The coins a bonus row shows for a draw of `drawn` (10 to 16).
    static int coinsShown(int drawn) { return drawn % 2 == 1 ? drawn + 1 : drawn; }

    /// Takes the first picture of the object or its descendants.
    void awake() override;
    /// The start and end lines, then every picture of the subtree.
    void start() override;
    /// Lays out a bonus row.
    void onEnable() override;
    /// Scrolls.
    void update() override;
    /// Back to the start x at a new height.
    void onDisable() override;
    /// The view's right edge moved by `dx` (the screen changed shape) and the scene moved the
    /// object's stand with it: the start x follows. The end line, from the left edge, stays.
    void FollowRightEdge(float dx) { startPos += dx; }
    /// Makes room for the list of the object's `pictures` that its first frame fills (the scene
    /// knows how many it has), so that coming out for the first time in play allocates nothing.
    void reservePictures(size_t pictures) { childsList.reserve(pictures); }

private:
    void SetStartPosAndEndPos();

    engine::Ref<engine::SpriteRenderer> spriteRender;
    std::vector<engine::Ref<engine::SpriteRenderer>> childsList;
    float startPos = 0.f;
    float endPos = 0.f;
};
