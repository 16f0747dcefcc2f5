#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Listeners.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Engine {

// The frame loop's scene state: loaded scenes, the scene of kept objects, and the loads and
// unloads waiting for a later frame. Private to engine/core.
struct Runtime::SceneData {
    struct Pending {
        bool unload = false;
        std::string bundleName;
        std::string sceneName;
        LoadSceneMode mode = LoadSceneMode::Single;
        SceneManager::Builder builder;
        std::shared_ptr<AsyncOperation> operation;
        int requestFrame = 0;
    };

    std::vector<std::unique_ptr<Scene>> loaded;  // load order
    std::unique_ptr<Scene> kept;                 // objects kept across single loads
    Scene* active = nullptr;
    std::vector<Scene*> building;  // scenes whose builders are running
    std::deque<Pending> pending;

    // The scene notifications of this frame loop; they end with it.
    Listeners<Scene&, LoadSceneMode> sceneLoaded;
    Listeners<Scene&> sceneUnloaded;
    Listeners<Scene*> activeSceneChanged;
    // Counts the assignments of `active`, so that a change shows even when a new scene takes
    // the address of one just unloaded.
    unsigned long activeAssignments = 0;
    void SetActive(Scene* scene) {
        if (active == scene) return;
        active = scene;
        ++activeAssignments;
    }
};

}  // namespace Engine
