#pragma once
#include <memory>
#include <string>
#include <vector>

#include "startup/scenes/ISceneBundleSource.h"

namespace Quintara::Content {

// The scene loader's scenes through BundleResources. Scenes are registered in code
// (Engine::SceneManager::RegisterScene): a scene whose bundle is shipped (listed in the bundle
// manifest) loads with its bundle, which stays referenced until the scene is unloaded or replaced;
// any other scene loads straight from its registered builder, and nothing is downloaded for it.
// The bundle of a shipped scene is read synchronously, so the scene load starts at once.
class BundleSceneSource : public SceneManagement::ISceneBundleSource {
public:
    std::shared_ptr<Engine::AsyncOperation> LoadScene(const std::string& bundleName, const std::string& sceneName,
                                                      Engine::LoadSceneMode mode) override;
    std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                        const std::string& sceneName) override;

    // The bundles held for loaded scenes (tests).
    int HeldBundleCount() const { return static_cast<int>(held_.size()); }

private:
    struct Held {
        std::string bundleName;
        std::string sceneName;
        std::shared_ptr<Engine::AsyncOperation> load;
    };
    // Gives back the bundles of scenes that have finished loading and are gone since (a single
    // load replaces the scenes before it without unloading them one by one).
    void ReleaseGoneScenes();

    std::vector<Held> held_;
};

}  // namespace Quintara::Content
