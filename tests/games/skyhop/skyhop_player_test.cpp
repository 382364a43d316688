// The player as a player meets it: hops by screen half, scoring by the downward ray, the deaths
// and the reload that follows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event_center.h"
#include "skyhop_fixture.h"

namespace skyhop_test {
namespace {

class SkyhopPlayerTest : public SkyhopTest {};

TEST_F(SkyhopPlayerTest, FollowingThePathScoresOnePointPerPlatform) {
    load();
    pressStart();
    ASSERT_TRUE(settle());
    for (int hop = 1; hop <= 40; ++hop) {
        const int side = sideOfNextPlatform();
        ASSERT_NE(side, 0) << "hop " << hop;
        tapSide(side);
        ASSERT_TRUE(settle()) << "hop " << hop;
        ASSERT_FALSE(gm().IsGameOver) << "hop " << hop;
        EXPECT_EQ(gm().GameScore, hop);
    }
}

}  // namespace
}  // namespace skyhop_test
