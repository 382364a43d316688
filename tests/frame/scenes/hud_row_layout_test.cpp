// Where the HUD rows go beside a lane they must leave in sight, on a 1024 x 768 canvas at scale 1
// with no buttons: the rows fill lines across the top from 16 right of the lane to 12 + 16 before
// the right edge. Each row needs 214 and 6 between rows, so the room beside a lane whose right
// edge is at x holds floor((980 - x + 6) / 220) rows; the rows read room for one row, just under
// and over two rows' room, three (balanced 2 + 2), four, and none, where every line still gets
// one row.

#include "frame/scenes/hud_row_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "frame/frame_fixture.h"
#include "frame/scenes/ui_builder.h"

namespace {

constexpr float kOrthographicSize = 5.f;  // a 4:3 view 40/3 x 10 world units wide and high
constexpr float kPitchX = 220.f, kPitchY = 54.f;

class HudRowLayoutTest : public frame_test::FrameTest {
protected:
    /// A scene with the camera, the canvas and a four-row control whose lane ends at the
    /// canvas x `laneRight` and rises to the world height `laneTop`.
    void build(float laneRight, float laneTop) {
        engine().setScreen(1024, 768, false);
        laneRight_ = laneRight;
        laneTop_ = laneTop;
        engine().sceneRegistry().add("Rows", [this](engine::Scene& s) {
            engine::GameObject& camera = s.createObject("Main Camera");
            camera.setTag("MainCamera");
            camera.transform().setPosition({0.f, 0.f, -10.f});
            camera.addComponent<engine::Camera>().orthographicSize = kOrthographicSize;
            engine::GameObject& canvas = scenes::makeCanvas(s, "Canvas", 0);
            engine::GameObject& left = scenes::uiNode(canvas, "LeftControl",
                                                      scenes::Anchor::topLeft(), {214, 210});
            for (int i = 0; i < 4; ++i)
                scenes::uiNode(left, "Row" + std::to_string(i), scenes::Anchor::topLeft(),
                               {214, 48});
            auto& layout = left.addComponent<scenes::HudRowLayout>();
            // Canvas x to world x through the camera: the view spans -20/3 to 20/3.
            const float right = -20.f / 3.f + laneRight_ * (40.f / 3.f) / 1024.f;
            layout.lane = scenes::HudLane{right, -kOrthographicSize, laneTop_};
        });
        loadNow("Rows");
    }
    engine::RectTransform& rect(const std::string& path) {
        engine::GameObject* o = engine().findByName("LeftControl");
        if (o && !path.empty()) o = o->find(path);
        return *o->getComponent<engine::RectTransform>();
    }

    float laneRight_ = 0.f, laneTop_ = 0.f;
};

TEST_F(HudRowLayoutTest, RowsFillTheRoomBesideTheLaneInBalancedLines) {
    struct Row {
        const char* what;
        float laneRight, laneTop;
        int columns;  // rows per line; 1 with left 16 is the stacked column
        float left;   // the control's x
    };
    const Row rows[] = {
        {"room for no row: one per line all the same", 800, 5, 1, 816},
        {"room for one row", 760, 5, 1, 776},
        {"two rows and their gap need 434: 432", 548, 5, 1, 564},
        {"two rows and their gap need 434: 435", 545, 5, 2, 561},
        {"three rows' room: 2 + 2, not 3 + 1", 320, 5, 2, 336},
        {"four rows' room: one line", 100, 5, 4, 116},
        {"a lane below the column: stacked", 800, 1, 1, 16},
        {"a lane that ends before the column: stacked", 10, 5, 1, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        build(r.laneRight, r.laneTop);
        const engine::RectTransform& control = rect("");
        EXPECT_NEAR(control.anchoredPosition().x, r.left, 0.01f);
        EXPECT_NEAR(control.anchoredPosition().y, -16.f, 0.01f);
        const int lines = (4 + r.columns - 1) / r.columns;
        EXPECT_NEAR(control.size().x, static_cast<float>(r.columns) * kPitchX - 6.f, 0.01f);
        EXPECT_NEAR(control.size().y, static_cast<float>(lines) * kPitchY - 6.f, 0.01f);
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 at = rect("Row" + std::to_string(i)).anchoredPosition();
            EXPECT_NEAR(at.x, static_cast<float>(i % r.columns) * kPitchX, 0.01f) << "row " << i;
            EXPECT_NEAR(at.y, -static_cast<float>(i / r.columns) * kPitchY, 0.01f) << "row " << i;
        }
    }
}

}  // namespace
