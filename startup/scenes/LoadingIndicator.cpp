/*
 * Shows one loading scene at a time and keeps touch and the back key locked from the request until
 * Hide or a failed load. The stored scene name doubles as the active flag, and a separate flag
 * records the input hold. Both public loading calls set the names first and then go through Show.
 */
#include "startup/scenes/LoadingIndicator.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "startup/constants/AssetBundleNames.h"
#include "startup/constants/SceneNames.h"
#include "startup/scenes/IBackKeyLocker.h"
#include "startup/scenes/ITouchLocker.h"
#include "startup/scenes/SceneManagerBundleSource.h"
#include "startup/scenes/SceneOperationTask.h"
#include "startup/services/GameServices.h"

namespace Quintara::SceneManagement {

using Constants::AssetBundleNames;
using Constants::SceneNames;
using ServiceLocator::GameServices;

LoadingIndicator::LoadingIndicator(std::shared_ptr<ISceneBundleSource> scenes)
    : scenes_(scenes ? std::move(scenes) : std::make_shared<SceneManagerBundleSource>()) {}

KVKit::Task<void> LoadingIndicator::SceneTransitionLoading() {
    // Only logged, not refused: the single-mode load replaces an overlay that is still up, and the
    // names below switch to the transition so that Hide unloads the right scene.
    if (IsLoadingActive()) Engine::Debug::LogError("Loading is already active");
    activeLoadingSceneName = SceneNames::LoadingSceneTransition;
    activeLoadingSceneBundle = AssetBundleNames::LoadingSceneTransition;
    return Show(Engine::LoadSceneMode::Single);
}

KVKit::Task<void> LoadingIndicator::InSceneActionLoading() {
    if (IsLoadingActive()) {
        Engine::Debug::LogError("Loading is already active");
        return KVKit::Task<void>::FromResult();
    }
    activeLoadingSceneName = SceneNames::LoadingInSceneAction;
    activeLoadingSceneBundle = AssetBundleNames::LoadingInSceneAction;
    return Show(Engine::LoadSceneMode::Additive);
}

KVKit::Task<void> LoadingIndicator::Show(Engine::LoadSceneMode loadSceneMode) {
    // Locked before the load is requested, so no input gets through while the scene is still
    // loading.
    LockInput();
    auto operation = scenes_->LoadScene(activeLoadingSceneBundle, activeLoadingSceneName, loadSceneMode);
    if (!operation) {
        // Nothing will ever hide a scene that never loaded, so the locks go back now.
        const std::string name = activeLoadingSceneName;
        // Clears the stored name, which is why the error text uses a copy taken beforehand.
        Forget();
        ReleaseInput();
        throw std::runtime_error("Loading scene " + name + " could not be loaded");
    }
    co_await AwaitSceneOperation(std::move(operation));
}

void LoadingIndicator::Hide() {
    if (!IsLoadingActive()) {
        Engine::Debug::LogError("Loading is not active");
        return;
    }
    // Must come before Forget, which empties both strings passed here. The unload is not awaited,
    // so input returns at once.
    scenes_->UnloadScene(activeLoadingSceneBundle, activeLoadingSceneName);
    Forget();
    ReleaseInput();
}

void LoadingIndicator::Dispose() {
    if (IsLoadingActive()) Hide();
}

void LoadingIndicator::LockInput() {
    // Overlay, then transition: the second call stops here, leaving one hold for one Hide to
    // release.
    if (inputLocked_) return;
    inputLocked_ = true;
    if (auto touch = GameServices::GetService<ITouchLocker>()) touch->LockTouch();
    if (auto backKey = GameServices::GetService<IBackKeyLocker>()) backKey->PushLock();
}

void LoadingIndicator::ReleaseInput() {
    if (!inputLocked_) return;
    inputLocked_ = false;
    if (auto touch = GameServices::GetService<ITouchLocker>()) touch->ReleaseTouch();
    if (auto backKey = GameServices::GetService<IBackKeyLocker>()) backKey->PopLock();
}

void LoadingIndicator::Forget() {
    // An empty name is what makes IsLoadingActive false.
    activeLoadingSceneName.clear();
    activeLoadingSceneBundle.clear();
}

}  // namespace Quintara::SceneManagement
