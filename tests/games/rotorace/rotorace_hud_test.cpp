// The HUD over RotorAce on the screen shapes of phones and desktops. The helicopter flies at the
// view's left edge from the ground up to where it coasts above its ceiling, so no value row may
// cover that lane at any height; the rows keep their size, stay clear of the buttons and above
// the soldiers' highest hover point; and portrait screens keep the stacked column. (A view that
// changes shape while a game runs: rotorace_view_fit_test.)

#include <gtest/gtest.h>

#include <string>

#include "rotorace_hud_fixture.h"

namespace rotorace_test {
namespace {

struct Screen {
    int w, h;
    int lines;  // lines of rows across the top; 4 = the stacked column
};
// 16:9 (two sizes), 19.5:9, 21:9, 4:3, and portrait 9:16 and 9:19.5; and, in whatever lines
// fit (0), 16:10, 3:2, 5:4, a square, a small 4:3 window and portrait 3:4.
constexpr Screen kScreens[] = {{1280, 720, 2}, {960, 540, 2},  {2340, 1080, 1}, {2560, 1080, 1},
                               {1024, 768, 2}, {720, 1280, 4}, {1080, 2340, 4}, {1280, 800, 0},
                               {1440, 960, 0}, {1280, 1024, 0}, {1000, 1000, 0}, {800, 600, 0},
                               {768, 1024, 0}};

TEST_F(RotorAceHudTest, NoRowCoversTheHelicopterOnAnyScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        makeEngine(s.w, s.h);
        // Both drones fly: the lower one beside the helicopter, the upper one above it.
        settings().setInt(Helicopter_Const::DRONES_LEVEL, 10);
        load();
        pressStart();
        const engine::Rect lane = laneOnScreen(flyTheLane());
        // The lane is what the fault was about: it spans the view's height on wide screens.
        if (s.w > s.h) {
            EXPECT_GT(lane.h, 0.85f * static_cast<float>(s.h));
        }
        expectRowsClear(lane, s.lines);

        // The shapes of old keep the soldiers' highest hover in sight too.
        const float soldierTop = s.lines == 0 ? 0.f : soldierTopOnScreen();
        for (const char* name : kShownRows)
            EXPECT_GT(screenRect(kHud + "LeftControl/" + name).y, soldierTop)
                << name << " hides soldiers at their highest";

        if (s.lines == 4) {
            // Portrait: one column from the top, as it always stood (canvas units): at the left
            // edge where the helicopter and its upper drone pass below it, else just right of
            // them (9:16, where the drone at the ceiling reaches the column's lowest row).
            const float scale = canvasScale();
            const float x = s.h * 9 > s.w * 19 ? 16.f : lane.xMax() / scale + 16.f;
            for (size_t i = 0; i < std::size(kShownRows); ++i) {
                const engine::Rect r = screenRect(kHud + "LeftControl/" + kShownRows[i]);
                EXPECT_NEAR(r.x / scale, x, 0.5f) << kShownRows[i];
                EXPECT_NEAR((static_cast<float>(s.h) - r.yMax()) / scale,
                            16.f + 54.f * static_cast<float>(i), 0.5f)
                    << kShownRows[i];
            }
        }
    }
}

}  // namespace
}  // namespace rotorace_test
