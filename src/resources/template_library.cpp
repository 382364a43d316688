/*
 * Keeps one process-wide table from resource path to a builder and the tree it last made.
 * Registering only stores the builder; the first get runs it in the current engine's template
 * scene, and later calls return that same tree. The table outlives engines, so builders need
 * registering only once until Clear.
 */
#include "resources/template_library.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/platform/assets.h"
#include "engine/platform/log.h"

namespace {

struct Entry {
    TemplateLibrary::Builder builder;
    // The tree built for the live engine; reads none once that engine (and its template
    // scene) is gone, which is when the next request builds it again.
    engine::Ref<engine::GameObject> built;
};

std::map<std::string, Entry, std::less<>>& table() {
    // Created on first use, so add also works from static initialisers in other source files.
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

// "ui/panels/Box" gives "Box"; a path without a slash is used whole.
std::string lastName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void TemplateLibrary::add(std::string resourcePath, Builder builder) {
    if (!engine::isValidResourcePath(resourcePath)) {
        engine::log("template path rejected: " + engine::escapeForLog(resourcePath));
        return;
    }
    // Replacing an entry also resets its built tree, so the next get runs the new builder.
    table()[std::move(resourcePath)] = Entry{std::move(builder), {}};
}

bool TemplateLibrary::has(std::string_view resourcePath) { return table().count(resourcePath) != 0; }

engine::Ref<engine::GameObject> TemplateLibrary::get(std::string_view resourcePath) {
    if (!engine::isValidResourcePath(resourcePath)) {
        engine::log("resource path rejected: " + engine::escapeForLog(resourcePath));
        return {};
    }
    auto it = table().find(resourcePath);
    engine::Engine* e = engine::Engine::currentOrNull();
    if (it == table().end() || !e) return {};
    Entry& entry = it->second;
    if (entry.built) return entry.built;
    engine::GameObject& root = e->templateScene().createTemplate(lastName(resourcePath));
    // Set before the builder runs: a builder that asks for its own path gets the unfinished root
    // instead of recursing without end.
    entry.built = &root;
    if (entry.builder) {
        try {
            entry.builder(root);
        } catch (const std::exception& ex) {
            // A half-built template is worse than none: drop it.
            engine::log("template " + engine::escapeForLog(resourcePath) + " failed to build: " + ex.what());
            e->destroy(root);
            // Cleared so this call returns none and the next request tries the builder again.
            entry.built = nullptr;
        }
    }
    return entry.built;
}

std::vector<std::string> TemplateLibrary::paths() {
    std::vector<std::string> out;
    for (const auto& [path, entry] : table()) out.push_back(path);
    return out;
}

void TemplateLibrary::Clear() { table().clear(); }
