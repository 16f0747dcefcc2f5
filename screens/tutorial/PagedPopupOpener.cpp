/*
 * Fetches the scene loader service at each call and asks it to load the scene additively, handing
 * over ownership of the arguments.
 */
#include "screens/tutorial/PagedPopupOpener.h"

#include "engine/core/Debug.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"

namespace Quintara::Tutorial {

void OpenAdditively(const std::string& bundleName, const std::string& sceneName,
                    std::shared_ptr<SceneManagement::SceneArguments> arguments) {
    auto loader = ServiceLocator::GameServices::GetService<SceneManagement::ISceneLoader>();
    // Without a loader the request is dropped, and the caller gets no result to tell it so.
    if (!loader) {
        Engine::Debug::LogError("[Tutorial] No scene loader to open " + bundleName + "/" + sceneName);
        return;
    }
    loader->LoadScene(bundleName, sceneName, Engine::LoadSceneMode::Additive, std::move(arguments));
}

}  // namespace Quintara::Tutorial
