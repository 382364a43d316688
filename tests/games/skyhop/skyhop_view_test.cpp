// The platform game on every screen shape from 9:21 portrait to 21:9 landscape: the player and
// both platforms it can hop to stay in view while it climbs, and what the game measures against
// the view (platforms hidden, a player lost, 6 below the camera) happens out of sight.

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/skyhop/bot/skyhop_bot.h"
#include "games/skyhop/skyhop_platform_script.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

struct Screen {
    int w, h;
};
constexpr Screen kScreens[] = {{1080, 2520}, {1080, 2340}, {720, 1280}, {768, 1024},
                               {1280, 720},  {2340, 1080}, {2520, 1080}};

// A platform's picture is 0.8 x 0.4; the margin is what a player sees around it.
constexpr float kPlatformHalfWidth = 0.4f;
constexpr float kMargin = 0.2f;

bool inside(const engine::Rect& v, engine::Vec3 p, float halfWidth) {
    return p.x - halfWidth >= v.x && p.x + halfWidth <= v.xMax() && p.y >= v.y && p.y <= v.yMax();
}

class SkyhopViewTest : public SkyhopTest {
protected:
    void TearDown() override {
        engine().input().setSource(nullptr);
        SkyhopTest::TearDown();
    }
};

TEST_F(SkyhopViewTest, PlayerAndTheNextStepStayInViewOnEveryScreen) {
    // Seeds whose paths start with long runs, which take the player furthest from where the
    // camera waits.
    for (const Screen s : kScreens)
        for (const uint64_t seed : {1u, 2u, 3u, 5u}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << ", seed " << seed);
            makeEngine(s.w, s.h);
            engine::random().seed(seed);
            peepster::SkyhopBot bot(0);
            engine().input().setSource(&bot);
            load();
            int checked = 0, still = 0;
            engine::Vec3 last = player()->transform().position();
            for (int frame = 0; frame < 30 * 60 && !HasFailure(); ++frame) {
                step();
                // Looked at as a player looks before the next tap: standing on a platform.
                const engine::Vec3 at = player()->transform().position();
                const engine::Vec3 moved = at - last;
                last = at;
                still = std::fabs(moved.x) < 1e-4f && std::fabs(moved.y) < 1e-4f ? still + 1 : 0;
                if (!gm().IsPlayMove || controller().jumping() || still != 2) continue;
                const engine::Camera& camera = *engine::Camera::main();
                const engine::Rect v = camera.viewRect();
                EXPECT_TRUE(inside(v, at, kMargin)) << "the player";
                // The two hop targets: where the path goes on, and a gap (or a false branch). Until
                // the camera starts to climb (the first four hops) it stays where it is, and the
                // platform a hop goes to may show only half.
                const bool following =
                    camera.transform().position().y > scenes::skyhop::kCameraStart.y;
                const float half = following ? kPlatformHalfWidth + kMargin : 0.f;
                for (const engine::Vec3 next : {controller().nextLeft(), controller().nextRight()})
                    EXPECT_TRUE(inside(v, next, half))
                        << "view x " << v.x << " to " << v.xMax() << ", hop target x " << next.x
                        << (following ? "" : " before the camera moved");
                // Hiding and losing happen below the view.
                EXPECT_LT(
                    camera.transform().position().y + Skyhop_PlatFormScript::kBelowView + 0.2f,
                    v.y);
                ++checked;
            }
            EXPECT_FALSE(gm().IsGameOver);
            EXPECT_GT(gm().GameScore, 60);
            EXPECT_GT(checked, 60);
            engine().input().setSource(nullptr);
        }
}

}  // namespace
}  // namespace skyhop_test
