/*
 * Keeps bundles and counts in two maps keyed by name, so a dependency can be counted before it is
 * loaded. AddBundle counts the dependencies but not the bundle itself: the loader follows it with
 * AddReference for its caller. References come back through RemoveBundle or
 * RemoveReferenceToBundle, and the last one leads to Unload, which gives back the dependencies and
 * may so unload them too.
 */
#include "content/bundles/AssetBundleCache.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Debug.h"

namespace Quintara::Content {

AssetBundleCache::AssetBundleCache(std::shared_ptr<const Engine::AssetBundleManifest> bundleManifest)
    : manifest_(std::move(bundleManifest)) {}

std::shared_ptr<Engine::AssetBundle> AssetBundleCache::Get(const std::string& name) const {
    auto it = loadedBundles_.find(name);
    return it == loadedBundles_.end() ? nullptr : it->second;
}

int AssetBundleCache::ReferenceCount(const std::string& name) const {
    auto it = referenceCounters_.find(name);
    return it == referenceCounters_.end() ? 0 : it->second;
}

bool AssetBundleCache::AddBundle(const std::string& name, std::shared_ptr<Engine::AssetBundle> bundle) {
    if (loadedBundles_.count(name)) {
        Engine::Debug::LogError("Can not load two bundles with the same name!");
        return false;
    }
    loadedBundles_.emplace(name, std::move(bundle));
    if (manifest_)
        for (const auto& dependency : manifest_->GetAllDependencies(name)) AddReference(dependency);
    return true;
}

void AssetBundleCache::AddReference(const std::string& name) { ++referenceCounters_[name]; }

void AssetBundleCache::RemoveBundle(const std::string& name, bool ignoreReferenceCount) {
    if (!loadedBundles_.count(name)) {
        Engine::Debug::LogWarning(name + " is already unloaded!");
        return;
    }
    auto counter = referenceCounters_.find(name);
    if (counter != referenceCounters_.end()) {
        // The count drops even when it is ignored. With a count of 2 a plain call leaves 1 and
        // returns; with ignoreReferenceCount the counter is erased and the bundle unloads.
        if (--counter->second > 0 && !ignoreReferenceCount) return;
        referenceCounters_.erase(counter);
    } else if (!ignoreReferenceCount) {
        return;
    }
    Unload(name);
}

void AssetBundleCache::RemoveReferenceToBundle(const std::string& name) {
    auto counter = referenceCounters_.find(name);
    if (counter == referenceCounters_.end()) {
        Engine::Debug::LogError("There isn't a reference counter for " + name);
        return;
    }
    if (--counter->second > 0) return;
    referenceCounters_.erase(counter);
    if (loadedBundles_.count(name)) Unload(name);
}

void AssetBundleCache::RemoveAllBundles() {
    // Both maps are emptied before the bundles unload, and dependencies are not given back one by
    // one, as no count is left to lower.
    auto bundles = std::move(loadedBundles_);
    loadedBundles_.clear();
    referenceCounters_.clear();
    for (auto& [name, bundle] : bundles)
        if (bundle) bundle->Unload(true);
}

void AssetBundleCache::Unload(const std::string& name) {
    auto it = loadedBundles_.find(name);
    // Taken out of the map before Unload(true), so Contains already answers false while the bundle
    // goes. If A is the only holder of B, B's count then falls from 1 to 0 and B unloads after A.
    auto bundle = std::move(it->second);
    loadedBundles_.erase(it);
    if (bundle) bundle->Unload(true);
    // Only now: a bundle holds its dependencies for as long as it is loaded itself.
    if (manifest_)
        for (const auto& dependency : manifest_->GetAllDependencies(name)) RemoveReferenceToBundle(dependency);
}

}  // namespace Quintara::Content
