// Pipe pairs: the gap by difficulty, random heights, the glide.

#include <cmath>

#include "flapwing_fixture.h"

namespace bird_test {
namespace {

// One row of the table: a difficulty, how often it is applied to the same pair, and the expected
// effect.
struct DifficultyCase {
    int index;
    int applications;
    float halfWidening;  // per pipe, summed over the applications
    bool glides;
};

// Widening adds up over applications, so difficulty 0 applied twice moves each pipe by 0.2.
// Indices outside 0 to 3, here 7 and -1, must change nothing.
constexpr DifficultyCase kDifficulties[] = {
    {0, 1, 0.1f, false}, {0, 2, 0.2f, false}, {1, 1, 0.05f, false}, {1, 2, 0.1f, false},
    {2, 1, 0.f, false},  {2, 2, 0.f, false},  {3, 1, 0.f, true},    {3, 2, 0.f, true},
    {7, 1, 0.f, false},  {-1, 1, 0.f, false},
};

TEST_F(FlapwingTest, DifficultyWidensTheGapOrMakesThePairGlide) {
    load();
    for (const DifficultyCase& c : kDifficulties) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.index << " x" << c.applications);
        load();  // a fresh course for each case
        // The shared difficulty is set along with the argument, because other pipe methods take no
        // argument and depend on it.
        StaticDate::DifficultyID = c.index;
        Bird_Pipe& pair = *pipes().front();
        const engine::Vec3 at = pair.transform().localPosition();
        const float up = pair.pipe_up->localPosition().y;
        const float down = pair.pipe_down->localPosition().y;
        const engine::Vec2 gap = pair.boxCollider->size();

        for (int i = 0; i < c.applications; ++i) pair.SetUpOrDown(c.index);

        EXPECT_NEAR(pair.pipe_up->localPosition().y, up + c.halfWidening, 1e-5f);
        EXPECT_NEAR(pair.pipe_down->localPosition().y, down - c.halfWidening, 1e-5f);
        // The scoring box grows by both pipes' shares: 0.2 per pipe makes it 0.4 taller.
        EXPECT_NEAR(pair.boxCollider->size().y, gap.y + 2.f * c.halfWidening, 1e-5f);
        EXPECT_EQ(pair.boxCollider->size().x, gap.x);
        EXPECT_EQ(pair.transform().localPosition().x, at.x);
        // Gliding puts the pair at the low end at once, before any frame has run.
        EXPECT_EQ(pair.transform().localPosition().y, c.glides ? Bird_Pipe::kLowY : at.y);

        // A gliding pair is on its way up a second later; the others stay put.
        step(60);
        const float y = pair.transform().localPosition().y;
        if (c.glides) {
            EXPECT_GT(y, Bird_Pipe::kLowY);
        } else {
            EXPECT_EQ(y, at.y);
        }
    }
}

TEST_F(FlapwingTest, RandomHeightStaysInItsBandAndSparesGlidingPairs) {
    load();
    Bird_Pipe& pair = *pipes().front();
    // With difficulty 3 the height would be left alone, so a non-gliding one is needed for the
    // draws.
    StaticDate::DifficultyID = 0;
    // Both start beyond the opposite end of the band, so the first draw replaces them.
    float lo = 1.f, hi = -1.f;
    for (int i = 0; i < 400; ++i) {
        const engine::Vec3 before = pair.transform().localPosition();
        pair.RandomGeneratePosition();
        const engine::Vec3 after = pair.transform().localPosition();
        ASSERT_GE(after.y, Bird_Pipe::kLowY);
        ASSERT_LE(after.y, Bird_Pipe::kHighY);
        ASSERT_EQ(after.x, before.x);
        ASSERT_EQ(after.z, before.z);
        lo = std::min(lo, after.y);
        hi = std::max(hi, after.y);
    }
    // Staying inside the band is not enough: a constant height would do that, so the draws must
    // also come close to both ends.
    EXPECT_LT(lo, -0.38f);
    EXPECT_GT(hi, -0.12f);

    StaticDate::DifficultyID = 3;
    // A height between the two ends, so a jump to either of them would show.
    pair.transform().setLocalPosition({pair.transform().localPosition().x, -0.27f, 0.f});
    pair.RandomGeneratePosition();
    EXPECT_EQ(pair.transform().localPosition().y, -0.27f);
}

struct LegCase {
    float startY;
    float target;  // NAN: nothing starts
};

// A leg starts only from an end or beyond it: from -0.1 and above it goes down, from -0.4 and
// below it goes up. In between, even at -0.11, nothing starts.
const LegCase kLegs[] = {
    {-0.1f, Bird_Pipe::kLowY},
    {0.5f, Bird_Pipe::kLowY},
    {-0.4f, Bird_Pipe::kHighY},
    {-1.f, Bird_Pipe::kHighY},
    {-0.25f, NAN},
    {-0.11f, NAN},
};

TEST_F(FlapwingTest, EachGlideLegRunsFiveToTenSecondsToTheOtherEnd) {
    constexpr double dt = 0.05;
    for (const LegCase& c : kLegs) {
        SCOPED_TRACE(testing::Message() << "from " << c.startY);
        load();
        Bird_Pipe& pair = *pipes().front();
        pair.transform().setLocalPosition({pair.transform().localPosition().x, c.startY, 0.f});
        pair.MoveGeneratePosition();
        if (std::isnan(c.target)) {
            // 200 steps of 0.05 s are 10 s, as long as the longest leg.
            step(200, dt);
            EXPECT_EQ(pair.transform().localPosition().y, c.startY);
            continue;
        }
        double t = 0;
        // The limit of 11 s ends the loop for a pair that never arrives, and the upper bound below
        // then fails.
        while (std::fabs(pair.transform().localPosition().y - c.target) > 1e-6f && t < 11) {
            step(1, dt);
            t += dt;
        }
        EXPECT_GE(t, 5.0 - 1e-9);
        // Arrival is noticed only at the end of a step, so a 10 s leg may be measured one step
        // late. The tiny extra absorbs rounding in the summed time.
        EXPECT_LE(t, 10.0 + dt + 1e-9);
    }
}

TEST_F(FlapwingTest, GlidingPairsGoUpAndDownWithoutEnd) {
    load();
    StaticDate::DifficultyID = 3;
    Bird_Pipe& pair = *pipes().front();
    pair.SetUpOrDown(3);
    int ends = 0;
    // The pair has just been put at the low end, so the first end to count is the high one.
    bool atLow = true;
    for (int i = 0; i < 1800; ++i) {  // 90 s
        step(1, 0.05);
        const float y = pair.transform().localPosition().y;
        ASSERT_GE(y, Bird_Pipe::kLowY - 1e-5f);
        ASSERT_LE(y, Bird_Pipe::kHighY + 1e-5f);
        const bool low = y <= Bird_Pipe::kLowY + 1e-5f;
        const bool high = y >= Bird_Pipe::kHighY - 1e-5f;
        // Only the end opposite the last one counts, so several frames spent at one end add a
        // single count.
        if ((atLow && high) || (!atLow && low)) {
            ++ends;
            atLow = low;
        }
        // Recycling leaves a gliding pair alone.
        if (i % 100 == 0) {
            // Called every 100 steps, or 5 s, to catch the pair at different points of its legs.
            pair.RandomGeneratePosition();
            ASSERT_EQ(pair.transform().localPosition().y, y);
        }
    }
    // 90 s of legs of 5 to 10 s.
    EXPECT_GE(ends, 8);
    // 90 s hold at most 18 legs of 5 s and at least 9 of 10 s. The lower bound of 8 leaves one leg
    // for time lost at the turns.
    EXPECT_LE(ends, 18);
}

}  // namespace
}  // namespace bird_test
