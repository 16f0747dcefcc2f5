#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonAsset.h"

namespace Engine {
class AssetBundle;
}  // namespace Engine

namespace Quintara::Content {

// How a configuration type is read out of a bundle. A specialisation names the folder its JSON
// entries lie in (the type's name: "CampaignConfig/<name>.json") and reads one entry:
//
//   template <> struct BundleAssetTraits<MyConfig> {
//       static constexpr std::string_view Folder = "MyConfig";
//       // Throws on a malformed record; `bundle` is the bundle the entry came from.
//       static std::shared_ptr<MyConfig> Read(const Engine::JsonAsset& asset, const Engine::AssetBundle& bundle);
//   };
//
// Engine asset types (TextAsset, JsonAsset, SpriteAsset …) need none: they load as they are.
template <class T>
struct BundleAssetTraits;

template <class T>
concept EngineAssetType = std::is_base_of_v<Engine::Asset, T>;

template <class T>
concept ConfigAssetType =
    !EngineAssetType<T> && requires(const Engine::JsonAsset& asset, const Engine::AssetBundle& bundle) {
    { BundleAssetTraits<T>::Folder } -> std::convertible_to<std::string_view>;
    { BundleAssetTraits<T>::Read(asset, bundle) } -> std::convertible_to<std::shared_ptr<T>>;
};

template <class T>
concept BundleAssetType = EngineAssetType<T> || ConfigAssetType<T>;

// Which assets of a bundle a load asks for.
struct AssetQuery {
    // Empty for every asset that matches; otherwise the first asset of that entry path, file name
    // or name without extension.
    std::string assetKey;
    // Only entries under "<folder>/" when not empty.
    std::string folder;
    // Only assets for which it holds.
    bool (*accepts)(const Engine::Asset&) = nullptr;
};

namespace BundleAssetDetail {

// The assets of `all` that the query selects, in bundle order (at most one with a key).
std::vector<std::shared_ptr<Engine::Asset>> Select(const std::vector<std::shared_ptr<Engine::Asset>>& all,
                                                   const AssetQuery& query);
// Logs that an entry could not be read as the named type.
void LogUnreadable(const Engine::Asset& asset, std::string_view typeName, std::string_view reason);
bool IsJson(const Engine::Asset& asset);

template <class T>
bool IsA(const Engine::Asset& asset) {
    return dynamic_cast<const T*>(&asset) != nullptr;
}

template <BundleAssetType T>
AssetQuery QueryFor(std::string assetKey) {
    if constexpr (EngineAssetType<T>)
        return AssetQuery{std::move(assetKey), {}, &IsA<T>};
    else
        return AssetQuery{std::move(assetKey), std::string(BundleAssetTraits<T>::Folder), &IsJson};
}

// The selected assets as T; an entry that cannot be read is logged and left out.
template <BundleAssetType T>
std::vector<std::shared_ptr<T>> Convert(const std::vector<std::shared_ptr<Engine::Asset>>& assets,
                                        const Engine::AssetBundle& bundle) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& asset : assets) {
        if constexpr (EngineAssetType<T>) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(typed));
        } else {
            try {
                if (auto typed = BundleAssetTraits<T>::Read(static_cast<const Engine::JsonAsset&>(*asset), bundle))
                    out.push_back(std::move(typed));
            } catch (const std::exception& error) {
                LogUnreadable(*asset, BundleAssetTraits<T>::Folder, error.what());
            }
        }
    }
    return out;
}

}  // namespace BundleAssetDetail

}  // namespace Quintara::Content
