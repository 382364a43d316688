// Temporary smoke run of the engine core.
#include <cstdio>

#include "engine/core/engine.h"

int main() {
    engine::Engine e;
    for (int i = 1; i <= 60 * 5; ++i) {
        e.step(1.0 / 60.0);
        if (i % 60 == 0) std::printf("simulated second %d\n", i / 60);
    }
    return 0;
}
