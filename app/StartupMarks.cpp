/*
 * Polls the scene state from a render hook and marks three start-up milestones, each once. The two
 * public checks look at scenes and services afresh on each call and keep no state, so other code
 * can ask them too. A small bit set shared with the hook remembers what is already marked.
 */
#include "app/StartupMarks.h"

#include <memory>

#include "app/BootScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupTrace.h"
#include "presentation/views/LoadingLocker.h"
#include "screens/map/MapGraphics.h"
#include "screens/map/MapScenes.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/scenes/TouchLocker.h"
#include "startup/services/GameServices.h"

namespace Quintara {
namespace {

using Constants::SceneNames;

bool TransitionShown() { return Engine::SceneManager::IsSceneLoaded(SceneNames::LoadingSceneTransition); }

// No registered locker, or one that is not a TouchLocker, counts as unlocked.
bool TouchLocked() {
    auto locker = std::dynamic_pointer_cast<SceneManagement::TouchLocker>(
        ServiceLocator::GameServices::GetService<SceneManagement::ITouchLocker>());
    return locker && locker->IsLocked();
}

}  // namespace

bool StartupMarks::MapTakesInput() {
    if (!Engine::SceneManager::IsSceneLoaded(SceneNames::MapClassic) || TransitionShown()) return false;
    const auto* map = Map::MapScenes::Find();
    return map != nullptr && map->IsBuilt() && !TouchLocked() && !UI::LoadingLocker::IsShown();
}

bool StartupMarks::LevelScreenShown() {
    return Engine::SceneManager::IsSceneLoaded(SceneNames::Nonogram) && !TransitionShown();
}

void StartupMarks::Attach(Engine::Runtime& runtime) {
    // The hook needs its own id to remove itself, but that id exists only once AddRenderHook
    // returns, so both sides share it through this pointer.
    auto token = std::make_shared<int>(0);
    auto marked = std::make_shared<int>(0);  // bit 1: the map, bit 2: the level screen, bit 4: the boot screen
    *token = runtime.AddRenderHook([&runtime, token, marked] {
        if ((*marked & 4) == 0 && Engine::SceneManager::IsSceneLoaded(BootScene::kSceneName)) {
            *marked |= 4;
            Engine::StartupTrace::Mark(Engine::StartupTrace::kBootScreen);
        }
        if ((*marked & 1) == 0 && MapTakesInput()) {
            *marked |= 1;
            Engine::StartupTrace::Mark(Engine::StartupTrace::kMapInteractive);
        }
        if ((*marked & 2) == 0 && LevelScreenShown()) {
            *marked |= 2;
            Engine::StartupTrace::Mark(Engine::StartupTrace::kLevelScreen);
        }
        // 7 is 1 + 2 + 4: the marks may come in any order, and until the last one is made the hook
        // keeps running.
        if (*marked == 7) runtime.RemoveHook(*token);
    });
}

}  // namespace Quintara
