#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/IBundleResourcesProvider.h"

namespace ContentTest {

// The game's own bundle provider, except that the asynchronous loads of the bundles `held` picks
// never end: their requests stay open for as long as this provider lives. For tests of a game that
// stops while a load is still running.
class HoldingBundleProvider : public Quintara::Content::IBundleResourcesProvider {
public:
    explicit HoldingBundleProvider(std::function<bool(const std::string& bundleName)> held);
    ~HoldingBundleProvider() override;

    // The loads held open so far.
    int HeldLoads() const { return static_cast<int>(held_.size()); }

    void UnloadAll() override;
    void UnloadBundle(const std::string& bundleName) override;
    bool IsBundleLoaded(const std::string& bundleName) const override;
    std::shared_ptr<Engine::AssetBundle> LoadBundle(const std::string& bundleName) override;
    std::shared_ptr<Quintara::Content::BundleLoadRequest> LoadBundleAsync(const std::string& bundleName) override;
    std::shared_ptr<Quintara::Content::SceneLoadRequest> LoadScene(const std::string& bundleName,
                                                                   const std::string& sceneName,
                                                                   Engine::LoadSceneMode loadSceneMode) override;
    std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                        const std::string& sceneName) override;
    void SetRemoteProvider(std::shared_ptr<Quintara::Content::IRemoteBundleProvider> remoteBundleProvider) override;
    bool IsBuiltInBundle(const std::string& bundleName) const override;

private:
    // The game's provider, made on first use (once the app's bundle folder is configured).
    IBundleResourcesProvider& Inner() const;

    std::function<bool(const std::string&)> isHeld_;
    mutable std::shared_ptr<IBundleResourcesProvider> inner_;
    std::vector<std::shared_ptr<Quintara::Content::BundleLoadRequest>> held_;
};

}  // namespace ContentTest
