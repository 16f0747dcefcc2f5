/*
 * Wraps one real bundle provider and passes calls straight through to it, except for asynchronous
 * loads of names the predicate picks. Those get a request made here that the real provider never
 * hears about, so its own record of loaded bundles is unaffected by them.
 */
#include "content/testsupport/HoldingBundleProvider.h"

#include <utility>

#include "content/bundles/BundleLoadRequest.h"
#include "content/bundles/BundleResourcesProvider.h"
#include "content/bundles/SceneLoadRequest.h"
#include "engine/assets/AssetBundle.h"

namespace ContentTest {

using Quintara::Content::BundleLoadRequest;

HoldingBundleProvider::HoldingBundleProvider(std::function<bool(const std::string&)> held) : isHeld_(std::move(held)) {}

HoldingBundleProvider::~HoldingBundleProvider() = default;

Quintara::Content::IBundleResourcesProvider& HoldingBundleProvider::Inner() const {
    // Two const queries can be the first call to arrive, so creation has to work from a const
    // method; inner_ is mutable for that reason.
    if (!inner_) inner_ = std::make_shared<Quintara::Content::BundleResourcesProvider>();
    return *inner_;
}

void HoldingBundleProvider::UnloadAll() { Inner().UnloadAll(); }
void HoldingBundleProvider::UnloadBundle(const std::string& bundleName) { Inner().UnloadBundle(bundleName); }
bool HoldingBundleProvider::IsBundleLoaded(const std::string& bundleName) const {
    return Inner().IsBundleLoaded(bundleName);
}
std::shared_ptr<Engine::AssetBundle> HoldingBundleProvider::LoadBundle(const std::string& bundleName) {
    return Inner().LoadBundle(bundleName);
}

std::shared_ptr<BundleLoadRequest> HoldingBundleProvider::LoadBundleAsync(const std::string& bundleName) {
    // An empty predicate holds nothing; it is tested first because calling an empty std::function
    // throws.
    if (!isHeld_ || !isHeld_(bundleName)) return Inner().LoadBundleAsync(bundleName);
    // Nothing in this class completes the request. Repeated names are not merged: loading one held
    // bundle twice gives two separate requests and HeldLoads() returns 2.
    held_.push_back(std::make_shared<BundleLoadRequest>(bundleName));
    return held_.back();
}

std::shared_ptr<Quintara::Content::SceneLoadRequest> HoldingBundleProvider::LoadScene(
    const std::string& bundleName, const std::string& sceneName, Engine::LoadSceneMode loadSceneMode) {
    return Inner().LoadScene(bundleName, sceneName, loadSceneMode);
}
std::shared_ptr<Engine::AsyncOperation> HoldingBundleProvider::UnloadScene(const std::string& bundleName,
                                                                           const std::string& sceneName) {
    return Inner().UnloadScene(bundleName, sceneName);
}
void HoldingBundleProvider::SetRemoteProvider(
    std::shared_ptr<Quintara::Content::IRemoteBundleProvider> remoteBundleProvider) {
    Inner().SetRemoteProvider(std::move(remoteBundleProvider));
}
bool HoldingBundleProvider::IsBuiltInBundle(const std::string& bundleName) const {
    return Inner().IsBuiltInBundle(bundleName);
}

}  // namespace ContentTest
