#pragma once
// Between cases that make engine after engine: the scene singleton slots emptied, so that a case
// starts as a fresh process would (a slot whose component has gone still says destroyed()).
// Benchmarks use it too.

#include "engine/core/singleton.h"

namespace test_support {

/// Unsets the SceneSingleton slot of every type in `Ts`.
template <class... Ts>
void clearSceneSlots() {
    (SceneSingleton<Ts>::SetInstance(nullptr), ...);
}

}  // namespace test_support
