#pragma once
#include "startup/scenes/ISceneBundleSource.h"

namespace Quintara::SceneManagement {

// Scenes straight from the engine's scene registry, where every scene builder is registered
// under its (bundle name, scene name).
class SceneManagerBundleSource : public ISceneBundleSource {
public:
    std::shared_ptr<Engine::AsyncOperation> LoadScene(const std::string& bundleName, const std::string& sceneName,
                                                      Engine::LoadSceneMode mode) override;
    std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                        const std::string& sceneName) override;
};

}  // namespace Quintara::SceneManagement
