/*
 * Ties each shipped scene to one reference on its bundle. LoadScene records the pair in held_ once
 * the engine has accepted the load; UnloadScene, or a later LoadScene that finds the scene gone,
 * drops the entry and gives the reference back.
 */
#include "content/bundles/BundleSceneSource.h"

#include "content/bundles/BundleResources.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"

namespace Quintara::Content {

std::shared_ptr<Engine::AsyncOperation> BundleSceneSource::LoadScene(const std::string& bundleName,
                                                                     const std::string& sceneName,
                                                                     Engine::LoadSceneMode mode) {
    // Nothing here reports a scene replaced by a single load, so its bundle stays referenced until
    // this next call.
    ReleaseGoneScenes();
    if (!BundleResources::IsBuiltInBundle(bundleName))
        return Engine::SceneManager::LoadSceneAsync(bundleName, sceneName, mode);

    auto bundle = BundleResources::LoadBundle(bundleName);
    std::shared_ptr<Engine::AsyncOperation> operation;
    if (bundle && bundle->HasScene(sceneName))
        operation = bundle->LoadSceneAsync(sceneName, mode);
    else
        operation = Engine::SceneManager::LoadSceneAsync(bundleName, sceneName, mode);
    // LoadBundle took a reference even when the bundle lacks the scene, so it is held or returned
    // in either case.
    if (bundle) {
        if (operation)
            held_.push_back({bundleName, sceneName, operation});
        else
            BundleResources::UnloadBundle(bundleName);
    }
    return operation;
}

std::shared_ptr<Engine::AsyncOperation> BundleSceneSource::UnloadScene(const std::string& bundleName,
                                                                       const std::string& sceneName) {
    auto operation = Engine::SceneManager::UnloadSceneAsync(sceneName);
    if (!operation) return nullptr;
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->bundleName != bundleName || it->sceneName != sceneName) continue;
        // Erased before the unload ends, so that ReleaseGoneScenes cannot return the same
        // reference twice.
        held_.erase(it);
        operation->OnCompleted([bundleName](Engine::AsyncOperation&) { BundleResources::UnloadBundle(bundleName); });
        break;
    }
    return operation;
}

void BundleSceneSource::ReleaseGoneScenes() {
    for (auto it = held_.begin(); it != held_.end();) {
        // A scene still loading is not loaded either; IsDone keeps its bundle.
        if (it->load->IsDone() && !Engine::SceneManager::IsSceneLoaded(it->sceneName)) {
            const std::string bundleName = it->bundleName;
            it = held_.erase(it);
            BundleResources::UnloadBundle(bundleName);
        } else {
            ++it;
        }
    }
}

}  // namespace Quintara::Content
