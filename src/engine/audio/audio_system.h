#pragma once
// Placeholder until audio lands.
namespace engine {
class Engine;
class AudioSystem {
public:
    AudioSystem(Engine& engine, bool silent) : engine_(engine), silent_(silent) {}
    void update(float dt);
private:
    Engine& engine_;
    bool silent_;
};
}  // namespace engine
