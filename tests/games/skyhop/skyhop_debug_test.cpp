#include <gtest/gtest.h>
#include <cstdio>
#include "skyhop_fixture.h"
namespace skyhop_test {
TEST_F(SkyhopTest, DebugTrace) {
    load();
    for (auto p : platforms()) std::printf("platform %.3f %.3f\n", p.x, p.y);
    pressStart();
    auto dump = [&](const char* what) {
        auto p = player()->transform().position();
        std::printf("%s t=%.3f p=(%.3f,%.3f) v=(%.3f,%.3f) jump=%d score=%d over=%d L=(%.3f,%.3f) R=(%.3f,%.3f)\n", what, engine().time(), p.x, p.y,
                    body().velocity().x, body().velocity().y, controller().jumping(), gm().GameScore, gm().IsGameOver,
                    controller().nextLeft().x, controller().nextLeft().y, controller().nextRight().x, controller().nextRight().y);
    };
    dump("start");
    for (int hop = 0; hop < 6 && !gm().IsGameOver; ++hop) {
        int side = sideOfNextPlatform();
        std::printf("hop %d side %d\n", hop, side);
        const float w = static_cast<float>(engine().screenWidth());
        engine().input().queuePointerDown({side < 0 ? w * 0.25f : w * 0.75f, 100.f});
        for (int f = 0; f < 40; ++f) {
            step();
            if (f == 0) engine().input().queuePointerUp({0, 100});
            dump("f");
            if (gm().IsGameOver) break;
        }
    }
}
}
