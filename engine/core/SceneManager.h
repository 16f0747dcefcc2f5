#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"

namespace Engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Scenes by (bundle name, scene name). A scene is a builder function that makes its objects.
// Loads and unloads complete in a later frame, in the order they were asked for; a single load
// unloads every loaded scene first, except the objects kept with DontDestroyOnLoad. Each load
// and unload is written to the engine log with its bundle and scene names.
//
// Notifications, per completed operation and in this order: "unloaded" for each scene it
// dropped (its objects already destroyed), "loaded" once the new scene's builder has run, then
// "active changed" when the active scene is another one than before the operation (a single
// load, or the unload of the active scene). SetActiveScene to another scene raises "active
// changed" at once. The subscriptions belong to the current frame loop and end with it.
class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    // Registers (or replaces) a scene builder. The registry outlives frame loops.
    static void RegisterScene(std::string bundleName, std::string sceneName, Builder builder);
    static bool HasScene(std::string_view bundleName, std::string_view sceneName);
    // Forgets every registration (tests: what one test registers does not reach the next).
    static void ResetRegistryForTests();

    // Null (logged) when no such scene is registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view bundleName, std::string_view sceneName,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name. Null (logged) when none is loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view sceneName);

    static bool IsSceneLoaded(std::string_view sceneName);
    // The scene new root objects go to; the most recent single load sets it.
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // Loaded scenes in load order (the scene of kept objects not included).
    static std::vector<Scene*> GetLoadedScenes();
    static Scene* GetSceneByName(std::string_view sceneName);
    // The scene that holds the objects kept with DontDestroyOnLoad (never unloaded).
    static Scene* GetDontDestroyOnLoadScene();

    [[nodiscard]] static Subscription SubscribeSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener);
    [[nodiscard]] static Subscription SubscribeSceneUnloaded(std::function<void(Scene&)> listener);
    // The new active scene; null when no scene is left.
    [[nodiscard]] static Subscription SubscribeActiveSceneChanged(std::function<void(Scene*)> listener);
};

// Keeps a root object (and everything under it) across single scene loads. Given a child, keeps
// its root.
void DontDestroyOnLoad(GameObject* object);

namespace Detail {
// Visits every object of the loaded scenes and of the kept objects, depth-first; stops when the
// visitor returns true.
void VisitObjects(const std::function<bool(GameObject&)>& visitor, bool includeInactive);
}  // namespace Detail

// The first component of type T on an object of the loaded scenes (active ones unless asked),
// or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Detail::VisitObjects(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            return found != nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Detail::VisitObjects(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return false;
        },
        includeInactive);
    return out;
}

}  // namespace Engine
