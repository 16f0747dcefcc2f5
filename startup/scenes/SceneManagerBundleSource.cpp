/*
 * Forwards scene loads and unloads to the engine's SceneManager and hands back the engine's own
 * operation, unchanged, for the caller to wait on.
 */
#include "startup/scenes/SceneManagerBundleSource.h"

#include "engine/core/SceneManager.h"

namespace Quintara::SceneManagement {

std::shared_ptr<Engine::AsyncOperation> SceneManagerBundleSource::LoadScene(const std::string& bundleName,
                                                                            const std::string& sceneName,
                                                                            Engine::LoadSceneMode mode) {
    return Engine::SceneManager::LoadSceneAsync(bundleName, sceneName, mode);
}

std::shared_ptr<Engine::AsyncOperation> SceneManagerBundleSource::UnloadScene(const std::string& /*bundleName*/,
                                                                              const std::string& sceneName) {
    // Unloading goes by scene name alone; the bundle name plays no part here, unlike in LoadScene
    // above.
    return Engine::SceneManager::UnloadSceneAsync(sceneName);
}

}  // namespace Quintara::SceneManagement
