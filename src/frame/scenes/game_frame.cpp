/*
 * Assembles the object tree that game scenes share. buildGameFrame makes the background, the HUD,
 * the start panel and the tips in turn, each on a canvas of its own, and collects pointers to the
 * parts a scene builder goes on using. buildHud and buildTips write some of those pointers into
 * the GameFrame themselves; the other pointers come from the components the helpers return. The
 * canvases' sorting orders, not the order of creation, decide what covers what.
 */
#include "frame/scenes/game_frame.h"

#include <algorithm>
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frame/background_running.h"
#include "frame/game_end_notice.h"
#include "frame/pano_game_base.h"
#include "frame/pano_main_base.h"
#include "frame/scenes/notice_plate.h"
#include "frame/scenes/tip_lift.h"
#include "frame/scenes/ui_builder.h"
#include "frame/tip_perfab_manager.h"

namespace scenes {
namespace {

using engine::Vec2;
using Align = engine::Text::Align;

// Distance of both controls from the screen edges; HudRowLayout also keeps it between the lane and
// the rows.
constexpr float kMargin = 16.f;
// Narrow enough to stay clear of the start panel on 4:3 and 5:4 screens, where the panel comes
// within 240 canvas units of the left edge.
constexpr Vec2 kRowSize{214.f, 48.f};
constexpr float kRowGap = 6.f;
constexpr float kButtonSize = 72.f;
constexpr float kButtonGap = 12.f;
constexpr float kIconSize = 44.f;
// On a 4:3 screen the canvas is 1024 wide, so the centred panel begins at (1024 - 520) / 2 = 252,
// while the rows end at 16 + 214 = 230. Widening the panel by 2 units takes 1 from that gap.
constexpr Vec2 kPanelSize{520.f, 330.f};
constexpr Vec2 kStartButtonSize{280.f, 84.f};
constexpr Vec2 kTipSize{400.f, 64.f};
// Centred 160 below the middle, the notice covers 105 to 215 below it. A tip, 64 high and centred
// 40 below, starts at 8 to 72 below, so the two stay apart.
constexpr Vec2 kEndNoticeSize{400.f, 110.f};

constexpr engine::Color kRowTitleColor = rgb(0xe2ecff);
constexpr engine::Color kRowValueColor = rgb(0xffffff);
constexpr engine::Color kPanelTitleColor = rgb(0xffffff);
constexpr engine::Color kBackdropColor = rgb(0x000000, 0.25f);

// `name` becomes the row's object and `value` the object of its right-hand text, which starts as
// `initial`. The left-hand text is "Text_Title" in every row.
struct Row {
    const char* name;
    const char* value;
    const char* title;
    const char* initial;
};

// Row i is child i of LeftControl, in this order; the titles are replaced by GameingChooseList.
constexpr std::array<Row, Pano_GameBase::kRows> kRows = {{
    {"Time", "Text_Time", "时间", "--:--"},
    {"Score", "Text_Score", "分数", "0"},
    {"Level", "Text_Level", "关卡", "0"},
    {"PassScore", "Text_PassScore", "过关分", "0"},
    {"NextLevel", "Text_NextLevel", "下一关", "0"},
}};

/// A child filling `parent` inset by `left`/`right` canvas units.
engine::GameObject& inset(engine::GameObject& parent, std::string name, Vec2 anchorMin,
                          Vec2 anchorMax, float left, float right) {
    // Expects anchors that differ, so that uiNode leaves size and position alone and the offsets
    // set here decide the extent.
    engine::GameObject& node =
        uiNode(parent, std::move(name), {anchorMin, anchorMax, {0.5f, 0.5f}});
    auto* rect = node.getComponent<engine::RectTransform>();
    rect->offsetMin = {left, 0.f};
    // offsetMax counts rightwards from the right anchor, so an inset has to be negative.
    rect->offsetMax = {-right, 0.f};
    return node;
}

// Five rows make the control 5 * 48 + 4 * 6 = 264 high, with row i starting 54 * i below its top.
// The sizes must be those given to HudRowLayout, which sets the same rects again.
engine::GameObject& buildLeftControl(engine::GameObject& hud) {
    // HudRowLayout places the control and its rows; they start in the stacked column.
    const float height = kRows.size() * kRowSize.y + (kRows.size() - 1) * kRowGap;
    engine::GameObject& left =
        uiNode(hud, "LeftControl", Anchor::topLeft(), {kRowSize.x, height}, {kMargin, -kMargin});
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& r = kRows[i];
        engine::GameObject& row = uiNode(left, r.name, Anchor::topLeft(), kRowSize,
                                         {0.f, -static_cast<float>(i) * (kRowSize.y + kRowGap)});
        addImage(row, "UI/hud_row");
        // In a row 214 wide the title runs from 16 to 107 and the value from 85.6 to 198. They
        // share about 21 units, and the opposite alignments keep short texts apart.
        addText(inset(row, "Text_Title", {0.f, 0.f}, {0.5f, 1.f}, 16.f, 0.f), r.title, 22,
                kRowTitleColor, Align::MiddleLeft);
        addText(inset(row, r.value, {0.4f, 0.f}, {1.f, 1.f}, 0.f, 16.f), r.initial, 28,
                kRowValueColor, Align::MiddleRight);
    }
    return left;
}

// Three buttons take 3 * 72 + 2 * 12 = 240 units and start at 0, 84 and 168, so the last one ends
// flush with the control. A longer list widens the control to the left, which leaves less room for
// lines of value rows.
engine::GameObject& buildRightControl(engine::GameObject& hud) {
    struct Entry {
        const char* name;
        const char* icon;
    };
    constexpr std::array<Entry, 3> kButtons = {{
        {"Button_Refresh", "UI/icon_refresh"},
        {"Button_SetMain", "UI/icon_home"},
        {"Button_Music", "UI/icon_music"},
    }};
    const float width = kButtons.size() * kButtonSize + (kButtons.size() - 1) * kButtonGap;
    engine::GameObject& right =
        uiNode(hud, "RightControl", Anchor::topRight(), {width, kButtonSize}, {-kMargin, -kMargin});
    for (size_t i = 0; i < kButtons.size(); ++i) {
        engine::Button& button = addButton(
            right, kButtons[i].name, "UI/round_button", Anchor::topLeft(),
            {kButtonSize, kButtonSize}, {static_cast<float>(i) * (kButtonSize + kButtonGap), 0.f});
        addImage(uiNode(button.gameObject(), "Icon", Anchor::center(), {kIconSize, kIconSize}),
                 kButtons[i].icon);
    }
    return right;
}

// Needs the finished right control, whose rect tells the layout where a line of rows has to end.
HudRowLayout& addRowLayout(engine::GameObject& left, engine::GameObject& right,
                           const GameFrameOptions& options) {
    auto& layout = left.addComponent<HudRowLayout>();
    layout.rowSize = kRowSize;
    layout.rowGap = kRowGap;
    layout.margin = kMargin;
    layout.lane = options.hudLane;
    layout.buttons = right.getComponent<engine::RectTransform>();
    layout.buttonGap = kButtonGap;
    return layout;
}

// Both controls are built before the layout that links them. Besides returning the game base, it
// fills in `frame.rowLayout`.
Pano_GameBase& buildHud(engine::GameObject& canvas, const GameFrameOptions& options,
                        GameFrame& frame) {
    engine::GameObject& hud = uiNode(canvas, "Pano_GameBase", Anchor::stretch());
    engine::GameObject& left = buildLeftControl(hud);
    engine::GameObject& right = buildRightControl(hud);
    frame.rowLayout = &addRowLayout(left, right, options);
    auto& music = hud.addComponent<engine::AudioSource>();
    music.loop = true;
    music.volume = 0.6f;
    // Without music the source is still added, only disabled, so the HUD object has the same
    // components either way.
    music.setEnabled(options.music);
    auto& base = hud.addComponent<Pano_GameBase>();
    // Surplus titles are dropped: seven titles give a list of five, one title gives a list of one.
    // The bound also keeps the end iterator within `rowTitles` when there are fewer titles than
    // rows.
    const size_t rows = std::min(options.rowTitles.size(), kRows.size());
    base.GameingChooseList.assign(options.rowTitles.begin(),
                                  options.rowTitles.begin() + static_cast<long>(rows));
    return base;
}

Pano_MainBase& buildStartPanel(engine::Scene& scene, const GameFrameOptions& options) {
    engine::GameObject& canvas = makeCanvas(scene, "Canvas_Panel", kPanelCanvasOrder);
    // The whole panel, backdrop included, shrinks away about the screen centre.
    engine::GameObject& panel = uiNode(canvas, "Pano_MainBase", Anchor::stretch());
    // No sprite, just black at a quarter opacity over the whole canvas, so the game stays visible
    // behind the panel.
    addImage(panel, "", kBackdropColor);
    engine::GameObject& set = uiNode(panel, "MainPanelSet", Anchor::center(), kPanelSize);
    addImage(set, "UI/panel");
    addText(uiNode(set, "Image_Title", Anchor::top(), {kPanelSize.x - 40.f, 110.f}, {0.f, -40.f}),
            options.title, 52, kPanelTitleColor);
    engine::Button& start = addButton(set, "Button_StartGame", "UI/button", Anchor::bottom(),
                                      kStartButtonSize, {0.f, 56.f});
    addText(uiNode(start.gameObject(), "Text", Anchor::stretch()), options.startLabel, 36,
            rgb(0xffffff));
    // Nothing of the system looks inside; the panel hides it when enabled.
    uiNode(set, "ChooseManager", Anchor::stretch());
    auto& base = panel.addComponent<Pano_MainBase>();
    // The same title goes to the text above and to the component; change both together.
    base.Title = options.title;
    return base;
}

// Sets up two independent things on the topmost canvas: the tip manager with its template, and the
// end notice. Fills in `tips`, `tipTemplate` and `endNotice`.
void buildTips(engine::Scene& scene, GameFrame& frame) {
    engine::GameObject& tip = scene.createTemplate("Tip");
    auto& rect = tip.addComponent<engine::RectTransform>();
    rect.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.setSizeAndPosition(kTipSize, {0.f, 0.f});
    addImage(tip, "UI/tip");
    addText(uiNode(tip, "Text", Anchor::stretch()), "", 28, rgb(0xffffff));
    // Sits on the template so that a tip made from it can show its rise.
    tip.addComponent<TipLift>();

    engine::GameObject& canvas = makeCanvas(scene, "Canvas_Tip", kTipCanvasOrder);
    // Tips rise from a little below the middle, clear of the start button.
    engine::GameObject& manager =
        uiNode(canvas, "TipPerfabManager", Anchor::center(), kTipSize, {0.f, -40.f});
    auto& tips = manager.addComponent<TipPerfabManager>();
    tips.TipPerfab = &tip;
    frame.tips = &tips;
    frame.tipTemplate = &tip;

    // Over everything, below the middle, where the tips (rising from just below it) never
    // pass: the start panel comes back only after the scene has reloaded, and the notice goes
    // with the scene.
    engine::GameObject& notice = buildNotice(canvas, "Notice_GameEnd", Anchor::center(),
                                             kEndNoticeSize, {0.f, -160.f}, "", 56, rgb(0xffffff));
    // The plate starts hidden. GameEndNotice is put on the canvas, not on the plate, so that its
    // own object stays active meanwhile.
    notice.setActive(false);
    auto& end = canvas.addComponent<GameEndNotice>();
    end.plate = &notice;
    // Relies on buildNotice naming its text child "Text"; the result is used at once, so a new
    // name there must be carried over here.
    end.text = notice.findChild("Text")->getComponent<engine::Text>();
    frame.endNotice = &end;
}

}  // namespace

// Stands on its own, so a scene can have the raster without the rest of the frame. The returned
// component sits on "BG", one level below the canvas.
BackgroundRunning& buildRasterBackground(engine::Scene& scene, const SceneConfig& config) {
    engine::GameObject& canvas = makeCanvas(scene, "Canvas_BG", kBackgroundCanvasOrder);
    engine::GameObject& bg = uiNode(canvas, "BG", Anchor::stretch());
    engine::Image& ground = addImage(bg, "");
    ground.type = engine::Image::Type::Tiled;
    // The first child is the spiral; BackgroundRunning finds it by index.
    engine::GameObject& spiral = uiNode(bg, "Spiral", Anchor::center(), {1100.f, 1100.f});
    addImage(spiral, "").preserveAspect = true;
    auto& raster = bg.addComponent<BackgroundRunning>();
    if (config) raster.TakeConfig(*config);
    return raster;
}

GameFrame buildGameFrame(engine::Scene& scene, const GameFrameOptions& options,
                         const SceneConfig& config) {
    GameFrame frame;
    frame.background = &buildRasterBackground(scene, config);
    // Holds only while "BG" is a direct child of its canvas; a node put in between would be
    // returned instead.
    frame.backgroundCanvas = frame.background->gameObject().parent();

    engine::GameObject& hudCanvas = makeCanvas(scene, "Canvas_HUD", kHudCanvasOrder);
    frame.uiCanvas = &hudCanvas;
    // `frame` goes in as well because the row layout is reported through it, not through the
    // return value.
    frame.gameBase = &buildHud(hudCanvas, options, frame);
    frame.hud = &frame.gameBase->gameObject();

    frame.mainBase = &buildStartPanel(scene, options);
    buildTips(scene, frame);
    return frame;
}

}  // namespace scenes
