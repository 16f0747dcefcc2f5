#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "framework/async/Task.h"
#include "startup/scenes/SceneArguments.h"

namespace Quintara::SceneManagement {

// Navigation by bundle name and scene name, replacing the screen (single) or adding a popup on
// top (additive). The loader keeps a stack of the scenes it opened that are still loaded, and
// the argument object of each scene under "bundle/scene".
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;

    // The scene most recently asked for by LoadScene, in either mode.
    virtual const std::string& CurrentSingleScene() const = 0;
    virtual void SetArgumentsForScene(const std::string& bundleName, const std::string& sceneName,
                                      std::shared_ptr<SceneArguments> args) = 0;
    virtual void LoadScene(const std::string& bundleName, const std::string& sceneName,
                           Engine::LoadSceneMode loadSceneMode = Engine::LoadSceneMode::Single,
                           std::shared_ptr<SceneArguments> args = nullptr) = 0;
    // Opens the scene over the loading transition; the opened scene hides the transition when it
    // is ready. Callers need not wait for the task; a failure is also logged.
    virtual KVKit::Task<void> LoadSceneWithLoading(const std::string& bundleName, const std::string& sceneName,
                                                   std::shared_ptr<SceneArguments> args = nullptr) = 0;
    virtual void UnloadScene(const std::string& bundleName, const std::string& sceneName) = 0;
    // Null when nothing is stored for the scene.
    virtual std::shared_ptr<SceneArguments> GetSceneArguments(const std::string& bundleName,
                                                              const std::string& sceneName) const = 0;
    virtual void UnloadSceneArguments(const std::string& bundleName, const std::string& sceneName) = 0;
    virtual bool IsSceneLoaded(const std::string& sceneName) const = 0;
    virtual void Dispose() = 0;

    // The stored arguments as T, or null when absent or of another type.
    template <class T>
    std::shared_ptr<T> GetSceneArguments(const std::string& bundleName, const std::string& sceneName) const {
        return std::dynamic_pointer_cast<T>(GetSceneArguments(bundleName, sceneName));
    }
};

}  // namespace Quintara::SceneManagement
