#pragma once
// Templates registered under a resource path, for copying by name. Scene files register a
// builder per path (before the first request, e.g. where they register their scenes); the tree
// is built on the first request into the engine's template scene and lives as long as that
// engine (a new engine builds it again on its first request).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

/// Process-wide table of template builders by resource path. Main thread only.
class TemplateLibrary {
public:
    /// Fills a template root (named after the last name of the path) with children and components.
    using Builder = std::function<void(engine::GameObject& root)>;

    /// Registers (or replaces) the builder for `resourcePath`. An invalid resource path is
    /// logged and not registered.
    static void add(std::string resourcePath, Builder builder);
    /// True if a builder is registered for `resourcePath`.
    static bool has(std::string_view resourcePath);
    /// The template tree of `resourcePath`, built on first request; none if no builder is
    /// registered, the path is invalid (logged), or there is no engine.
    static engine::Ref<engine::GameObject> get(std::string_view resourcePath);
    /// Registered paths, sorted.
    static std::vector<std::string> paths();
    /// Forgets every builder and every built tree (a new module life).
    static void Clear();
};
