/*
 * Loads bundles from the bundle folder or a remote provider into one AssetBundleCache and hands
 * each caller its own reference. An asynchronous load runs in two steps that must keep their
 * order: the first callback on an operation stores the bundle in the cache, and later ones call
 * Deliver, which looks it up there and ends the request. Loads of the same name share one pending
 * operation. Callbacks hold the provider weakly and carry the generation they started in, so
 * results that arrive after UnloadAll are dropped. Scene loads keep their bundle reference until
 * the scene is unloaded.
 */
#include "content/bundles/BundleResourcesProvider.h"

#include "content/bundles/AssetBundleCache.h"
#include "content/bundles/BundleLoadRequest.h"
#include "content/bundles/IRemoteBundleProvider.h"
#include "content/bundles/SceneLoadRequest.h"
#include "content/config/ContentNames.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleCreateRequest.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "framework/errors/InvalidOperationException.h"

namespace Quintara::Content {

namespace {

constexpr const char* kManifestBundleName = "Bundles";

// Used when no manifest could be read, so the manifest can be asked without a null check. With it
// no bundle counts as built in and none has dependencies.
std::shared_ptr<const Engine::AssetBundleManifest> EmptyManifest() {
    std::string error;
    return Engine::AssetBundleManifest::Parse(std::string(Engine::AssetBundleManifest::kAssetName),
                                              R"({"bundles": {}})", error);
}

// Stands before a caller's name is joined to the bundle folder; true means the load must stop.
// Names found in the cache do not come this far.
bool RefuseUnsafeName(const std::string& bundleName) {
    if (IsSafeBundleName(bundleName)) return false;
    Engine::Debug::LogError("Refusing to load the bundle '" + bundleName + "': not a usable bundle name");
    return true;
}

}  // namespace

BundleResourcesProvider::BundleResourcesProvider()
    : BundleResourcesProvider(Engine::Application::PackagedContentPath("bundles")) {}

BundleResourcesProvider::BundleResourcesProvider(std::filesystem::path bundleFolder)
    : bundleFolder_(std::move(bundleFolder)) {
    Init();
}

// Defined here, where AssetBundleCache is a complete type, as the unique_ptr that owns it
// requires.
BundleResourcesProvider::~BundleResourcesProvider() = default;

// Runs at construction and again after UnloadAll. The remote provider and the generation are left
// as they are; everything that belongs to the old cache is replaced or cleared.
void BundleResourcesProvider::Init() {
    std::string error;
    manifestBundle_ = Engine::AssetBundle::LoadFromFile(bundleFolder_ / kManifestBundleName, 0, &error);
    std::shared_ptr<const Engine::AssetBundleManifest> manifest;
    if (manifestBundle_)
        manifest = manifestBundle_->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName);
    if (!manifest) {
        Engine::Debug::LogError("No bundle manifest in " + (bundleFolder_ / kManifestBundleName).string() +
                                (error.empty() ? std::string() : ": " + error));
        manifest = EmptyManifest();
    }
    bundlesManifest_ = manifest;
    // The cache gets the manifest just read and keeps it for life, so the references a bundle
    // takes on its dependencies and those it gives back come from the same lists.
    assetBundleCache_ = std::make_unique<AssetBundleCache>(bundlesManifest_);
    currentAsyncBundleLoadOperations_.clear();
    currentDLCDownloadRequests_.clear();
    sceneBundleReferences_.clear();
}

void BundleResourcesProvider::UnloadAll() {
    if (manifestBundle_) manifestBundle_->Unload(true);
    assetBundleCache_->RemoveAllBundles();
    // Marks loads still under way as outdated. One started in generation 3 ends when this is 4:
    // its bundle is unloaded instead of stored, and its request ends with null.
    ++generation_;
    Init();
}

void BundleResourcesProvider::UnloadBundle(const std::string& bundleName) {
    Engine::Debug::Log("Unloading bundle: " + bundleName);
    assetBundleCache_->RemoveBundle(bundleName, false);
}

bool BundleResourcesProvider::IsBundleLoaded(const std::string& bundleName) const {
    return assetBundleCache_->Contains(bundleName);
}

bool BundleResourcesProvider::IsBuiltInBundle(const std::string& bundleName) const {
    return bundlesManifest_->Contains(bundleName);
}

int BundleResourcesProvider::ReferenceCount(const std::string& bundleName) const {
    return assetBundleCache_->ReferenceCount(bundleName);
}

std::shared_ptr<Engine::AssetBundle> BundleResourcesProvider::LoadBundle(const std::string& bundleName) {
    if (auto cached = assetBundleCache_->Get(bundleName)) {
        assetBundleCache_->AddReference(bundleName);
        return cached;
    }
    if (RefuseUnsafeName(bundleName)) return nullptr;
    Engine::Debug::Log("Loading bundle: " + bundleName);
    auto bundle = Engine::AssetBundle::LoadFromFile(bundleFolder_ / bundleName);
    if (!bundle) return nullptr;
    assetBundleCache_->AddBundle(bundleName, bundle);
    // This is the caller's reference; AddBundle counted only the dependencies. If A depends on B
    // alone and neither was loaded, both end with a count of 1.
    assetBundleCache_->AddReference(bundleName);
    for (const auto& dependency : bundlesManifest_->GetAllDependencies(bundleName)) {
        // Dependencies get no further reference here, since adding the main bundle has counted
        // them by name. One that cannot be read is passed over, and the main bundle is still
        // returned.
        if (assetBundleCache_->Contains(dependency)) continue;
        if (auto loaded = Engine::AssetBundle::LoadFromFile(bundleFolder_ / dependency))
            assetBundleCache_->AddBundle(dependency, std::move(loaded));
    }
    return bundle;
}

// Requests for cached or refused names have already ended when they are returned, so a handler
// added to them runs inside OnComplete. A cached bundle is delivered without waiting for
// dependencies that may still be loading.
std::shared_ptr<BundleLoadRequest> BundleResourcesProvider::LoadBundleAsync(const std::string& bundleName) {
    auto request = std::make_shared<BundleLoadRequest>(bundleName);
    if (auto cached = assetBundleCache_->Get(bundleName)) {
        assetBundleCache_->AddReference(bundleName);
        request->MainBundleEnded(cached);
        return request;
    }
    if (RefuseUnsafeName(bundleName)) {
        request->MainBundleEnded(nullptr);
        return request;
    }
    if (remoteProvider_ && remoteProvider_->IsRemoteBundle(bundleName))
        StartRemoteLoad(bundleName, request);
    else
        StartFileLoad(bundleName, request);
    return request;
}

void BundleResourcesProvider::Deliver(const std::string& bundleName, const std::shared_ptr<BundleLoadRequest>& request,
                                      unsigned generation) {
    std::shared_ptr<Engine::AssetBundle> bundle;
    // Taken from the cache and not from the finished operation: if a synchronous load stored its
    // own copy first, the request must get that one.
    if (generation == generation_) bundle = assetBundleCache_->Get(bundleName);
    // Counted before the request ends, because a handler may unload the bundle from within
    // MainBundleEnded. Several requests sharing one load each get their own reference this way.
    if (bundle) assetBundleCache_->AddReference(bundleName);
    request->MainBundleEnded(std::move(bundle));
}

void BundleResourcesProvider::StartRemoteLoad(const std::string& bundleName,
                                              const std::shared_ptr<BundleLoadRequest>& request) {
    const unsigned generation = generation_;
    std::weak_ptr<BundleResourcesProvider> weakSelf = weak_from_this();
    auto deliver = [weakSelf, bundleName, request, generation] {
        if (auto self = weakSelf.lock())
            self->Deliver(bundleName, request, generation);
        else
            request->MainBundleEnded(nullptr);
    };

    auto pending = currentDLCDownloadRequests_.find(bundleName);
    // The request that started this download has already subscribed the storing step, so this
    // delivery comes after it and finds the bundle in the cache.
    if (pending != currentDLCDownloadRequests_.end()) {
        pending->second->Completed().Subscribe(deliver);
        return;
    }

    auto download = remoteProvider_->DownloadBundle(bundleName);
    if (!download) {
        Engine::Debug::LogError("The remote provider gave no download for " + bundleName);
        request->MainBundleEnded(nullptr);
        return;
    }
    // Held weakly because the download keeps this callback; a strong pointer would make the two
    // keep each other alive.
    std::weak_ptr<IBundleDownloadRequest> weakDownload = download;
    auto arrived = [weakSelf, bundleName, weakDownload, generation] {
        auto self = weakSelf.lock();
        auto ended = weakDownload.lock();
        if (!self || !ended) return;
        auto it = self->currentDLCDownloadRequests_.find(bundleName);
        // After UnloadAll a newer download of the same name may stand in the map. Comparing the
        // pointers keeps an old one from removing it.
        if (it != self->currentDLCDownloadRequests_.end() && it->second == ended)
            self->currentDLCDownloadRequests_.erase(it);
        auto bundle = ended->Bundle();
        if (!bundle) return;
        // An outdated download skips AddBundle altogether. If the name was loaded meanwhile,
        // AddBundle refuses this copy and the first one stays.
        if (generation != self->generation_ || !self->assetBundleCache_->AddBundle(bundleName, bundle))
            bundle->Unload(true);
    };
    // A download that has already ended (a provider answering at once) fires no more Completed.
    if (download->Bundle() || download->HasFailed()) {
        currentDLCDownloadRequests_[bundleName] = download;
        arrived();
        deliver();
        return;
    }
    currentDLCDownloadRequests_[bundleName] = download;
    // The storing step is subscribed before the delivery, which would otherwise look into the
    // cache too early and end the request with null.
    download->Completed().Subscribe(arrived);
    download->Completed().Subscribe(deliver);
}

std::shared_ptr<Engine::AssetBundleCreateRequest> BundleResourcesProvider::LoadBundleFromFileAsync(
    const std::string& bundleName) {
    auto pending = currentAsyncBundleLoadOperations_.find(bundleName);
    if (pending != currentAsyncBundleLoadOperations_.end()) return pending->second;

    auto load = Engine::AssetBundle::LoadFromFileAsync(bundleFolder_ / bundleName);
    // Entered before the callback is attached, so that the erase in the callback finds the entry
    // even if the load has already ended.
    currentAsyncBundleLoadOperations_[bundleName] = load;
    const unsigned generation = generation_;
    std::weak_ptr<BundleResourcesProvider> weakSelf = weak_from_this();
    // Attached before the operation is returned, so the bundle is stored by the time the callers'
    // own callbacks ask for it. The generation is compared before erasing, since after UnloadAll
    // the entry of this name may belong to a newer load.
    load->OnCompleted([weakSelf, bundleName, generation](Engine::AssetBundleCreateRequest& ended) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (generation == self->generation_) self->currentAsyncBundleLoadOperations_.erase(bundleName);
        const auto& bundle = ended.assetBundle();
        if (!bundle) return;
        // A synchronous load may have read the same file meanwhile: its copy stays, this one goes.
        if (generation != self->generation_ || self->assetBundleCache_->Contains(bundleName) ||
            !self->assetBundleCache_->AddBundle(bundleName, bundle))
            bundle->Unload(true);
    });
    return load;
}

// Starts the main bundle and its missing dependencies side by side. With two missing, the request
// waits for three ends: the pending count must go from 2 to 0 and the main bundle must have been
// reported.
void BundleResourcesProvider::StartFileLoad(const std::string& bundleName,
                                            const std::shared_ptr<BundleLoadRequest>& request) {
    const unsigned generation = generation_;
    auto mainLoad = LoadBundleFromFileAsync(bundleName);
    // Only this list is followed; the dependencies' own lists are not looked up. No references are
    // taken here, as AddBundle counts the dependencies when the main bundle is stored, whether or
    // not they have arrived.
    for (const auto& dependency : bundlesManifest_->GetAllDependencies(bundleName)) {
        if (assetBundleCache_->Contains(dependency)) continue;
        request->AddPendingDependency();
        LoadBundleFromFileAsync(dependency)
            ->OnCompleted([request, dependency](Engine::AssetBundleCreateRequest& ended) {
                // A failed dependency is logged and ends the wait for it, but does not fail the
                // request: the main bundle is still delivered.
                if (!ended.assetBundle())
                    Engine::Debug::LogError("Could not load the dependency " + dependency + " of " +
                                            request->BundleName());
                request->DependencyEnded();
            });
    }
    std::weak_ptr<BundleResourcesProvider> weakSelf = weak_from_this();
    // Attached last, when all dependencies are counted. Attached earlier, a main load that had
    // already ended could complete the request while the pending count was still 0.
    mainLoad->OnCompleted([weakSelf, bundleName, request, generation](Engine::AssetBundleCreateRequest&) {
        if (auto self = weakSelf.lock())
            self->Deliver(bundleName, request, generation);
        else
            request->MainBundleEnded(nullptr);
    });
}

std::shared_ptr<SceneLoadRequest> BundleResourcesProvider::LoadScene(const std::string& bundleName,
                                                                     const std::string& sceneName,
                                                                     Engine::LoadSceneMode loadSceneMode) {
    auto request = std::make_shared<SceneLoadRequest>();
    // Scenes are registered in code: a scene whose bundle is not shipped loads from its builder.
    if (!IsBuiltInBundle(bundleName)) {
        request->Start(Engine::SceneManager::LoadSceneAsync(bundleName, sceneName, loadSceneMode));
        return request;
    }
    std::weak_ptr<BundleResourcesProvider> weakSelf = weak_from_this();
    LoadBundleAsync(bundleName)
        ->OnComplete([weakSelf, request, bundleName, sceneName,
                      loadSceneMode](const std::shared_ptr<Engine::AssetBundle>& bundle) {
            // The provider is needed only to keep account of the reference; the scene load starts
            // even when it is gone.
            auto self = weakSelf.lock();
            std::shared_ptr<Engine::AsyncOperation> operation;
            if (bundle && bundle->HasScene(sceneName))
                operation = bundle->LoadSceneAsync(sceneName, loadSceneMode);
            else
                operation = Engine::SceneManager::LoadSceneAsync(bundleName, sceneName, loadSceneMode);
            // The bundle load brought one reference. It is noted under the scene's name for
            // UnloadScene to give back, or given back at once when no scene load started.
            if (bundle && self) {
                if (operation)
                    self->sceneBundleReferences_.emplace(bundleName, sceneName);
                else
                    self->UnloadBundle(bundleName);
            }
            request->Start(std::move(operation));
        });
    return request;
}

std::shared_ptr<Engine::AsyncOperation> BundleResourcesProvider::UnloadScene(const std::string& bundleName,
                                                                             const std::string& sceneName) {
    auto operation = Engine::SceneManager::UnloadSceneAsync(sceneName);
    // Thrown before the noted references are touched, so after a refused unload the scene still
    // holds its bundle.
    if (!operation)
        throw KVKit::InvalidOperationException(
            "Failed to unload scene: '" + sceneName +
            "'. The scene was either not fully loaded or it was the last remaining scene");
    // One bundle may have several scenes loaded, so the entry for this scene is searched among
    // them. A scene that loaded without a bundle has no entry, and nothing is given back for it.
    auto [first, last] = sceneBundleReferences_.equal_range(bundleName);
    for (auto it = first; it != last; ++it) {
        if (it->second != sceneName) continue;
        sceneBundleReferences_.erase(it);
        std::weak_ptr<BundleResourcesProvider> weakSelf = weak_from_this();
        const unsigned generation = generation_;
        // The reference is given back only when the scene has gone, because the last one unloads
        // the bundle together with its objects. After UnloadAll the old counts are forgotten, and
        // giving one back would take a reference from a bundle loaded since.
        operation->OnCompleted([weakSelf, bundleName, generation](Engine::AsyncOperation&) {
            auto self = weakSelf.lock();
            if (self && generation == self->generation_) self->UnloadBundle(bundleName);
        });
        break;
    }
    return operation;
}

// Asked by loads that start from now on; with null they go to the bundle folder. The map of
// running downloads is left alone.
void BundleResourcesProvider::SetRemoteProvider(std::shared_ptr<IRemoteBundleProvider> remoteBundleProvider) {
    remoteProvider_ = std::move(remoteBundleProvider);
}

}  // namespace Quintara::Content
