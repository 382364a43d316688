// The player model's skills and dice: the three skills in their order (the child slowest,
// coarsest and most often blind), unknown names refused, and dice that repeat for a seed and
// spread as asked.

#include "frame/bot/bot_skill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using peepster::BotDice;
using peepster::BotSkill;

TEST(BotSkill, TheSkillsGoFromChildToExpertAndOtherNamesAreRefused) {
    const auto child = BotSkill::byName("child", 5);
    const auto adult = BotSkill::byName("adult", 5);
    const auto expert = BotSkill::byName("expert", 5);
    ASSERT_TRUE(child && adult && expert);
    EXPECT_NEAR(child->reactionSeconds, 0.35f, 0.03f);
    for (const auto& [slower, quicker] : {std::pair{*child, *adult}, std::pair{*adult, *expert}}) {
        EXPECT_GT(slower.reactionSeconds, quicker.reactionSeconds) << slower.name;
        EXPECT_GT(slower.aimError, quicker.aimError) << slower.name;
        EXPECT_GT(slower.timingError, quicker.timingError) << slower.name;
        EXPECT_GT(slower.missChance, quicker.missChance) << slower.name;
        EXPECT_TRUE(slower.modelled());
    }
    EXPECT_EQ(child->seed, 5u);
    for (const char* name : {"", "Child", "toddler", "expert "})
        EXPECT_FALSE(BotSkill::byName(name)) << name;
    EXPECT_FALSE(BotSkill{}.modelled());
}

TEST(BotDice, RepeatForASeedAndSpreadAsAsked) {
    BotDice a(42), b(42), c(43);
    std::vector<float> draws;
    bool differs = false;
    for (int i = 0; i < 20000; ++i) {
        const float x = a.normal(0.5f);
        EXPECT_EQ(x, b.normal(0.5f));
        differs = differs || x != c.normal(0.5f);
        draws.push_back(x);
    }
    EXPECT_TRUE(differs);
    double sum = 0, squares = 0;
    for (float x : draws) sum += x;
    const double mean = sum / draws.size();
    for (float x : draws) squares += (x - mean) * (x - mean);
    EXPECT_NEAR(mean, 0.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / draws.size()), 0.5, 0.02);

    int hits = 0;
    for (int i = 0; i < 20000; ++i) hits += a.chance(0.12f) ? 1 : 0;
    EXPECT_NEAR(hits / 20000.0, 0.12, 0.01);
    // No chance and no spread draw nothing: the sequence goes on where it was.
    BotDice d(7), e(7);
    EXPECT_FALSE(d.chance(0.f));
    EXPECT_EQ(d.normal(0.f), 0.f);
    EXPECT_EQ(d.uniform(), e.uniform());
}

}  // namespace
