#pragma once
// The asset types the resource manager hands out, and the handle each one comes in.

#include <any>
#include <memory>
#include <string>

#include "engine/core/ref.h"

namespace engine {
struct Sprite;
class Texture;
class AudioClip;
class GameObject;
}  // namespace engine

/// A text resource (.txt or .json under the asset root, or a text asset of a bundle).
struct TextAsset {
    std::string text;
};

/// A template tree (a dormant GameObject registered under a resource path, see TemplateLibrary).
using GameObjectTemplate = engine::GameObject;

/// Which kind of asset a request is for.
enum class AssetType { Sprite, Texture, AudioClip, Text, Template };

/// How each asset type is handed out. Only these types can be loaded.
template <class T>
struct AssetTraits;

template <>
struct AssetTraits<engine::Sprite> {
    using Handle = std::shared_ptr<engine::Sprite>;
    static constexpr AssetType kType = AssetType::Sprite;
};
template <>
struct AssetTraits<engine::Texture> {
    using Handle = std::shared_ptr<engine::Texture>;
    static constexpr AssetType kType = AssetType::Texture;
};
template <>
struct AssetTraits<engine::AudioClip> {
    using Handle = std::shared_ptr<engine::AudioClip>;
    static constexpr AssetType kType = AssetType::AudioClip;
};
template <>
struct AssetTraits<TextAsset> {
    using Handle = std::shared_ptr<TextAsset>;
    static constexpr AssetType kType = AssetType::Text;
};
/// Templates come as a weak handle: the template tree lives in the engine's template scene.
template <>
struct AssetTraits<engine::GameObject> {
    using Handle = engine::Ref<engine::GameObject>;
    static constexpr AssetType kType = AssetType::Template;
};

/// The handle of asset type T: a shared_ptr, or a Ref for templates. Empty means none.
template <class T>
using AssetHandle = typename AssetTraits<T>::Handle;

/// An asset of any type as the loaders pass it around: empty, or an AssetHandle<T>.
using AnyAsset = std::any;

/// The asset inside `a` if it holds a T (possibly none); none for another type or empty.
template <class T>
AssetHandle<T> assetCast(const AnyAsset& a) {
    if (const auto* h = std::any_cast<AssetHandle<T>>(&a)) return *h;
    return AssetHandle<T>{};
}
