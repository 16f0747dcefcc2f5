#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AssetBundle;
}

namespace Quintara::Content {

// The load of one bundle for one caller. It completes once, with the bundle or with null (the
// bundle could not be had), and the caller then holds one reference to the bundle until it
// unloads it (BundleResources::UnloadBundle). Main thread only.
class BundleLoadRequest {
public:
    using Handler = std::function<void(const std::shared_ptr<Engine::AssetBundle>&)>;

    explicit BundleLoadRequest(std::string bundleName) : bundleName_(std::move(bundleName)) {}
    BundleLoadRequest(const BundleLoadRequest&) = delete;
    BundleLoadRequest& operator=(const BundleLoadRequest&) = delete;

    const std::string& BundleName() const { return bundleName_; }
    // The loaded bundle; null while loading and after a failed load.
    const std::shared_ptr<Engine::AssetBundle>& Bundle() const { return bundle_; }
    bool isMainBundleLoaded() const { return isMainBundleLoaded_; }
    // The bundle and every dependency load it waited for have ended.
    bool IsLoaded() const { return isMainBundleLoaded_ && pendingDependencies_ == 0; }
    bool keepWaiting() const { return !IsLoaded(); }
    // The same as IsLoaded: a routine may co_await the shared request (also one that fails).
    bool IsDone() const { return IsLoaded(); }

    // Runs the handler once with the bundle (null on failure) when the request ends, or at once
    // when it already has.
    void OnComplete(Handler handler);

    // Used by the loader: one more dependency load to wait for, and its end.
    void AddPendingDependency() { ++pendingDependencies_; }
    void DependencyEnded();
    // Used by the loader: the main bundle's load has ended (null on failure).
    void MainBundleEnded(std::shared_ptr<Engine::AssetBundle> bundle);

private:
    void CompleteIfLoaded();

    std::string bundleName_;
    std::shared_ptr<Engine::AssetBundle> bundle_;
    bool isMainBundleLoaded_ = false;
    int pendingDependencies_ = 0;
    bool completed_ = false;
    std::vector<Handler> onComplete_;
};

}  // namespace Quintara::Content
