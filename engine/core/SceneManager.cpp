/*
 * Queues scene loads and unloads, answers queries about the loaded scenes and walks their objects.
 * Builders sit in a process-wide registry, while the scenes, the queue and the listeners belong to
 * the current frame loop, so a call that needs those throws std::logic_error when there is none. A
 * load or unload request is checked at once, then queued with an operation that the queue and the
 * caller share; no scene is built or destroyed during the request. A change made through
 * SetActiveScene, by contrast, takes effect and reaches its listeners within the call.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeSceneData.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

using Key = std::pair<std::string, std::string>;

// A function-local static is built on first use, so static initialisers in other source files can
// register scenes whatever order they run in.
std::map<Key, SceneManager::Builder>& Registry() {
    static std::map<Key, SceneManager::Builder> registry;
    return registry;
}

// `what` names the public call, so that the error tells which one was made without a frame loop.
Runtime::SceneData& Data(const char* what) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error(std::string(what) + ": no frame loop exists");
    return runtime->Scenes();
}

std::string Label(std::string_view bundleName, std::string_view sceneName) {
    return "\"" + std::string(sceneName) + "\" of bundle \"" + std::string(bundleName) + "\"";
}

bool VisitTree(GameObject& object, const std::function<bool(GameObject&)>& visitor, bool includeInactive) {
    // A skipped object hides its whole subtree. That is why testing activeSelf at each level is
    // enough: an active child under an inactive parent is never reached.
    if (object.IsDestroyRequested()) return false;
    if (!includeInactive && !object.activeSelf()) return false;
    if (visitor(object)) return true;
    // The size is read again at each step, so children that the visitor adds to this object are
    // visited too.
    for (size_t i = 0; i < object.children().size(); ++i)
        if (VisitTree(*object.children()[i], visitor, includeInactive)) return true;
    return false;
}

}  // namespace

void SceneManager::RegisterScene(std::string bundleName, std::string sceneName, Builder builder) {
    Registry()[{std::move(bundleName), std::move(sceneName)}] = std::move(builder);
}

void SceneManager::ResetRegistryForTests() { Registry().clear(); }

bool SceneManager::HasScene(std::string_view bundleName, std::string_view sceneName) {
    return Registry().count({std::string(bundleName), std::string(sceneName)}) > 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view bundleName, std::string_view sceneName,
                                                             LoadSceneMode mode) {
    auto& data = Data("SceneManager::LoadSceneAsync");
    auto it = Registry().find({std::string(bundleName), std::string(sceneName)});
    // An empty builder is refused like a missing one, as calling an empty std::function would
    // throw once the load runs.
    if (it == Registry().end() || !it->second) {
        Debug::LogError("[SceneManager] Cannot load scene " + Label(bundleName, sceneName) + ": it is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    Runtime::SceneData::Pending pending;
    pending.bundleName = std::string(bundleName);
    pending.sceneName = std::string(sceneName);
    pending.mode = mode;
    // The builder is copied, so replacing or clearing the registration before the load runs does
    // not change this request.
    pending.builder = it->second;
    pending.operation = operation;
    pending.requestFrame = Time::frameCount;
    data.pending.push_back(std::move(pending));
    // The load completes at the start of the next frame, which need not wait out this one's budget.
    if (Runtime* runtime = Runtime::Current()) runtime->Waker()->Wake();
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view sceneName) {
    auto& data = Data("SceneManager::UnloadSceneAsync");
    // A scene whose load is still pending does not count. The request below keeps the name and not
    // the scene, so which scene it means is settled when it is carried out.
    const bool loaded =
        std::any_of(data.loaded.begin(), data.loaded.end(), [&](const auto& s) { return s->name() == sceneName; });
    if (!loaded) {
        Debug::LogError("[SceneManager] Cannot unload scene \"" + std::string(sceneName) + "\": it is not loaded");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    Runtime::SceneData::Pending pending;
    pending.unload = true;
    pending.sceneName = std::string(sceneName);
    pending.operation = operation;
    pending.requestFrame = Time::frameCount;
    data.pending.push_back(std::move(pending));
    // The load completes at the start of the next frame, which need not wait out this one's budget.
    if (Runtime* runtime = Runtime::Current()) runtime->Waker()->Wake();
    return operation;
}

bool SceneManager::IsSceneLoaded(std::string_view sceneName) { return GetSceneByName(sceneName) != nullptr; }

Scene* SceneManager::GetActiveScene() {
    auto& data = Data("SceneManager::GetActiveScene");
    return data.active;
}

// Returns false for null and for a scene outside the loaded list, such as the one of kept objects.
// Choosing the scene that is already active returns true and notifies nobody.
bool SceneManager::SetActiveScene(Scene* scene) {
    auto& data = Data("SceneManager::SetActiveScene");
    for (auto& s : data.loaded)
        if (s.get() == scene) {
            if (data.active == scene) return true;
            // Switched before the listeners run, so one that calls GetActiveScene already sees the
            // new scene.
            data.SetActive(scene);
            data.activeSceneChanged.ForEach([scene](const auto& listener) {
                // Caught around each listener, so that one throwing a std::exception does not keep
                // the rest from hearing of the change.
                try {
                    listener(scene);
                } catch (const std::exception& e) {
                    Debug::LogException(std::string("[SceneManager] An active-scene listener threw: ") + e.what());
                }
            });
            return true;
        }
    return false;
}

// The list is a snapshot of pointers; the frame loop still owns the scenes, so a pointer is good
// only until its scene is unloaded.
std::vector<Scene*> SceneManager::GetLoadedScenes() {
    auto& data = Data("SceneManager::GetLoadedScenes");
    std::vector<Scene*> out;
    for (auto& s : data.loaded) out.push_back(s.get());
    return out;
}

// The bundle plays no part: when two loaded scenes share a name, the one loaded earlier is
// returned.
Scene* SceneManager::GetSceneByName(std::string_view sceneName) {
    auto& data = Data("SceneManager::GetSceneByName");
    for (auto& s : data.loaded)
        if (s->name() == sceneName) return s.get();
    return nullptr;
}

Scene* SceneManager::GetDontDestroyOnLoadScene() { return Data("SceneManager::GetDontDestroyOnLoadScene").kept.get(); }

Subscription SceneManager::SubscribeSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener) {
    return Data("SceneManager::SubscribeSceneLoaded").sceneLoaded.Subscribe(std::move(listener));
}

Subscription SceneManager::SubscribeSceneUnloaded(std::function<void(Scene&)> listener) {
    return Data("SceneManager::SubscribeSceneUnloaded").sceneUnloaded.Subscribe(std::move(listener));
}

Subscription SceneManager::SubscribeActiveSceneChanged(std::function<void(Scene*)> listener) {
    return Data("SceneManager::SubscribeActiveSceneChanged").activeSceneChanged.Subscribe(std::move(listener));
}

// Null is ignored even without a frame loop, as it is tested first.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("DontDestroyOnLoad: no frame loop exists");
    runtime->KeepAcrossLoads(*object);
}

namespace Detail {

// Kept objects come last, so a search that stops at its first match prefers one in a loaded scene.
void VisitObjects(const std::function<bool(GameObject&)>& visitor, bool includeInactive) {
    auto& data = Data("FindObjectOfType");
    for (size_t i = 0; i < data.loaded.size(); ++i) {
        const auto& roots = data.loaded[i]->GetRootGameObjects();
        for (size_t j = 0; j < roots.size(); ++j)
            if (VisitTree(*roots[j], visitor, includeInactive)) return;
    }
    const auto& kept = data.kept->GetRootGameObjects();
    for (size_t j = 0; j < kept.size(); ++j)
        if (VisitTree(*kept[j], visitor, includeInactive)) return;
}

}  // namespace Detail
}  // namespace Engine
