/*
 * Runs loads and waits as routines on one manager, with one loading screen shared between them.
 * Each entry point shows the screen first, then starts a routine that turns the back key off,
 * waits through MinimumTimeWait and finally hides the screen and turns the key on again.
 * totalLoadSceneOps counts the loads in progress, so overlapping work keeps the screen up until
 * the last load ends. forceFinished is shared too, and cuts short whichever wait is running.
 */
#include "framework/ui/KVLoadingScreenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/log/LogManagement.h"
#include "framework/pool/KVInstanceManager.h"
#include "framework/ui/KVBackKeyManager.h"
#include "framework/util/TextFormat.h"

namespace KVKit {
namespace {

Engine::Ref<KVLoadingScreenManager>& Registered() {
    static Engine::Ref<KVLoadingScreenManager> registered;
    return registered;
}

void Verbose(const std::string& message) { LogManagement::Log("", message, LogLevel::Verbose); }

void Warning(const std::string& message) { LogManagement::LogWarning("", message); }

}  // namespace

KVLoadingScreenManager& KVLoadingScreenManager::Instance() {
    if (auto* manager = Registered().Get()) return *manager;
    auto* object = Engine::GameObject::Create("KVLoadingScreenManager");
    return *object->AddComponent<KVLoadingScreenManager>();
}

void KVLoadingScreenManager::Awake() {
    Registered() = Engine::Ref<KVLoadingScreenManager>(this);
    totalLoadSceneOps = 0;
    KVInstanceManager::Instance().DontDestroyOnLoad(gameObject());
}

void KVLoadingScreenManager::OnDestroy() {
    // The latest manager to awake holds the registration, so an older one being destroyed must not
    // clear it.
    if (Registered().Get() == this) Registered().Reset();
}

LoadingScreenBase* KVLoadingScreenManager::LoadScene(std::string_view bundleName, std::string_view targetSceneName,
                                                     std::string_view templateName, float minWaitTime) {
    if (targetSceneName.empty()) {
        Warning("KVLoadingScreenManager: null/empty scene name cannot be loaded!");
        return nullptr;
    }
    auto& manager = Instance();
    Verbose("LoadingScreen: Started loading " + std::string(targetSceneName));
    LoadingScreenBase* screen = manager.ShowScreen(templateName);
    // The names are copied into strings because the routine outlives this call and the caller's
    // string views may not. The load goes ahead even if no screen could be shown.
    manager.StartRoutine(manager.LoadRoutine(std::string(bundleName), std::string(targetSceneName), minWaitTime));
    return screen;
}

LoadingScreenBase* KVLoadingScreenManager::WaitScreen(float minWaitTime, std::string_view templateName) {
    auto& manager = Instance();
    LoadingScreenBase* screen = manager.ShowScreen(templateName);
    manager.StartRoutine(manager.WaitRoutine(minWaitTime));
    return screen;
}

void KVLoadingScreenManager::ForceFinish(bool value) {
    auto* manager = Registered().Get();
    // Ignored without a screen, since WaitRoutine does not reset the flag at its start and a stray
    // true would end the next wait at once.
    if (manager && manager->CurrentScreen()) manager->forceFinished = value;
}

LoadingScreenBase* KVLoadingScreenManager::CurrentScreen() const {
    auto* screen = instantiatedScreen.Get();
    return (screen && !screen->IsDestroyRequested() && !screen->gameObject()->IsDestroyRequested()) ? screen : nullptr;
}

LoadingScreenBase* KVLoadingScreenManager::ShowScreen(std::string_view templateName) {
    // A screen already up is reused, whatever template is asked for, so overlapping calls do not
    // stack screens.
    if (auto* shown = CurrentScreen()) return shown;
    const std::string name(templateName.empty() ? std::string_view(defaultTemplate) : templateName);
    if (name.empty()) {
        Warning("KVLoadingScreenManager: no loading-screen template to show");
        return nullptr;
    }
    auto* screen = KVInstanceManager::Instance().InstantiateAs<LoadingScreenBase>(name, gameObject(), false);
    instantiatedScreen = Engine::Ref<LoadingScreenBase>(screen);
    if (screen) screen->Show();
    return screen;
}

void KVLoadingScreenManager::HideScreen() {
    auto* screen = CurrentScreen();
    if (!screen) return;
    KVBackKeyManager::EnableHandleBackKey(true);
    // Forgotten at once: a pooled screen is parked, not destroyed, and must not be shown again as is.
    instantiatedScreen.Reset();
    screen->Hide();
}

Engine::Routine KVLoadingScreenManager::LoadRoutine(std::string bundleName, std::string sceneName, float minWaitTime) {
    // Drops an earlier ForceFinish, which would otherwise cut this load's minimum time short.
    forceFinished = false;
    ++totalLoadSceneOps;
    KVBackKeyManager::EnableHandleBackKey(false);
    auto operation = Engine::SceneManager::LoadSceneAsync(bundleName, sceneName, Engine::LoadSceneMode::Single);
    if (operation) {
        // Holds the loaded scene back until the minimum time has passed; the operation is awaited
        // only after activation is allowed, as it cannot complete before that.
        operation->allowSceneActivation = false;
        // Passing false means a minimum time of 0 skips the wait instead of waiting for
        // ForceFinish.
        co_await MinimumTimeWait(minWaitTime, false);
        operation->allowSceneActivation = true;
        co_await operation;
        Verbose("KVLoadingScreenManager: Finished loading scene: " + sceneName);
    } else {
        // An unknown scene (logged by the engine) ends this load, so the screen and the back key
        // are not held forever.
        LogManagement::LogError("", "KVLoadingScreenManager: could not load scene: " + sceneName);
    }
    --totalLoadSceneOps;
    // With two loads running, the first to end takes the count from 2 to 1 and leaves the screen
    // and back key alone; the second reaches 0 and releases both.
    if (totalLoadSceneOps == 0) {
        // HideScreen turns the back key on only when it finds a screen, so the other branch must
        // do it or the key would stay off.
        if (CurrentScreen())
            HideScreen();
        else
            KVBackKeyManager::EnableHandleBackKey(true);
    }
    forceFinished = false;
}

Engine::Routine KVLoadingScreenManager::WaitRoutine(float minWaitTime) {
    KVBackKeyManager::EnableHandleBackKey(false);
    // A time of 2 counts down two seconds; 0 waits for ForceFinish.
    co_await MinimumTimeWait(minWaitTime, minWaitTime <= 0.0f);
    Verbose("KVLoadingScreenManager: finished loading process");
    // Waits are not counted, so one that ends during a load leaves the screen for that load to
    // hide.
    if (totalLoadSceneOps == 0) {
        if (CurrentScreen())
            HideScreen();
        else
            KVBackKeyManager::EnableHandleBackKey(true);
    }
    forceFinished = false;
}

Engine::Routine KVLoadingScreenManager::MinimumTimeWait(float time, bool waitForForceFinish) {
    if (time <= 0.0f && waitForForceFinish) {
        Verbose("KVLoadingScreenManager: Started loading process - wait for force finish");
        // Unscaled time lets the limit expire even when the game's time scale is 0.
        const double deadline = Engine::Time::unscaledTime + ForceFinishWaitLimit;
        co_await Engine::WaitUntil(
            [this, deadline] { return forceFinished || Engine::Time::unscaledTime >= deadline; });
        if (!forceFinished)
            Warning(TextFormat::Format("KVLoadingScreenManager: no ForceFinish within {0}s; going on",
                                       ForceFinishWaitLimit));
        co_return;
    }
    Verbose(TextFormat::Format("KVLoadingScreenManager: Started loading process - wait for {0}s", time));
    float countdown = time;
    // Checked once per frame, so the wait ends on the first frame at or past the time: 0.05 at
    // 0.02 per frame goes 0.03, 0.01, -0.01 and takes three frames. ForceFinish ends this wait
    // early as well.
    while (countdown > 0.0f && !forceFinished) {
        co_await Engine::EndOfFrame();
        countdown -= Engine::Time::deltaTime;
    }
}

}  // namespace KVKit
