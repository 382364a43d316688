#pragma once
// Placeholder until the physics bridge lands.
namespace engine {
class Engine;
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    void step(float dt);
private:
    Engine& engine_;
};
}  // namespace engine
