/*
 * Plays a seeded game with rendering into a 1280x720 buffer, hops along the path until the player
 * stands on a spike platform, then hops into the spikes and writes each of the next six frames out
 * as a PNG.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/render/render_system.h"
#include "engine/render/view.h"
#include "skyhop_fixture.h"
namespace skyhop_test {
TEST_F(SkyhopTest, DebugShots) {
    engine::BufferView view(1280, 720);
    engine().render().attachTarget(&view);
    engine().setRenderingEnabled(true);
    load(); pressStart(); settle();
    int shot = 0;
    auto snap = [&](const char* tag) { view.writePng("/tmp/shd/" + std::to_string(shot++) + "_" + tag + ".png"); };
    for (int i = 0; i < 300; ++i) {
        int side = sideOfNextPlatform();
        tapSide(side); settle();
        auto* under = controller().lastPlatform();
        if (i == 6) snap("hop6");
        if (under && under->name().rfind("SpikePlatform", 0) == 0) break;
    }
    snap("onspike");
    auto* spikes = controller().lastPlatform()->findChild("Spikes");
    // Spikes left of the platform's centre need a press at x 320, left of the middle at 640.
    const int toward = spikes->transform().localPosition().x < 0 ? -1 : 1;
    engine().input().queuePointerDown({toward < 0 ? 320.f : 960.f, 144.f});
    step(); engine().input().queuePointerUp({0, 144});
    for (int f = 0; f < 6; ++f) { step(); snap("burst"); }
}
}
