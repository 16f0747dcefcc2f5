#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/AssetLoadRequest.h"
#include "content/bundles/BundleAssetTraits.h"
#include "content/bundles/BundleLoadRequest.h"
#include "content/bundles/IBundleResourcesProvider.h"
#include "content/bundles/SceneLoadRequest.h"
#include "engine/assets/AssetBundle.h"

namespace Quintara::Content {

// The one way the game loads bundles and their assets. Every call forwards to one provider,
// created on first use over the app's bundle folder (Engine::Application::PackagedContentPath
// ("bundles")) and its manifest bundle "Bundles".
//
// Every load that delivers a bundle holds one reference to it, given back with UnloadBundle.
// Typed loads read T either as an engine asset type (TextAsset, JsonAsset, SpriteAsset …) or
// as a configuration type with a BundleAssetTraits specialisation. Main thread only.
class BundleResources {
public:
    static IBundleResourcesProvider& Provider();
    // Installs another provider (tests); null goes back to creating the default one on next use.
    static void SetProvider(std::shared_ptr<IBundleResourcesProvider> provider);

    static void UnloadAll() { Provider().UnloadAll(); }
    static void UnloadBundle(const std::string& bundleName) { Provider().UnloadBundle(bundleName); }
    static bool IsBundleLoaded(const std::string& bundleName) { return Provider().IsBundleLoaded(bundleName); }
    static bool IsBuiltInBundle(const std::string& bundleName) { return Provider().IsBuiltInBundle(bundleName); }
    static std::shared_ptr<Engine::AssetBundle> LoadBundle(const std::string& bundleName) {
        return Provider().LoadBundle(bundleName);
    }
    static std::shared_ptr<BundleLoadRequest> LoadBundleAsync(const std::string& bundleName) {
        return Provider().LoadBundleAsync(bundleName);
    }
    static std::shared_ptr<SceneLoadRequest> LoadScene(const std::string& bundleName, const std::string& sceneName,
                                                       Engine::LoadSceneMode loadSceneMode) {
        return Provider().LoadScene(bundleName, sceneName, loadSceneMode);
    }
    static std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                               const std::string& sceneName) {
        return Provider().UnloadScene(bundleName, sceneName);
    }
    // When the game ends: the asset requests still loading drop their waiting coroutines (a
    // coroutine and the request it awaits would otherwise keep each other alive).
    static void AbandonPendingRequests();

    static void SetRemoteProvider(std::shared_ptr<IRemoteBundleProvider> remoteBundleProvider) {
        Provider().SetRemoteProvider(std::move(remoteBundleProvider));
    }

    // Synchronous, from the built-in folder: the named asset as T, or null.
    template <BundleAssetType T>
    static std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetPath) {
        auto all = Load<T>(bundleName, assetPath);
        return all.empty() ? nullptr : all.front();
    }
    // Synchronous, from the built-in folder: every asset of the bundle that reads as T.
    template <BundleAssetType T>
    static std::vector<std::shared_ptr<T>> LoadAllAssets(const std::string& bundleName) {
        return Load<T>(bundleName, {});
    }

    template <BundleAssetType T>
    static std::shared_ptr<AssetLoadRequest<T>> LoadAssetAsync(const std::string& bundleName,
                                                               const std::string& assetKey) {
        return LoadAsync<T>(bundleName, assetKey);
    }
    template <BundleAssetType T>
    static std::shared_ptr<AssetLoadRequest<T>> LoadAllAssetsAsync(const std::string& bundleName) {
        return LoadAsync<T>(bundleName, {});
    }

private:
    template <BundleAssetType T>
    static std::vector<std::shared_ptr<T>> Load(const std::string& bundleName, std::string assetKey) {
        auto bundle = LoadBundle(bundleName);
        if (!bundle) return {};
        auto selected = BundleAssetDetail::Select(bundle->LoadAllAssets(), BundleAssetDetail::QueryFor<T>(assetKey));
        return BundleAssetDetail::Convert<T>(selected, *bundle);
    }

    template <BundleAssetType T>
    static std::shared_ptr<AssetLoadRequest<T>> LoadAsync(const std::string& bundleName, std::string assetKey) {
        auto request = std::make_shared<AssetLoadRequest<T>>();
        TrackPending(request, [weak = std::weak_ptr<AssetLoadRequest<T>>(request)] {
            if (auto pending = weak.lock(); pending && !pending->IsDone()) pending->Abandon();
        });
        LoadBundleAsync(bundleName)
            ->OnComplete([request, query = BundleAssetDetail::QueryFor<T>(std::move(assetKey))](
                             const std::shared_ptr<Engine::AssetBundle>& bundle) {
                if (!bundle) {
                    request->Complete(std::nullopt);
                    return;
                }
                StartAssetLoad(bundle, [request, query,
                                        bundle](const std::vector<std::shared_ptr<Engine::Asset>>& all) {
                    request->Complete(BundleAssetDetail::Convert<T>(BundleAssetDetail::Select(all, query), *bundle));
                });
            });
        return request;
    }

    // Keeps an asset request, and how to abandon it, for AbandonPendingRequests.
    static void TrackPending(std::weak_ptr<void> request, std::function<void()> abandon);

    // The engine's asynchronous read of every asset of a loaded bundle.
    static void StartAssetLoad(const std::shared_ptr<Engine::AssetBundle>& bundle,
                               std::function<void(const std::vector<std::shared_ptr<Engine::Asset>>&)> done);
};

}  // namespace Quintara::Content
