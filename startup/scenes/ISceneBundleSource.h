#pragma once
#include <memory>
#include <string>

namespace Engine {
class AsyncOperation;
enum class LoadSceneMode;
}  // namespace Engine

namespace Quintara::SceneManagement {

// Where scenes are loaded from and unloaded to, by bundle name and scene name. The scene loader
// and the loading indicator go through it, so the bundle layer can be put in underneath.
class ISceneBundleSource {
public:
    virtual ~ISceneBundleSource() = default;

    // The engine's operation, or null when the scene cannot be loaded.
    virtual std::shared_ptr<Engine::AsyncOperation> LoadScene(const std::string& bundleName,
                                                              const std::string& sceneName,
                                                              Engine::LoadSceneMode mode) = 0;
    // The engine's operation, or null when no such scene is loaded.
    virtual std::shared_ptr<Engine::AsyncOperation> UnloadScene(const std::string& bundleName,
                                                                const std::string& sceneName) = 0;
};

}  // namespace Quintara::SceneManagement
