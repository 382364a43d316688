#pragma once
// Placeholder until rendering lands.
namespace engine {
class Engine;
class RenderSystem {
public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}
    void render();
private:
    Engine& engine_;
};
}  // namespace engine
