// The backdrop's scrolling tiles: each moves left by its speed and, once it reaches its wrap
// line, jumps ahead by the strip's whole span, keeping its place in the strip (a tile put back
// anywhere else would open a gap or overlap its neighbour). Rows with different lines and spans;
// a frame of 0.25 s moves a tile by a quarter of its speed.

#include "games/rotorace/scene/rotorace_scroll.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "rotorace_fixture.h"

namespace rotorace_test {
namespace {

TEST_F(RotorAceTest, ScrollingTilesJumpAheadByTheSpanAtTheirWrapLine) {
    load();
    struct Row {
        float speed, span, wrapAt;
    };
    for (const Row& r : {Row{4.f, 12.f, -2.f}, Row{2.f, 30.f, -7.5f}}) {
        SCOPED_TRACE(testing::Message() << "wrap at " << r.wrapAt << ", span " << r.span);
        engine::GameObject& tile = engine().activeScene()->createObject("Tile");
        auto& scroll = tile.addComponent<scenes::RotorAceScroll>();
        scroll.speed = r.speed;
        scroll.span = r.span;
        scroll.wrapAt = r.wrapAt;
        const float frame = r.speed * 0.25f;
        auto x = [&] { return tile.transform().localPosition().x; };

        // A frame short of the line: it only moves; the next one crosses and it jumps.
        tile.transform().setLocalPosition({r.wrapAt + frame + 0.5f, 1.f, 0.f});
        step(1, 0.25);
        EXPECT_FLOAT_EQ(x(), r.wrapAt + 0.5f);
        step(1, 0.25);
        EXPECT_FLOAT_EQ(x(), r.wrapAt + 0.5f - frame + r.span);
        EXPECT_EQ(tile.transform().localPosition().y, 1.f);

        // A frame that ends on the line jumps too.
        tile.transform().setLocalPosition({r.wrapAt + frame, 1.f, 0.f});
        step(1, 0.25);
        EXPECT_FLOAT_EQ(x(), r.wrapAt + r.span);
        engine().destroy(tile);
        step();
    }
}

}  // namespace
}  // namespace rotorace_test
