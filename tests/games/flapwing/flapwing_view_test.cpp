// The bird game on every screen shape a phone or a desktop has, from 9:21 portrait to 21:9
// landscape: the bird and the course ahead stay in view, no pipe ends in the air, and the
// ground reaches the bottom of the view however low the camera goes.

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "flapwing_fixture.h"
#include "games/flapwing/bot/flapwing_bot.h"
#include "games/flapwing/flapwing_follow_bird.h"

namespace bird_test {
namespace {

struct Screen {
    int w, h;
};
// 9:21, 9:19.5, 9:16 (two sizes), 3:4, 4:3, 16:9, 19.5:9, 21:9.
constexpr Screen kScreens[] = {{1080, 2520}, {1080, 2340}, {720, 1280},  {1080, 1920}, {768, 1024},
                               {1024, 768},  {1280, 720},  {2340, 1080}, {2520, 1080}};

// Margin between the bird's picture and the view's left edge, and course the player sees ahead
// of the bird (world units; the bird flies 3 units a second).
constexpr float kLeftMargin = 0.3f;
constexpr float kAhead = 4.5f;

class FlapwingViewTest : public FlapwingTest {
protected:
    engine::Rect view() { return engine::Camera::main()->viewRect(); }

    std::vector<engine::SpriteRenderer*> renderersNamed(const std::string& name) {
        std::vector<engine::SpriteRenderer*> out;
        for (auto* r : engine().findObjectsOfType<engine::SpriteRenderer>())
            if (r->gameObject().name() == name) out.push_back(r);
        return out;
    }

    /// The ground fills cover the view from side to side and reach below its bottom edge.
    void expectGroundCoversTheBottom(const engine::Rect& v) {
        std::vector<engine::Rect> fills;
        for (auto* r : renderersNamed("GroundFill")) fills.push_back(r->bounds());
        std::sort(fills.begin(), fills.end(),
                  [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
        float covered = v.x;
        for (const engine::Rect& f : fills) {
            if (f.xMax() <= covered || f.x > covered + 1e-3f) continue;
            EXPECT_LE(f.y, v.y) << "the ground ends above the view's bottom";
            covered = f.xMax();
        }
        EXPECT_GE(covered, v.xMax()) << "ground missing from x " << covered;
    }

    /// What every frame of play must show.
    void expectPlayInView() {
        const engine::Rect v = view();
        const engine::Rect b = bird().getComponent<engine::SpriteRenderer>()->bounds();
        EXPECT_GE(b.x - v.x, kLeftMargin) << "the bird at the left edge";
        EXPECT_GE(v.xMax() - bird().transform().position().x, kAhead) << "too little ahead";
        EXPECT_GE(b.y, v.y);
        EXPECT_LE(b.yMax(), v.yMax());
        for (auto* r : renderersNamed("pipe_up")) {
            const engine::Rect p = r->bounds();
            if (p.xMax() > v.x && p.x < v.xMax()) {
                EXPECT_GE(p.yMax(), v.yMax()) << "an upper pipe ends in view";
            }
        }
        expectGroundCoversTheBottom(v);
    }
};

TEST_F(FlapwingViewTest, BirdCourseAndGroundStayInViewOnEveryScreen) {
    for (const Screen s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        makeGameEngine(s.w, s.h);
        peepster::FlapwingBot bot;
        engine().input().setSource(&bot);
        load();
        ASSERT_TRUE(
            stepUntil([&] { return gm().GameState() == Bird_GameState::GAMESTATE_PLAYING; }, 3.0));
        for (int frame = 0; frame < 10 * 60 && !HasFailure(); ++frame) {
            step();
            if (gm().GameState() == Bird_GameState::GAMESTATE_PLAYING) expectPlayInView();
        }
        EXPECT_GE(gm().Score(), 3) << "the bot did not get far";

        // Left alone the bird drops to the ground and the camera to its lowest.
        engine().input().setSource(nullptr);
        const float lowest = Bird_FollowBird::kBaseHeight - Bird_FollowBird::kHeightBand;
        ASSERT_TRUE(stepUntil(
            [&] { return engine::Camera::main()->transform().position().y <= lowest + 1e-4f; },
            3.0));
        expectGroundCoversTheBottom(view());
    }
}

TEST_F(FlapwingViewTest, TheGroundDrawnBelowTheRoadIsTheRoadsOwnColourAcrossTheScreen) {
    // Drawn, on the tallest screen, with the camera at its lowest: the bottom row of pixels is
    // the colour of the lowest rows of the road strip, at every column (pipes and raster hidden),
    // whichever background the game chose.
    constexpr int w = 540, h = 1260;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        makeGameEngine(w, h);
        engine::random().seed(seed);
        engine::BufferView target(w, h);
        engine().render().attachTarget(&target);
        startPlaying();
        ASSERT_TRUE(stepUntil(
            [&] { return engine::Camera::main()->transform().position().y <= -0.4f + 1e-4f; },
            3.0));
        engine().setRenderingEnabled(true);
        step();
        engine().setRenderingEnabled(false);
        const engine::Camera& camera = *engine::Camera::main();
        // Just above the pictures' lower edge (inside the strip), and just below it.
        const float edge = scenes::flapwing::kGroundY - 0.6f;
        const int stripY = static_cast<int>(camera.worldToScreenPoint({0.f, edge + 0.05f, 0.f}).y);
        const int belowY = static_cast<int>(camera.worldToScreenPoint({0.f, edge - 0.1f, 0.f}).y);
        ASSERT_GT(belowY, 2);
        int differing = 0;
        for (int x = 0; x < w; x += 7) {
            const auto ground = target.pixel(x, stripY);
            const auto bottom = target.pixel(x, 0);
            const auto below = target.pixel(x, belowY);
            if (!(ground == bottom) || !(ground == below)) ++differing;
        }
        EXPECT_EQ(differing, 0) << "seed " << seed << ", skin " << StaticDate::SkinFilePath;
        engine().render().attachTarget(nullptr);
    }
}

}  // namespace
}  // namespace bird_test
