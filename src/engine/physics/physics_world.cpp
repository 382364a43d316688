#include "engine/physics/physics_world.h"
namespace engine {
void PhysicsWorld::step(float) { (void)engine_; }
}  // namespace engine
