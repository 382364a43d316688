/*
 * Builds the hangar panel and hands the UI manager references to the parts that change later. One
 * helper makes each upgrade row and returns its cells from left to right; another makes the
 * helicopter and drone pictures and leaves them hidden. The sprites are loaded before the rows,
 * because each cell takes the empty one as it is made. The panel ends up inactive, so it stays
 * hidden until it is activated.
 */
#include "games/rotorace/scene/rotorace_hangar.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "frame/scenes/ui_builder.h"
#include "games/rotorace/rotorace_ui_manager.h"
#include "games/rotorace/scene/rotorace_scene.h"

namespace scenes {
namespace {

using engine::Vec2;
using Align = engine::Text::Align;

// Narrow enough for portrait screens, where the canvas is about 640 units wide.
constexpr Vec2 kPanelSize{560.f, 450.f};
// Cells repeat every 34 + 6 = 40 units after the 96-unit label, so cell 2 starts at 96 + 2 * 40 =
// 176. A row is 560 - 2 * 28 = 504 wide, which leaves 408 for cells: ten take 394, an eleventh
// would overrun.
constexpr float kCell = 34.f;
constexpr float kCellGap = 6.f;
constexpr float kLabelWidth = 96.f;
constexpr float kRowLeft = 28.f;
constexpr float kFirstRowY = -150.f;
constexpr float kRowGap = 54.f;

std::vector<engine::Ref<engine::Image>> buildTrail(engine::GameObject& panel, const char* name,
                                                   const char* label, int cells, float y,
                                                   const engine::SpritePtr& empty) {
    engine::GameObject& row = uiNode(panel, name, Anchor::topLeft(),
                                     {kPanelSize.x - 2.f * kRowLeft, kCell}, {kRowLeft, y});
    addText(uiNode(row, "Label", Anchor::topLeft(), {kLabelWidth, kCell}), label, 28, rgb(0xe2ecff),
            Align::MiddleLeft);
    std::vector<engine::Ref<engine::Image>> trail;
    for (int i = 0; i < cells; ++i) {
        engine::GameObject& cell =
            uiNode(row, "Cell_" + std::to_string(i), Anchor::topLeft(), {kCell, kCell},
                   {kLabelWidth + static_cast<float>(i) * (kCell + kCellGap), 0.f});
        engine::Image& image = addImage(cell, "");
        image.sprite = empty;
        trail.emplace_back(&image);
    }
    return trail;
}

engine::GameObject& picture(engine::GameObject& parent, std::string name, const char* sprite,
                            Vec2 size, Vec2 at) {
    engine::GameObject& o = uiNode(parent, std::move(name), Anchor::bottom(), size, at);
    addImage(o, sprite).preserveAspect = true;
    // Each picture is switched off itself, so activating the panel alone does not reveal it.
    o.setActive(false);
    return o;
}

}  // namespace

void buildRotorAceHangar(engine::Scene& scene, Helicopter_UIManager& ui) {
    engine::GameObject& canvas = makeCanvas(scene, "Canvas_Hangar", kHangarCanvasOrder);
    ui._PanoCanvas = canvas.getComponent<engine::Canvas>();
    ui.emptySpr = engine::loadSprite("RotorAce/cell_empty");
    ui.upgradedSpr = engine::loadSprite("RotorAce/cell_bought");

    engine::GameObject& hangar = uiNode(canvas, "Hangar", Anchor::center(), kPanelSize);
    addImage(hangar, "UI/panel");
    addText(uiNode(hangar, "Title", Anchor::top(), {kPanelSize.x, 70.f}, {0.f, -20.f}), "机库", 44,
            rgb(0xffffff));
    engine::GameObject& coins = uiNode(hangar, "Coins", Anchor::top(), {300.f, 44.f}, {0.f, -88.f});
    addImage(uiNode(coins, "Icon", Anchor::topLeft(), {40.f, 40.f}), "RotorAce/coin")
        .preserveAspect = true;
    ui.totalCoinInHangar =
        &addText(uiNode(coins, "Text_Coin", Anchor::topLeft(), {240.f, 44.f}, {56.f, 0.f}), "0", 34,
                 rgb(0xffe27a), Align::MiddleLeft);

    // The highest level of each upgrade sets its number of cells. The rows sit at -150, -204 and
    // -258, leaving 20 units between cells 34 high.
    ui.armorTrail =
        buildTrail(hangar, "ArmorTrail", "护甲", rotorace::kMaxArmorLvl, kFirstRowY, ui.emptySpr);
    ui.mainGunTrail = buildTrail(hangar, "MainGunTrail", "主炮", rotorace::kMaxGunLvl,
                                 kFirstRowY - kRowGap, ui.emptySpr);
    ui.dronesTrail = buildTrail(hangar, "DronesTrail", "僚机", rotorace::kMaxDronesLvl,
                                kFirstRowY - 2.f * kRowGap, ui.emptySpr);

    // Both helicopters use the same box, so showing them together would draw one over the other.
    ui.Helicopterboy3D = &picture(hangar, "Helicopterboy3D", "RotorAce/helicopter_boy",
                                  {200.f, 100.f}, {-40.f, 30.f});
    ui.Helicoptergirl3D = &picture(hangar, "Helicoptergirl3D", "RotorAce/helicopter_girl",
                                   {200.f, 100.f}, {-40.f, 30.f});
    // The drones share a column 56 units apart; at 44 high, that leaves a gap of 12.
    ui.drones1 = &picture(hangar, "drones1", "RotorAce/drone", {72.f, 44.f}, {120.f, 84.f});
    ui.drones2 = &picture(hangar, "drones2", "RotorAce/drone", {72.f, 44.f}, {120.f, 28.f});

    hangar.setActive(false);
    ui.hangar = &hangar;
}

}  // namespace scenes
