#pragma once
#include <map>
#include <memory>
#include <string>

namespace Engine {
class AssetBundle;
class AssetBundleManifest;
}  // namespace Engine

namespace Quintara::Content {

// The loaded bundles and their reference counts. A bundle's count is the number of loads that
// hold it plus the number of loaded bundles whose manifest entry lists it as a dependency; a
// loaded bundle holds its dependencies until it unloads itself. Main thread only.
class AssetBundleCache {
public:
    explicit AssetBundleCache(std::shared_ptr<const Engine::AssetBundleManifest> bundleManifest);
    AssetBundleCache(const AssetBundleCache&) = delete;
    AssetBundleCache& operator=(const AssetBundleCache&) = delete;

    bool Contains(const std::string& name) const { return loadedBundles_.count(name) > 0; }
    // Null when not loaded.
    std::shared_ptr<Engine::AssetBundle> Get(const std::string& name) const;
    // 0 without a counter.
    int ReferenceCount(const std::string& name) const;

    // Stores a freshly loaded bundle, which takes one reference on each of its dependencies. A
    // name already loaded is refused (logged), keeping the first; returns whether it was stored.
    bool AddBundle(const std::string& name, std::shared_ptr<Engine::AssetBundle> bundle);
    void AddReference(const std::string& name);
    // Gives back one reference of a loaded bundle; at 0 it unloads (with its objects) and gives
    // back its dependencies. An unloaded name is warned about and changes nothing; with
    // `ignoreReferenceCount` the bundle unloads whatever its count.
    void RemoveBundle(const std::string& name, bool ignoreReferenceCount);
    // Gives back one reference, unloading the bundle at 0; a name without a counter is logged.
    void RemoveReferenceToBundle(const std::string& name);
    // Unloads everything and forgets every count.
    void RemoveAllBundles();

private:
    void Unload(const std::string& name);

    std::map<std::string, std::shared_ptr<Engine::AssetBundle>> loadedBundles_;
    std::map<std::string, int> referenceCounters_;
    std::shared_ptr<const Engine::AssetBundleManifest> manifest_;
};

}  // namespace Quintara::Content
