// The manager: the skin table, the start routine, and the first tap.

#include <map>
#include <set>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view.h"
#include "engine/ui/text.h"
#include "flapwing_fixture.h"
#include "games/flapwing/flapwing_resources_manager.h"

namespace bird_test {
namespace {

std::string stem(const engine::MaterialPtr& m) {
    return m && m->mainTexture ? m->mainTexture->file().stem().string() : std::string("(none)");
}

struct SkinCase {
    int skin;
    const char* bird;
    const char* background;
    const char* pipe;
};

// The scene lists the pictures in file order, so entry k of each list is file _k.
constexpr SkinCase kSkins[] = {
    {0, "bird_4", "bg_1", "pipe_1"}, {1, "bird_0", "bg_1", "pipe_1"},
    {2, "bird_2", "bg_3", "pipe_1"}, {3, "bird_1", "bg_0", "pipe_0"},
    {4, "bird_3", "bg_2", "pipe_1"},
};

TEST_F(FlapwingTest, EverySkinDressesTheSharedMaterialsFromItsRow) {
    load();
    std::map<int, SkinCase> seen;
    for (int press = 0; press < 80 && seen.size() < 5; ++press) {
        pressStart();
        const int skin = StaticDate::SkinFilePath;
        ASSERT_GE(skin, 0);
        ASSERT_LE(skin, 4);
        const SkinCase& want = kSkins[skin];
        EXPECT_EQ(stem(gm().PlayerMaterial), want.bird) << "skin " << skin;
        EXPECT_EQ(stem(gm().BackMaterial), want.background) << "skin " << skin;
        EXPECT_EQ(stem(gm().PipeMaterial), want.pipe) << "skin " << skin;
        seen[skin] = want;
    }
    EXPECT_EQ(seen.size(), 5u) << "the draw never gave some skin";

    // The renderers share the dressed materials: one dressing changes the whole course.
    EXPECT_EQ(bird().getComponent<engine::SpriteRenderer>()->material, gm().PlayerMaterial);
    int pipeRenderers = 0, backgrounds = 0;
    for (auto* r : engine().findObjectsOfType<engine::SpriteRenderer>()) {
        if (r->gameObject().name() == "pipe_up" || r->gameObject().name() == "pipe_down") {
            EXPECT_EQ(r->material, gm().PipeMaterial);
            ++pipeRenderers;
        } else if (r->gameObject().name() == "BG") {
            EXPECT_EQ(r->material, gm().BackMaterial);
            ++backgrounds;
        }
    }
    EXPECT_EQ(pipeRenderers, 4 * scenes::flapwing::kSegments);
    EXPECT_EQ(backgrounds, scenes::flapwing::kSegments);
}

TEST_F(FlapwingTest, TheGroundStripShowsTheDressedBackgroundFromTheFrameItIsDressed) {
    // Drawn: each background's copy is the size of the screen. Frame by frame through games
    // that start by themselves (as after a refresh: the start comes from a timer, after the
    // frame's updates) and change the background, the ground strip in front of the pipes shows
    // the dressed one from that same frame, and no other background holds pixels beside it.
    engine::BufferView target(engine().screenWidth(), engine().screenHeight());
    engine().render().attachTarget(&target);
    engine().setRenderingEnabled(true);
    Pano_GameBase::IsMain = false;
    int changes = 0;
    for (int game = 0; game < 20 && changes < 2; ++game) {
        load();
        const std::vector<engine::SpritePtr>& backgrounds = gm().manager->BGList;
        engine::SpriteRenderer* strip = nullptr;
        for (auto* r : engine().findObjectsOfType<engine::SpriteRenderer>())
            if (r->gameObject().name() == "GroundStrip") strip = r;
        ASSERT_NE(strip, nullptr);
        const engine::TexturePtr was = gm().BackMaterial->mainTexture;
        for (int frame = 0; frame < 36; ++frame) {
            step();
            const engine::TexturePtr& shown = gm().BackMaterial->mainTexture;
            ASSERT_EQ(strip->material->mainTexture, shown) << "game " << game << " frame " << frame;
            for (const engine::SpritePtr& b : backgrounds) {
                if (b->texture == shown) continue;
                EXPECT_EQ(b->texture->pixelBytes(), 0u)
                    << b->texture->file().stem() << " beside " << shown->file().stem();
            }
        }
        ASSERT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_MENU) << "the game did not start";
        if (gm().BackMaterial->mainTexture != was) ++changes;
    }
    EXPECT_EQ(changes, 2) << "the draw never changed the background";
    engine().render().attachTarget(nullptr);
}

TEST_F(FlapwingTest, StartDrawsEveryDifficultyAndResetsTheScore) {
    load();
    std::set<int> difficulties;
    for (int press = 0; press < 60 && difficulties.size() < 4; ++press) {
        gm().Score(9);
        pressStart();
        difficulties.insert(StaticDate::DifficultyID);
        EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_MENU);
        EXPECT_EQ(gm().Score(), 0);
        EXPECT_EQ(gm().GamePanel->SetTextName[1]->text(), "0");
    }
    EXPECT_EQ(difficulties, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(FlapwingTest, ScoreShowsInTheHudRowOne) {
    load();
    gm().Score(12);
    EXPECT_EQ(gm().score, 12);
    EXPECT_EQ(gm().GamePanel->SetTextName[1]->text(), "12");
    EXPECT_EQ(gm().GamePanel->ShowTitleName[1]->text(), "得分");
}

TEST_F(FlapwingTest, TapBeforeTheStartRoutineDoesNothing) {
    load();
    const engine::Vec3 rest = bird().transform().position();
    hold(1);
    hold(10);
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_None);
    EXPECT_EQ(body().bodyType(), engine::BodyType::Kinematic);
    EXPECT_EQ(bird().transform().position(), rest);
    EXPECT_FALSE(bird().getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(FlapwingTest, FirstTapInTheMenuBringsTheBirdToLife) {
    load();
    pressStart();
    ASSERT_EQ(body().bodyType(), engine::BodyType::Kinematic);
    step(30);  // the menu waits for the tap; the bird stays where it is
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_MENU);
    const float restY = bird().transform().position().y;
    EXPECT_FLOAT_EQ(restY, scenes::flapwing::kBirdStartY);

    hold(1);
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_PLAYING);
    EXPECT_EQ(body().bodyType(), engine::BodyType::Dynamic);
    step(30);
    EXPECT_LT(bird().transform().position().y, restY - 0.5f) << "a living bird falls";
}

TEST_F(FlapwingTest, TwoStartPressesApplyTheDifficultyTwice) {
    auto widening = [](int difficulty) {
        return difficulty == 0 ? 0.1f : difficulty == 1 ? 0.05f : 0.f;
    };
    // A seed whose two draws both widen, so that the sum shows.
    for (uint64_t seed = 1; seed < 200; ++seed) {
        engine::random().seed(seed);
        load();
        Bird_Pipe& pair = *pipes().front();
        const float up0 = pair.pipe_up->localPosition().y;
        const float down0 = pair.pipe_down->localPosition().y;
        const float gap0 = pair.boxCollider->size().y;

        // Both presses land within the panel's half-second shrink.
        pressStart();
        const int first = StaticDate::DifficultyID;
        pressStart();
        const int second = StaticDate::DifficultyID;
        if (widening(first) == 0.f || widening(second) == 0.f) continue;

        const float half = widening(first) + widening(second);
        EXPECT_NEAR(pair.pipe_up->localPosition().y, up0 + half, 1e-5f)
            << first << " then " << second;
        EXPECT_NEAR(pair.pipe_down->localPosition().y, down0 - half, 1e-5f);
        EXPECT_NEAR(pair.boxCollider->size().y, gap0 + 2.f * half, 1e-5f);
        return;
    }
    FAIL() << "no seed drew two widening difficulties";
}

}  // namespace
}  // namespace bird_test
