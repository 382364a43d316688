// The course as laid out, played by the bot: the recycling is never seen, and pipes can be
// passed at every difficulty.

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "flapwing_fixture.h"
#include "games/flapwing/bot/flapwing_bot.h"

namespace bird_test {
namespace {

// The world rectangle of everything drawn under `root`.
engine::Rect drawnBounds(engine::GameObject& root) {
    // The first renderer seeds the union, so the default rectangle never stretches the result.
    // With no renderer under the root, the default is returned as it is.
    bool any = false;
    engine::Rect r;
    for (auto* s : root.getComponentsInChildren<engine::SpriteRenderer>()) {
        const engine::Rect b = s->bounds();
        if (!any) {
            r = b;
            any = true;
            continue;
        }
        const float x0 = std::min(r.x, b.x), y0 = std::min(r.y, b.y);
        const float x1 = std::max(r.xMax(), b.xMax()), y1 = std::max(r.yMax(), b.yMax());
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
}

class FlapwingCourseTest : public FlapwingTest {
protected:
    // Destroyed before the base fixture's members, so the tests take it off the input when they
    // finish with it.
    peepster::FlapwingBot bot_;
};

TEST_F(FlapwingCourseTest, SegmentsAreRecycledOutOfSight) {
    // Screens from 4:3 to 21:9 see more or less of the course to the sides.
    const std::pair<int, int> screens[] = {{1024, 768}, {1280, 720}, {2520, 1080}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        engine().setScreen(w, h, false);
        load();
        engine().input().setSource(&bot_);
        // The segments belong to the scene just loaded, so they are looked up anew for each
        // screen.
        std::vector<engine::GameObject*> segments;
        for (int i = 0; i < scenes::flapwing::kSegments; ++i)
            segments.push_back(engine().findByName("Segment_" + std::to_string(i)));
        // Last known x of each segment. Segments stand still while the camera moves past, so a
        // changed x means a recycling.
        std::vector<float> xs;
        for (auto* s : segments) xs.push_back(s->transform().position().x);

        int recycled = 0;
        // At most 40 s. Ten recyclings are ten segments of 10 units, about 33 s of flight at 3
        // units per second.
        for (int frame = 0; frame < 60 * 40 && recycled < 10; ++frame) {
            engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            // View and drawn bounds are taken before the step, because afterwards a recycled
            // segment no longer shows where it left from.
            const engine::Rect before = camera->viewRect();
            std::vector<engine::Rect> was;
            for (auto* s : segments) was.push_back(drawnBounds(*s));
            step();
            const engine::Rect after = camera->viewRect();
            for (size_t i = 0; i < segments.size(); ++i) {
                const float x = segments[i]->transform().position().x;
                if (x == xs[i]) continue;
                EXPECT_FLOAT_EQ(x, xs[i] + 10.f * scenes::flapwing::kSegments)
                    << "one loop length ahead";
                // Departure is judged against the view before the step, arrival against the view
                // after it, since the camera moves in the same step.
                EXPECT_FALSE(was[i].overlaps(before)) << "segment " << i << " left while in view";
                EXPECT_FALSE(drawnBounds(*segments[i]).overlaps(after))
                    << "segment " << i << " arrived in view";
                xs[i] = x;
                ++recycled;
            }
            // The course covers the view from side to side.
            float left = 1e9f, right = -1e9f;
            // A segment reaches 5 units to each side of its position: segments at 0, 10 and 20
            // would span -5 to 25.
            for (auto* s : segments) {
                left = std::min(left, s->transform().position().x - 5.f);
                right = std::max(right, s->transform().position().x + 5.f);
            }
            if (gm().GameState() == Bird_GameState::GAMESTATE_PLAYING) {
                EXPECT_LE(left, after.x);
                EXPECT_GE(right, after.xMax());
            }
        }
        // The checks on leaving and arriving run only when a segment moves, so without this a
        // stalled bot would pass them.
        EXPECT_GE(recycled, 10) << "the bot did not get far";
        engine().input().setSource(nullptr);
    }
}

TEST_F(FlapwingCourseTest, TheBotPassesPipesAtEveryDifficulty) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        // A seed whose first game draws this difficulty.
        bool found = false;
        // Seeding comes before the load and the press, which draws the difficulty. The search
        // stops with the matching game loaded and started.
        for (uint64_t seed = 1; seed < 100 && !found; ++seed) {
            engine::random().seed(seed);
            load();
            pressStart();
            found = StaticDate::DifficultyID == difficulty;
        }
        ASSERT_TRUE(found);
        // The bot joins only now, so its input plays no part in the search for a seed.
        engine().input().setSource(&bot_);
        // Reads destroyed if the scene is replaced, which would reveal a death and restart that
        // the state alone could hide.
        const auto scene = sceneMarker();
        // 25 s at 3 units per second is 15 pairs.
        for (int i = 0; i < 25 * 60 && gm().GameState() != Bird_GameState::GAMESTATE_END; ++i)
            step();
        EXPECT_NE(gm().GameState(), Bird_GameState::GAMESTATE_END) << "died after " << gm().Score();
        // Three fewer than the 15 pairs, to allow for the stretch before the first one.
        EXPECT_GE(gm().Score(), 12);
        EXPECT_FALSE(scene.destroyed());
        engine().input().setSource(nullptr);
    }
}

TEST_F(FlapwingCourseTest, EveryDeathRestartsTheGameAndTheBotPlaysOn) {
    // Gives up after 2, 3 and 1 points: each game ends in a fall.
    peepster::FlapwingBot bot({2, 3, 1});
    // Capturing starts before the load so that the bot's first lines are included.
    engine::LogCapture log;
    load();
    engine().input().setSource(&bot);
    // Stops as the fifth game begins, which takes four deaths and four restarts.
    ASSERT_TRUE(stepUntil([&] { return bot.games() == 5; }, 60.0));
    engine().input().setSource(nullptr);

    EXPECT_EQ(bot.startPresses(), 1) << "only the first game needed the start button";
    EXPECT_FALSE(Pano_GameBase::IsMain);
    // The bot has three scores to give up at, and game 4 ends at 2 again: the list starts over
    // when it runs out.
    const char* over[] = {
        "flapwing bot: game 1 over, score 2", "flapwing bot: game 2 over, score 3",
        "flapwing bot: game 3 over, score 1", "flapwing bot: game 4 over, score 2"};
    for (const char* line : over) EXPECT_TRUE(log.has(line)) << line;
    EXPECT_TRUE(log.has("flapwing bot: game 5 started"));
}

}  // namespace
}  // namespace bird_test
