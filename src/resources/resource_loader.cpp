/*
 * Turns load requests into engine calls or direct file reads. A single resource goes to the
 * sprite, texture, audio, text or template source its type selects. A folder request first works
 * out a list of resource paths and then sends each one through the same single-resource path.
 * Bundle requests instead resolve the name to a file inside the bundle's own root and read that
 * file directly. Results travel as AnyAsset, and the stored type must be exactly the handle type
 * of the request, or assetCast gives none.
 */
#include "resources/resource_loader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_length.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "resources/template_library.h"

namespace fs = std::filesystem;

namespace {

// Sprites and textures share one kind because both are made from the same image files. Templates
// have no files behind them, so they give nullopt, and callers must deal with that before using
// the kind to search a disk root.
std::optional<engine::AssetKind> kindOf(AssetType type) {
    switch (type) {
        case AssetType::Sprite:
        case AssetType::Texture:
            return engine::AssetKind::Sprite;
        case AssetType::AudioClip:
            return engine::AssetKind::Audio;
        case AssetType::Text:
            return engine::AssetKind::Text;
        case AssetType::Template:
            return std::nullopt;
    }
    return std::nullopt;
}

// The comparison is case-sensitive and includes the dot: "icon.png" matches the Sprite kind,
// "icon.PNG" does not.
bool hasExtensionOf(engine::AssetKind kind, const fs::path& file) {
    const std::string ext = file.extension().string();
    switch (kind) {
        case engine::AssetKind::Sprite: return ext == ".svg" || ext == ".png";
        case engine::AssetKind::Audio: return ext == ".wav" || ext == ".ogg";
        case engine::AssetKind::Text: return ext == ".txt" || ext == ".json";
    }
    return false;
}

// Binary mode keeps the bytes as they are on disk, with no newline translation. An empty file
// gives an empty string, while nullopt means the file could not be opened.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        engine::log("asset read failed: " + engine::escapeForLog(file.string()));
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The resource paths of every asset of `kind` in the folder `path` (recursively), sorted.
std::vector<std::string> resourcesInFolder(const engine::AssetRoot& root, std::string_view path,
                                           engine::AssetKind kind) {
    // The set sorts the paths and merges files that differ only by extension: "ui/a.png" and
    // "ui/a.svg" both become "ui/a" and are listed once.
    std::set<std::string> found;
    const fs::path folder = root.root() / path;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {};
    // The error_code overloads keep file-system errors from throwing. An error while advancing
    // ends the walk with what was found so far; an error on one entry only skips it, since the
    // next increment sets ec afresh.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !hasExtensionOf(kind, it->path())) continue;
        // Taken relative to the asset root, not to the folder, so that each result can be passed
        // to loadResourceOf unchanged.
        fs::path rel = fs::relative(it->path(), root.root(), ec);
        if (ec) continue;
        // Resource paths carry no extension: "ui/icon.png" becomes "ui/icon". Only the last
        // extension goes, so "a.b.png" becomes "a.b".
        rel.replace_extension();
        // Files whose names are no resource path (a back-slash or a control character in the
        // name) cannot be asked for by name either, so they are not part of the folder's resources.
        const std::string resourcePath = rel.generic_string();
        if (engine::isValidResourcePath(resourcePath)) found.insert(resourcePath);
    }
    return {found.begin(), found.end()};
}

}  // namespace

void ResourceLoader::LoadScene(std::string_view sceneName, bool isAdditive) {
    engine::Engine::current().loadScene(sceneName, isAdditive);
}

std::shared_ptr<engine::SceneLoad> ResourceLoader::LoadSceneAsync(std::string_view sceneName, bool isAdditive) {
    return engine::Engine::current().loadSceneAsync(sceneName, isAdditive);
}

std::shared_ptr<AssetBundleCreateRequest> ResourceLoader::LoadFromMemoryAsync(std::string_view path) {
    // Opening a folder manifest is cheap, so the work happens now; only the completion waits
    // for the next frame, as callers of an asynchronous load expect.
    const engine::Engine* e = engine::Engine::currentOrNull();
    // With an engine at frame 10 the request is given frame 11; with no engine it is given 0. A
    // bundle that did not open is passed on as null inside a request that is itself not null.
    return std::make_shared<AssetBundleCreateRequest>(LoadFromFile(path), e ? e->frameCount() + 1 : 0);
}

AssetBundlePtr ResourceLoader::LoadFromFile(std::string_view path) {
    if (path.empty()) return nullptr;
    return AssetBundle::open(fs::path(std::string(path)));
}

AnyAsset ResourceLoader::loadResourceOf(AssetType type, std::string_view path) {
    engine::Engine& e = engine::Engine::current();
    switch (type) {
        case AssetType::Sprite:
            return engine::loadSprite(path);
        case AssetType::Texture:
            return engine::loadTexture(path);
        case AssetType::AudioClip:
            return e.audio().loadClip(path);
        case AssetType::Text: {
            // A missing text still returns an AnyAsset holding a null handle, which assetCast
            // turns into the same none as an empty one.
            std::shared_ptr<TextAsset> asset;
            if (auto text = e.assets().loadText(path)) asset = std::make_shared<TextAsset>(TextAsset{std::move(*text)});
            return asset;
        }
        case AssetType::Template:
            return TemplateLibrary::get(path);
    }
    return {};
}

std::vector<AnyAsset> ResourceLoader::loadResourcesOf(AssetType type, std::string_view path) {
    std::vector<AnyAsset> out;
    // Checked before the path is joined to the root folder on disk or compared with template
    // paths.
    if (!engine::isValidResourcePath(path)) {
        engine::log("resource path rejected: " + engine::escapeForLog(path));
        return out;
    }
    std::vector<std::string> paths;
    if (type == AssetType::Template) {
        // The slash keeps the match on whole path names: "ui" takes "ui" itself and "ui/panel",
        // but not "uikit/panel".
        const std::string prefix = std::string(path) + "/";
        for (std::string& p : TemplateLibrary::paths())
            if (p == path || p.starts_with(prefix)) paths.push_back(std::move(p));
    } else {
        // Safe to dereference because Template, the one type without a kind, was handled in the
        // branch above.
        const engine::AssetKind kind = *kindOf(type);
        const engine::AssetRoot& root = engine::Engine::current().assets();
        paths = resourcesInFolder(root, path, kind);
        // A single resource is also "every asset at that path".
        if (paths.empty() && root.find(path, kind)) paths.emplace_back(path);
    }
    // An entry may hold a null handle when its load fails; BaseLoader::loadResources drops those
    // while casting.
    for (const std::string& p : paths) {
        AnyAsset a = loadResourceOf(type, p);
        out.push_back(std::move(a));
    }
    return out;
}

AnyAsset ResourceLoader::loadABResourceOf(AssetBundle& ab, AssetType type, std::string_view name) {
    const std::optional<std::string> inside = ab.resourcePathOf(name);
    const std::optional<engine::AssetKind> kind = kindOf(type);
    // Template requests end here, since they have no asset kind; so does a name the bundle does
    // not map to a path.
    if (!inside || !kind) return {};
    const std::optional<fs::path> file = ab.root().find(*inside, *kind);
    if (!file) return {};
    AnyAsset result;
    switch (type) {
        case AssetType::Text: {
            std::shared_ptr<TextAsset> asset;
            if (auto text = readFile(*file)) asset = std::make_shared<TextAsset>(TextAsset{std::move(*text)});
            result = asset;
            break;
        }
        case AssetType::AudioClip: {
            std::shared_ptr<engine::AudioClip> clip;
            const engine::ClipLength length = engine::readClipLength(*file);
            // Only an Invalid status refuses the clip. Any other status still makes one, with
            // whatever length was read.
            if (length.status != engine::ClipLength::Status::Invalid)
                clip = std::make_shared<engine::AudioClip>(std::string(name), *file, length.seconds);
            else
                engine::log("asset bundle: cannot load " + engine::escapeForLog(file->string()) + ": " + length.reason);
            result = clip;
            break;
        }
        case AssetType::Sprite:
            result = engine::makeSprite(engine::Texture::fromFile(*file), 100.f, std::string(name));
            break;
        case AssetType::Texture:
            result = engine::Texture::fromFile(*file);
            break;
        // Not reached, because the kind check above has already returned; the case keeps the
        // switch complete over AssetType.
        case AssetType::Template:
            break;
    }
    if (result.has_value()) ab.remember(result);
    return result;
}
