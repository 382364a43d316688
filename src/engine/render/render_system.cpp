#include "engine/render/render_system.h"
namespace engine {
void RenderSystem::render() { (void)engine_; }
}  // namespace engine
