#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "startup/scenes/ISceneBundleSource.h"
#include "startup/scenes/ISceneLoader.h"

namespace Quintara::SceneManagement {

// The game's scene loader. Every load reports the screen to analytics and sends an
// OnSceneChangedSignal through the registered signal dispatcher before the scene has loaded.
//
// The stack holds the names of the scenes this loader opened, newest on top, and reflects what
// is loaded: a name is refused only while its scene is loaded or still loading, the names of
// scenes replaced by the loading transition are dropped, and unloading a scene removes its own
// name. Popups are still expected to close last-in-first-out.
class SceneLoader : public ISceneLoader {
public:
    // Null source: the engine's scene registry.
    explicit SceneLoader(std::string startingScene, std::shared_ptr<ISceneBundleSource> scenes = nullptr);

    static std::string GetSceneId(const std::string& bundleName, const std::string& sceneName) {
        return bundleName + "/" + sceneName;
    }

    const std::string& CurrentSingleScene() const override { return currentSingleScene_; }
    void SetArgumentsForScene(const std::string& bundleName, const std::string& sceneName,
                              std::shared_ptr<SceneArguments> args) override;
    void LoadScene(const std::string& bundleName, const std::string& sceneName,
                   Engine::LoadSceneMode loadSceneMode = Engine::LoadSceneMode::Single,
                   std::shared_ptr<SceneArguments> args = nullptr) override;
    KVKit::Task<void> LoadSceneWithLoading(const std::string& bundleName, const std::string& sceneName,
                                           std::shared_ptr<SceneArguments> args = nullptr) override;
    // Throws InvalidOperationException when the stack is empty.
    void UnloadScene(const std::string& bundleName, const std::string& sceneName) override;
    using ISceneLoader::GetSceneArguments;
    std::shared_ptr<SceneArguments> GetSceneArguments(const std::string& bundleName,
                                                      const std::string& sceneName) const override;
    void UnloadSceneArguments(const std::string& bundleName, const std::string& sceneName) override;
    void UnloadAllSceneArguments() { sceneArguments.clear(); }
    bool IsSceneLoaded(const std::string& sceneName) const override;
    void Dispose() override {}

    // Newest on top (back of the vector).
    const std::vector<std::string>& SceneStack() const { return sceneStack; }
    // The screens reported to analytics, newest first, shared by every loader of the process;
    // only the three newest are kept, the only ones read.
    static const std::vector<std::string>& SceneHistory() { return sceneHistory_; }
    static void ClearSceneHistory() { sceneHistory_.clear(); }

private:
    // Starts the load; false when the scene cannot be loaded.
    bool StartLoad(const std::string& bundleName, const std::string& sceneName, Engine::LoadSceneMode mode,
                   std::shared_ptr<SceneArguments> args);
    KVKit::Task<void> RunLoadSceneWithLoading(std::string bundleName, std::string sceneName,
                                              std::shared_ptr<SceneArguments> args);
    bool IsLoadedOrLoading(const std::string& sceneName) const;
    void DropUnloadedNames();
    void SetCurrentSceneAnalytics(long long loadTimeMiliseconds);

    std::shared_ptr<ISceneBundleSource> scenes_;
    std::string currentSingleScene_;
    std::map<std::string, std::shared_ptr<SceneArguments>> sceneArguments;
    std::vector<std::string> sceneStack;
    // Loads this loader asked for that have not completed, by scene name.
    std::shared_ptr<std::unordered_map<std::string, int>> pendingLoads_;
    static inline std::vector<std::string> sceneHistory_;
};

}  // namespace Quintara::SceneManagement
