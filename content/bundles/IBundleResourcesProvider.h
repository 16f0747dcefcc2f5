#pragma once
#include <memory>
#include <string>

namespace Engine {
class AssetBundle;
class AsyncOperation;
enum class LoadSceneMode;
}  // namespace Engine

namespace Quintara::Content {

class BundleLoadRequest;
class IRemoteBundleProvider;
class SceneLoadRequest;

// Loads bundles from the app's bundle folder or through the remote provider, and keeps them in a
// reference-counted cache: every load that delivers a bundle (cache hits and joined loads too)
// holds one reference until UnloadBundle, and a bundle holds one on each of its dependencies
// while it is loaded. The typed asset loads of BundleResources are built on LoadBundle and
// LoadBundleAsync. Main thread only.
class IBundleResourcesProvider {
public:
    virtual ~IBundleResourcesProvider() = default;

    // Unloads every bundle and reads the manifest again; the remote provider stays.
    virtual void UnloadAll() = 0;
    // Gives back one reference; the bundle unloads (with its objects) when none is left.
    virtual void UnloadBundle(const std::string& bundleName) = 0;
    virtual bool IsBundleLoaded(const std::string& bundleName) const = 0;
    // Synchronous, from the built-in folder only; null when the bundle cannot be loaded.
    virtual std::shared_ptr<Engine::AssetBundle> LoadBundle(const std::string& bundleName) = 0;
    virtual std::shared_ptr<BundleLoadRequest> LoadBundleAsync(const std::string& bundleName) = 0;
    virtual std::shared_ptr<SceneLoadRequest> LoadScene(const std::string& bundleName, const std::string& sceneName,
                                                        Engine::LoadSceneMode loadSceneMode) = 0;
    // The engine's unload; the scene's bundle reference is given back when it ends. Throws
    // InvalidOperationException when the engine cannot start it.
    virtual std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                                const std::string& sceneName) = 0;
    virtual void SetRemoteProvider(std::shared_ptr<IRemoteBundleProvider> remoteBundleProvider) = 0;
    // Whether the bundle is a file of the app's bundle folder (listed in its manifest).
    virtual bool IsBuiltInBundle(const std::string& bundleName) const = 0;
};

}  // namespace Quintara::Content
