// Box2D short of memory: the world draws on its reserve and stays whole, the step reports the
// shortage with std::bad_alloc, later steps keep out of Box2D until the heap has room, and then
// the world goes on as if nothing had happened and, when it ends, gives every reserved block back.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box2d_memory.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/log.h"

using namespace engine;

namespace {

std::atomic<bool> heapRefuses{false};
std::atomic<int> refused{0};

void* starvable(std::size_t size) {
    if (heapRefuses) {
        ++refused;
        return nullptr;
    }
    return ::operator new(size, std::nothrow);
}

int landings = 0;

class Landing : public Component {
public:
    void onCollisionEnter(Collision2D& c) override {
        if (c.gameObject->name() == "ground") ++landings;
    }
};

class Box2DMemory : public ::testing::Test {
protected:
    Box2DMemory() {
        Log::setStderr(false);
        detail::setBox2DAllocate(&starvable);
        engine_->setRenderingEnabled(false);
        engine_->sceneRegistry().add("physics", [](Scene&) {});
        engine_->loadScene("physics", false);
        engine_->step(Engine::kFixedStep);
        GameObject& ground = engine_->activeScene()->createObject("ground");
        ground.addComponent<BoxCollider2D>(Vec2{400.f, 1.f}, false);
    }
    ~Box2DMemory() override {
        heapRefuses = false;
        detail::setBox2DAllocate(nullptr);
        Log::setStderr(true);
    }

    // A row of `n` boxes from column `first` on, falling onto the ground, each a body of its own.
    void dropBoxes(int first, int n, float height) {
        for (int i = first; i < first + n; ++i) {
            GameObject& o = engine_->activeScene()->createObject("box");
            o.transform().setPosition({-199.f + 1.2f * static_cast<float>(i), height, 0.f});
            o.addComponent<Rigidbody2D>(BodyType::Dynamic);
            o.addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f}, false);
            o.addComponent<Landing>();
        }
    }

    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

TEST_F(Box2DMemory, AShortStepFailsTheWorldWaitsForRoomThenLandsEveryBox) {
    dropBoxes(0, 20, 2.f);
    engine_->step(Engine::kFixedStep);
    EXPECT_EQ(detail::box2dReserveInUse(), 0u);

    // Hundreds of new bodies need new blocks, a taller tree and longer move buffers.
    heapRefuses = true;
    dropBoxes(20, 300, 4.f);
    EXPECT_THROW(engine_->step(Engine::kFixedStep), std::bad_alloc);
    EXPECT_GT(refused.load(), 0);
    const size_t held = detail::box2dReserveInUse();
    EXPECT_GT(held, 0u);
    EXPECT_LT(held, detail::kBox2DReserveBytes);
    EXPECT_EQ(engine_->physics().stats().box2dBodies, 321) << "every body got its blocks";

    // Still no room: the steps fail without taking more of the reserve.
    for (int i = 0; i < 5; ++i) EXPECT_THROW(engine_->step(Engine::kFixedStep), std::bad_alloc);
    EXPECT_EQ(detail::box2dReserveInUse(), held);

    // Room again: the world steps on, and every box comes down on the ground.
    heapRefuses = false;
    landings = 0;
    for (int i = 0; i < 240; ++i) engine_->step(Engine::kFixedStep);
    EXPECT_EQ(landings, 320);

    // Box2D keeps its blocks for the world's life; the world's end gives the reserved ones back.
    engine_.reset();
    EXPECT_EQ(detail::box2dReserveInUse(), 0u);
}

}  // namespace
