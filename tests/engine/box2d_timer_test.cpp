// Box2D's step profile is off: the library's own timer (clock reads all through every step) is
// replaced by the engine's, which Box2D reaches through the dynamic linker. If the library ever
// binds its timer to itself, the profile fills with times again and this fails.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

TEST(Box2dTimer, StepsOfABox2dWorldReadNoClock) {
    b2World world({0.f, -10.f});
    b2BodyDef ground;
    b2PolygonShape box;
    box.SetAsBox(5.f, 0.5f);
    world.CreateBody(&ground)->CreateFixture(&box, 0.f);
    float measured = 0.f;
    for (int i = 0; i < 20; ++i) {  // a pile of boxes: real work in every part of a step
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {0.f, 1.f + 0.6f * static_cast<float>(i)};
        def.bullet = i % 2 == 0;  // continuous collision too
        b2PolygonShape small;
        small.SetAsBox(0.25f, 0.25f);
        world.CreateBody(&def)->CreateFixture(&small, 1.f);
    }
    for (int i = 0; i < 300; ++i) {
        world.Step(1.f / 60.f, 8, 3);
        const b2Profile& p = world.GetProfile();
        measured += p.step + p.collide + p.solve + p.solveTOI + p.broadphase;
    }
    EXPECT_EQ(measured, 0.f);
}
