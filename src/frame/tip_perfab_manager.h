#pragma once
// Short messages that float up from the middle of the manager's area and vanish, from a pool.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Scene data of TipPerfabManager: what a copy of it keeps (see engine::Component).
struct TipPerfabManagerData {
    /// Template of one tip: an object with a child "Text" that carries a Text (scene data).
    engine::Ref<engine::GameObject> TipPerfab;
};

/// Floating tips. Reach it as SceneSingleton<TipPerfabManager>::Instance().
class TipPerfabManager
    : public engine::ComponentWith<TipPerfabManagerData, SceneSingleton<TipPerfabManager>> {
public:
    /// Seconds a tip takes to rise.
    static constexpr float kRiseSeconds = 1.2f;

    /// The pool: every tip made so far, in creation order. Active = in use.
    std::vector<engine::Ref<engine::GameObject>> TipPerfabOjb;

    TipPerfabManager() = default;

    /// Shows `tip` on the first free pool object, or on a new copy of TipPerfab under this
    /// object when every one is in use. The pool only grows.
    void TipError(std::string tip);
    /// Starts one tip's flight: local position 0, text `tip`, local y to H over 1.2 s (H = screen
    /// height / 6 full-screen, / 4 otherwise), then the tip deactivates (back to the pool).
    void RnuTip(engine::Transform& tran, std::string tip);
};
