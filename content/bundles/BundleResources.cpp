/*
 * Holds the shared state behind the static calls, one provider and the list of asset requests to
 * abandon at the end, each in a function-local static made on first use. An asynchronous typed
 * load gets its bundle from the provider, has StartAssetLoad read all the assets, and lets Select
 * narrow them by type, folder and key before they are converted to T.
 */
#include "content/bundles/BundleResources.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "content/bundles/BundleResourcesProvider.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Debug.h"

namespace Quintara::Content {

namespace {

std::shared_ptr<IBundleResourcesProvider>& Slot() {
    static std::shared_ptr<IBundleResourcesProvider> provider;
    return provider;
}

std::string_view FileName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

IBundleResourcesProvider& BundleResources::Provider() {
    // A reference to the slot itself, so the provider made here stays installed. It must be owned
    // by a shared_ptr, because its callbacks reach it through weak_from_this.
    auto& provider = Slot();
    if (!provider) provider = std::make_shared<BundleResourcesProvider>();
    return *provider;
}

void BundleResources::SetProvider(std::shared_ptr<IBundleResourcesProvider> provider) { Slot() = std::move(provider); }

namespace {

// The asset requests handed out, each with the call that abandons it.
using PendingRequest = std::pair<std::weak_ptr<void>, std::function<void()>>;
std::vector<PendingRequest>& Pending() {
    static std::vector<PendingRequest> pending;
    return pending;
}

}  // namespace

// The request is held weakly, so tracking does not keep it alive. The list is swept only when its
// size is a power of two from 64 up: if 64 entries are all alive, the next sweep comes at 128,
// which keeps the cost per request low.
void BundleResources::TrackPending(std::weak_ptr<void> request, std::function<void()> abandon) {
    auto& pending = Pending();
    // Requests gone since are forgotten now and then, so the list stays as long as the live ones.
    if (pending.size() >= 64 && (pending.size() & (pending.size() - 1)) == 0)
        std::erase_if(pending, [](const PendingRequest& entry) { return entry.first.expired(); });
    pending.emplace_back(std::move(request), std::move(abandon));
}

void BundleResources::AbandonPendingRequests() {
    // Moved out first, because freeing a coroutine runs its destructors, and a load started from
    // one would otherwise add to the list being walked.
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& [request, abandon] : pending) abandon();
}

void BundleResources::StartAssetLoad(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                     std::function<void(const std::vector<std::shared_ptr<Engine::Asset>>&)> done) {
    bundle->LoadAllAssetsAsync()->OnCompleted(
        [done = std::move(done)](Engine::AssetBundleRequest& request) { done(request.allAssets()); });
}

namespace BundleAssetDetail {

std::vector<std::shared_ptr<Engine::Asset>> Select(const std::vector<std::shared_ptr<Engine::Asset>>& all,
                                                   const AssetQuery& query) {
    const std::string prefix = query.folder.empty() ? std::string() : query.folder + "/";
    std::vector<std::shared_ptr<Engine::Asset>> selected;
    for (const auto& asset : all) {
        if (!asset || (query.accepts && !query.accepts(*asset))) continue;
        const std::string& path = asset->path();
        if (!prefix.empty() && path.compare(0, prefix.size(), prefix) != 0) continue;
        if (!query.assetKey.empty()) {
            const std::string_view key = query.assetKey;
            // The prefix test above has passed, so the path is at least that long. For the folder
            // "CampaignConfig" and the path "CampaignConfig/a/b.json" the local part is
            // "a/b.json"; the keys "a/b.json" and "b.json" both match.
            const std::string_view local = std::string_view(path).substr(prefix.size());
            if (local != key && FileName(path) != key && asset->name() != key) continue;
            selected.push_back(asset);
            break;
        }
        selected.push_back(asset);
    }
    return selected;
}

void LogUnreadable(const Engine::Asset& asset, std::string_view typeName, std::string_view reason) {
    Engine::Debug::LogError("Could not read " + asset.path() + " as " + std::string(typeName) + ": " +
                            std::string(reason));
}

// Convert casts configuration entries to JsonAsset with an unchecked static_cast and relies on
// this test having selected them.
bool IsJson(const Engine::Asset& asset) { return dynamic_cast<const Engine::JsonAsset*>(&asset) != nullptr; }

}  // namespace BundleAssetDetail

}  // namespace Quintara::Content
