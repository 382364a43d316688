// The end of a game: pipe contacts, the death sounds, the restart.

#include "engine/ui/text.h"
#include "flapwing_fixture.h"
#include "games/flapwing/flapwing_pipe_up_or_down.h"

namespace bird_test {
namespace {

engine::AudioSource& sound(engine::Engine& e, const char* path) {
    return *e.findByName("Sounds")->find(path)->getComponent<engine::AudioSource>();
}

TEST_F(FlapwingTest, PipeContactBeforePlayDoesNothing) {
    const Bird_GameState states[] = {Bird_GameState::GAMESTATE_None,
                                     Bird_GameState::GAMESTATE_MENU};
    for (Bird_GameState state : states) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state));
        load();
        if (state == Bird_GameState::GAMESTATE_MENU) pressStart();
        ASSERT_EQ(gm().GameState(), state);
        auto& contacts = bird().addComponent<ContactCounter>();
        const auto scene = sceneMarker();
        // Dropped without the tap, the bird lands on the ground bound, which kills like a pipe.
        body().setBodyType(engine::BodyType::Dynamic);
        bool hitPlayed = false;
        for (int i = 0; i < 240; ++i) {
            step();
            hitPlayed |= sound(engine(), "Hit").isPlaying();
        }
        EXPECT_GE(contacts.count, 1);
        EXPECT_EQ(gm().GameState(), state);
        EXPECT_FALSE(hitPlayed);
        EXPECT_FALSE(scene.destroyed()) << "no restart";
    }
}

TEST_F(FlapwingTest, ContactsDuringTheDeathSoundsStartNoSecondEnding) {
    startPlaying();
    auto& contacts = bird().addComponent<ContactCounter>();
    ASSERT_TRUE(stepUntil([&] { return gm().GameState() == Bird_GameState::GAMESTATE_END; }, 3.0));
    const auto scene = sceneMarker();
    const double deathTime = engine().time();
    engine::AudioSource& hit = sound(engine(), "Hit");
    engine::AudioSource& die = sound(engine(), "Die");
    const double hitLength = hit.clip->seconds();
    const double dieLength = die.clip->seconds();
    ASSERT_GT(hitLength, 0.1);
    ASSERT_GT(dieLength, 0.1);
    EXPECT_TRUE(hit.isPlaying());

    // Lift the dead bird a little, twice, so that it lands again during each sound.
    const engine::Vec3 rest = bird().transform().position();
    float lastHitTime = 0.f;
    int dieStarts = 0;
    bool diePlaying = false;
    bool lifted[2] = {false, false};
    double reloadTime = -1;
    int touchdowns = 0;  // read while the bird lives: the reload takes its counter with it
    while (engine().time() < deathTime + hitLength + dieLength + 1.0) {
        const double since = engine().time() - deathTime;
        for (int k = 0; k < 2; ++k) {
            if (!lifted[k] && since > (k == 0 ? 0.02 : hitLength + 0.02)) {
                bird().transform().setPosition({rest.x, rest.y + 0.15f, rest.z});
                body().setVelocity({0.f, 0.f});
                lifted[k] = true;
            }
        }
        touchdowns = contacts.count;
        step();
        if (scene.destroyed()) {
            reloadTime = engine().time();
            break;
        }
        if (hit.isPlaying()) {
            EXPECT_GE(hit.time(), lastHitTime) << "the hit sound started again";
            lastHitTime = hit.time();
        }
        if (die.isPlaying() && !diePlaying) ++dieStarts;
        diePlaying = die.isPlaying();
    }
    EXPECT_GE(touchdowns, 3) << "the bird touched down again during both sounds";
    EXPECT_EQ(dieStarts, 1);
    ASSERT_GT(reloadTime, 0) << "no restart";
    // The load is asked for when the death sound ends and comes up at the next frame.
    EXPECT_NEAR(reloadTime - deathTime, hitLength + dieLength, 3 * kStep + 1e-6);

    // One restart only: the new scene stays.
    const auto restarted = sceneMarker();
    step(120);
    EXPECT_FALSE(restarted.destroyed());
}

TEST_F(FlapwingTest, AfterADeathTheSceneReloadsAndTheNextGameStartsByItself) {
    startPlaying();
    gm().Score(5);
    ASSERT_TRUE(stepUntil([&] { return gm().GameState() == Bird_GameState::GAMESTATE_END; }, 3.0));
    EXPECT_TRUE(Pano_GameBase::IsMain) << "nothing changes before the sounds are over";
    const auto scene = sceneMarker();
    ASSERT_TRUE(stepUntil([&] { return scene.destroyed(); }, 3.0));
    const double reloaded = engine().time();
    EXPECT_EQ(engine().activeSceneName(), "Flapwing");
    EXPECT_FALSE(Pano_GameBase::IsMain);
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_None);
    EXPECT_EQ(gm().Score(), 0);

    ASSERT_TRUE(stepUntil([&] { return gm().GameState() == Bird_GameState::GAMESTATE_MENU; }, 2.0));
    EXPECT_NEAR(engine().time() - reloaded, 0.5, kStep + 1e-6);
    EXPECT_EQ(gm().GamePanel->SetTextName[1]->text(), "0");
    // Waiting for its first tap, as after a press of the start button.
    step(60);
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_MENU);
    hold(1);
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_PLAYING);
}

TEST_F(FlapwingTest, LeavingAGapAfterDeathStillScores) {
    startPlaying();
    // Into the first pair's gap, just under the upper pipe, climbing into it.
    Bird_Pipe* pair = nullptr;
    for (Bird_Pipe* p : pipes())
        if (p->transform().position().x > bird().transform().position().x &&
            (!pair || p->transform().position().x < pair->transform().position().x))
            pair = p;
    ASSERT_NE(pair, nullptr);
    const engine::Rect gap = pair->boxCollider->bounds();
    bird().transform().setPosition({gap.center().x - 0.2f, gap.yMax() - 0.25f, 0.f});
    body().setVelocity({0.f, 0.f});
    hold(1);
    ASSERT_TRUE(stepUntil([&] { return gm().GameState() == Bird_GameState::GAMESTATE_END; }, 0.5));
    EXPECT_EQ(gm().Score(), 0);
    // The dead bird drifts on out of the gap.
    body().setVelocity({3.f, 0.f});
    ASSERT_TRUE(stepUntil([&] { return gm().Score() == 1; }, 1.0));
    EXPECT_EQ(gm().GameState(), Bird_GameState::GAMESTATE_END);
    EXPECT_EQ(gm().GamePanel->SetTextName[1]->text(), "1");
    EXPECT_TRUE(pair->getComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace bird_test
