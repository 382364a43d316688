#include <chrono>
#include <cstdio>
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/alloc_counter.h"
using namespace engine;
struct Mover : Component { void update() override { auto p = transform().position(); p.x -= 0.01f; transform().setPosition(p); } };
int main() {
    EngineConfig cfg; cfg.assetRoot = PEEPSTER_BENCH_ASSET_DIR;
    Engine e(cfg);
    e.setRenderingEnabled(false);
    e.sceneRegistry().add("s", [](Scene& s){ for (int i=0;i<200;++i) s.createObject("b").addComponent<Mover>(); });
    e.loadScene("s", false);
    e.step(1.0/60);
    for (int k=0;k<2;++k){
    auto t0 = std::chrono::steady_clock::now(); auto a0 = bench::allocationCount();
    for (int i=0;i<20000;++i) e.step(1.0/60);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("frame %.3f us allocs %llu\n", std::chrono::duration<double, std::micro>(t1-t0).count()/20000, (unsigned long long)(bench::allocationCount()-a0));
    // worldMatrix cost
    auto& objs = e.activeScene()->roots();
    t0 = std::chrono::steady_clock::now();
    float acc=0;
    for (int i=0;i<20000;++i) for (auto& o : objs) { o->transform().setPosition(Vec3(float(i),0,0)); acc += o->transform().worldMatrix().t.x; }
    t1 = std::chrono::steady_clock::now();
    std::printf("setpos+worldMatrix %.1f ns (%f)\n", std::chrono::duration<double, std::nano>(t1-t0).count()/20000/200, acc);
    }
}
