#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "content/bundles/IBundleResourcesProvider.h"

namespace Engine {
class AssetBundleCreateRequest;
class AssetBundleManifest;
}  // namespace Engine

namespace Quintara::Content {

class AssetBundleCache;
class IBundleDownloadRequest;

// The bundle loader over a folder of bundle files and its manifest bundle "Bundles" (whose asset
// "AssetBundleManifest" lists every built-in bundle with its dependencies). A bundle that the
// remote provider claims is obtained through it, one shared download per name; any other bundle
// is read from the folder, one shared file load per name. Names that are not safe bundle names
// are refused on every path. Create it with std::make_shared. Main thread only.
class BundleResourcesProvider : public IBundleResourcesProvider,
                                public std::enable_shared_from_this<BundleResourcesProvider> {
public:
    // The app's bundle folder by default.
    BundleResourcesProvider();
    explicit BundleResourcesProvider(std::filesystem::path bundleFolder);
    ~BundleResourcesProvider() override;

    void UnloadAll() override;
    void UnloadBundle(const std::string& bundleName) override;
    bool IsBundleLoaded(const std::string& bundleName) const override;
    std::shared_ptr<Engine::AssetBundle> LoadBundle(const std::string& bundleName) override;
    std::shared_ptr<BundleLoadRequest> LoadBundleAsync(const std::string& bundleName) override;
    std::shared_ptr<SceneLoadRequest> LoadScene(const std::string& bundleName, const std::string& sceneName,
                                                Engine::LoadSceneMode loadSceneMode) override;
    std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                        const std::string& sceneName) override;
    void SetRemoteProvider(std::shared_ptr<IRemoteBundleProvider> remoteBundleProvider) override;
    bool IsBuiltInBundle(const std::string& bundleName) const override;

    // The number of references the cache holds for the bundle (tests, debug views).
    int ReferenceCount(const std::string& bundleName) const;
    const std::shared_ptr<const Engine::AssetBundleManifest>& Manifest() const { return bundlesManifest_; }

private:
    // Reads the manifest bundle and starts an empty cache.
    void Init();
    std::shared_ptr<Engine::AssetBundleCreateRequest> LoadBundleFromFileAsync(const std::string& bundleName);
    void StartRemoteLoad(const std::string& bundleName, const std::shared_ptr<BundleLoadRequest>& request);
    void StartFileLoad(const std::string& bundleName, const std::shared_ptr<BundleLoadRequest>& request);
    // Ends a caller's request: with the cached bundle and one reference to it, or with null.
    void Deliver(const std::string& bundleName, const std::shared_ptr<BundleLoadRequest>& request, unsigned generation);

    std::filesystem::path bundleFolder_;
    std::shared_ptr<const Engine::AssetBundleManifest> bundlesManifest_;
    std::shared_ptr<Engine::AssetBundle> manifestBundle_;
    std::unique_ptr<AssetBundleCache> assetBundleCache_;
    std::map<std::string, std::shared_ptr<Engine::AssetBundleCreateRequest>> currentAsyncBundleLoadOperations_;
    std::map<std::string, std::shared_ptr<IBundleDownloadRequest>> currentDLCDownloadRequests_;
    std::shared_ptr<IRemoteBundleProvider> remoteProvider_;
    // Scenes loaded through LoadScene that hold a reference to their bundle: (bundle, scene).
    std::multimap<std::string, std::string> sceneBundleReferences_;
    // Counts the re-initialisations, so that a load started before UnloadAll fills no new cache.
    unsigned generation_ = 0;
};

}  // namespace Quintara::Content
