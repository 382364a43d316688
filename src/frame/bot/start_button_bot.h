#pragma once
// The simplest bot: presses the start panel's button once per scene load, a moment after the
// scene comes up, as a player would. Scenes without a game of their own (RasterPreview) use it
// as their bot; game bots may build on it for their first press.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace peepster {

class StartButtonBot : public engine::InputSource {
public:
    /// Seconds from the scene's load to the press.
    static constexpr double kDelay = 0.8;

    void feed(engine::Engine& engine, engine::Input& input) override;

private:
    int32_t panelId_ = 0;
    double since_ = 0.0;
    bool pressed_ = false;
};

}  // namespace peepster
