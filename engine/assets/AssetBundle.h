#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleRequest.h"

namespace Engine {

class AsyncOperation;
enum class LoadSceneMode;
struct BundleContents;

// A loaded bundle file (see BundleReader for the format and the checks). A bundle read from a file
// is named after the file ("campaign_a"); its scenes resolve to the scene builders registered under
// (bundle name, scene name). Every asset is read when the bundle loads, so a damaged bundle fails its
// load as a whole and never half-way through a game screen.
//
// Assets are found by full entry path ("levels/level_001.json"), by file name ("level_001.json")
// or by name without extension ("level_001"), the first match in entry order.
class AssetBundle {
public:
    // Null on failure; the reason is logged and, when `error` is given, stored there.
    // An expected CRC32 of 0 skips the check.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::uint32_t crc = 0,
                                                     std::string* error = nullptr);
    // Starts reading the file on a worker thread (main thread): the next LoadFromFile of that
    // file and CRC takes the read, waiting for it if it is not done, instead of reading again.
    // Reads of several files may be under way together; asking again for one under way reads
    // nothing more.
    static void ReadAhead(const std::filesystem::path& file, std::uint32_t crc = 0);
    // Reads the file on a worker thread; completes in a later frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& file,
                                                                       std::uint32_t crc = 0);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, std::string name, std::uint32_t crc = 0,
                                                       std::string* error = nullptr);

    AssetBundle(std::string name, BundleContents contents);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    bool isUnloaded() const { return unloaded_; }

    bool Contains(std::string_view assetName) const;
    // Entry paths of the assets (scene entries not included).
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const { return scenePaths_; }
    bool HasScene(std::string_view sceneName) const;

    // Null when nothing matches or the bundle is unloaded.
    std::shared_ptr<Asset> LoadAsset(std::string_view assetName) const { return Find(assetName, nullptr); }
    // The first asset of that name that is a T.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName) const {
        return std::static_pointer_cast<T>(Find(assetName, &IsA<T>));
    }
    std::vector<std::shared_ptr<Asset>> LoadAllAssets() const { return All(nullptr); }
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& asset : All(&IsA<T>)) out.push_back(std::static_pointer_cast<T>(asset));
        return out;
    }

    // Complete in a later frame with the same results as the synchronous loads.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName) const {
        return Later(std::string(assetName), nullptr, false);
    }
    template <class T>
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName) const {
        return Later(std::string(assetName), &IsA<T>, false);
    }
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync() const { return Later({}, nullptr, true); }
    template <class T>
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync() const {
        return Later({}, &IsA<T>, true);
    }

    // Loads one of this bundle's scenes through the scene manager. Null (logged) when the bundle is
    // unloaded, does not hold the scene, or no builder is registered for (name(), sceneName).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view sceneName, LoadSceneMode mode);

    // Frees the bundle. With `unloadAllLoadedObjects` every asset read from it is unloaded too
    // (holders then see empty, unloaded assets); without, assets already handed out stay usable.
    // Either way the bundle answers no more loads.
    void Unload(bool unloadAllLoadedObjects);

private:
    using Filter = bool (*)(const Asset&);
    template <class T>
    static bool IsA(const Asset& asset) {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }
    std::shared_ptr<Asset> Find(std::string_view assetName, Filter filter) const;
    std::vector<std::shared_ptr<Asset>> All(Filter filter) const;
    std::shared_ptr<AssetBundleRequest> Later(std::string assetName, Filter filter, bool all) const;

    std::string name_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<std::string> scenePaths_;
    bool unloaded_ = false;
    std::shared_ptr<bool> alive_;  // read by pending asset requests, which must not outlive the bundle's data
};

}  // namespace Engine
