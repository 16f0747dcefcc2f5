#include "startup/scenes/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "analytics/KVAnalytics.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "framework/errors/ExceptionText.h"
#include "framework/errors/InvalidOperationException.h"
#include "startup/scenes/ILoadingIndicator.h"
#include "startup/scenes/SceneManagerBundleSource.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/OnSceneChangedSignal.h"

namespace Quintara::SceneManagement {

namespace {
// The product-analytics platform that receives the previous-screen properties.
const std::vector<std::string> kProductAnalyticsPlatform{"Amplitude"};
constexpr std::size_t kSceneHistoryKept = 3;

using Clock = std::chrono::steady_clock;
long long ElapsedMilliseconds(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
}  // namespace

using ServiceLocator::GameServices;

SceneLoader::SceneLoader(std::string startingScene, std::shared_ptr<ISceneBundleSource> scenes)
    : scenes_(scenes ? std::move(scenes) : std::make_shared<SceneManagerBundleSource>()),
      currentSingleScene_(std::move(startingScene)),
      pendingLoads_(std::make_shared<std::unordered_map<std::string, int>>()) {
    sceneStack.push_back(currentSingleScene_);
}

void SceneLoader::SetArgumentsForScene(const std::string& bundleName, const std::string& sceneName,
                                       std::shared_ptr<SceneArguments> args) {
    sceneArguments[GetSceneId(bundleName, sceneName)] = std::move(args);
}

std::shared_ptr<SceneArguments> SceneLoader::GetSceneArguments(const std::string& bundleName,
                                                               const std::string& sceneName) const {
    auto it = sceneArguments.find(GetSceneId(bundleName, sceneName));
    return it == sceneArguments.end() ? nullptr : it->second;
}

void SceneLoader::UnloadSceneArguments(const std::string& bundleName, const std::string& sceneName) {
    sceneArguments.erase(GetSceneId(bundleName, sceneName));
}

bool SceneLoader::IsSceneLoaded(const std::string& sceneName) const {
    return Engine::SceneManager::IsSceneLoaded(sceneName);
}

bool SceneLoader::IsLoadedOrLoading(const std::string& sceneName) const {
    auto it = pendingLoads_->find(sceneName);
    return (it != pendingLoads_->end() && it->second > 0) || IsSceneLoaded(sceneName);
}

void SceneLoader::DropUnloadedNames() {
    std::erase_if(sceneStack, [this](const std::string& name) { return !IsLoadedOrLoading(name); });
}

void SceneLoader::LoadScene(const std::string& bundleName, const std::string& sceneName,
                            Engine::LoadSceneMode loadSceneMode, std::shared_ptr<SceneArguments> args) {
    StartLoad(bundleName, sceneName, loadSceneMode, std::move(args));
}

bool SceneLoader::StartLoad(const std::string& bundleName, const std::string& sceneName, Engine::LoadSceneMode mode,
                            std::shared_ptr<SceneArguments> args) {
    if (std::find(sceneStack.begin(), sceneStack.end(), sceneName) != sceneStack.end()) {
        if (IsLoadedOrLoading(sceneName)) return true;
        // A name left behind by a scene that is gone no longer stands for an open screen.
        std::erase(sceneStack, sceneName);
    }
    // A scene that cannot be loaded changes nothing: the open screens, their arguments and the
    // stack stay as they were, so the player can go on where they are.
    const auto start = Clock::now();
    auto operation = scenes_->LoadScene(bundleName, sceneName, mode);
    if (!operation) {
        Engine::Debug::LogError("[SceneLoader] Cannot open " + GetSceneId(bundleName, sceneName) +
                                ": no such scene is registered or its bundle cannot be had");
        return false;
    }
    // The load completes in a later frame: the arguments stored now are there when the scene wakes.
    if (mode == Engine::LoadSceneMode::Single) {
        sceneArguments.clear();
        sceneStack.clear();
    }
    if (args) SetArgumentsForScene(bundleName, sceneName, std::move(args));
    ++(*pendingLoads_)[sceneName];
    std::weak_ptr<std::unordered_map<std::string, int>> pending = pendingLoads_;
    // The loader is a game service that may be disposed before the load completes; the
    // callback reaches it only through the pending table it shares.
    auto* self = this;
    operation->OnCompleted([pending, sceneName, start, self](Engine::AsyncOperation&) {
        auto table = pending.lock();
        if (!table) return;
        if (auto it = table->find(sceneName); it != table->end() && --it->second <= 0) table->erase(it);
        self->SetCurrentSceneAnalytics(ElapsedMilliseconds(start));
    });
    currentSingleScene_ = sceneName;
    sceneStack.push_back(sceneName);
    if (auto dispatcher = GameServices::GetService<GameSignals::ISignalDispatcher>())
        dispatcher->Dispatch(GameSignals::OnSceneChangedSignal(sceneName));
    return true;
}

KVKit::Task<void> SceneLoader::LoadSceneWithLoading(const std::string& bundleName, const std::string& sceneName,
                                                    std::shared_ptr<SceneArguments> args) {
    auto run = RunLoadSceneWithLoading(bundleName, sceneName, std::move(args));
    run.ContinueWith([bundleName, sceneName](const KVKit::Task<void>& ended) {
        if (!ended.IsFaulted()) return;
        Engine::Debug::LogException(
            "[SceneLoader] Loading " + GetSceneId(bundleName, sceneName) +
            " with the loading transition failed: " + KVKit::ExceptionText::Message(ended.Exception()));
    });
    return run;
}

KVKit::Task<void> SceneLoader::RunLoadSceneWithLoading(std::string bundleName, std::string sceneName,
                                                       std::shared_ptr<SceneArguments> args) {
    UnloadAllSceneArguments();
    if (sceneStack.empty()) throw KVKit::InvalidOperationException("Stack empty.");
    sceneStack.pop_back();
    if (args) SetArgumentsForScene(bundleName, sceneName, args);

    auto indicator = GameServices::GetService<ILoadingIndicator>();
    if (!indicator) throw KVKit::InvalidOperationException("No loading indicator registered");
    std::weak_ptr<std::unordered_map<std::string, int>> alive = pendingLoads_;
    co_await indicator->SceneTransitionLoading();
    // The game services may have been disposed (a save restore) while the transition loaded.
    if (alive.expired()) co_return;

    // The transition replaced every open scene; the stack keeps only what is still there.
    DropUnloadedNames();
    if (!StartLoad(bundleName, sceneName, Engine::LoadSceneMode::Additive, std::move(args))) {
        // The target would never hide the transition, so hide it here to give input back.
        indicator->Hide();
        throw KVKit::InvalidOperationException("Scene " + GetSceneId(bundleName, sceneName) + " could not be loaded");
    }
}

void SceneLoader::UnloadScene(const std::string& bundleName, const std::string& sceneName) {
    UnloadSceneArguments(bundleName, sceneName);
    if (sceneStack.empty()) throw KVKit::InvalidOperationException("Stack empty.");
    // The scene's own name goes, so the stack keeps naming the scenes that stay loaded even when
    // popups are closed out of order.
    auto it = std::find(sceneStack.rbegin(), sceneStack.rend(), sceneName);
    if (it != sceneStack.rend()) {
        sceneStack.erase(std::next(it).base());
    } else {
        Engine::Debug::LogWarning("[SceneLoader] Unloading " + sceneName + ", which is not on the scene stack.");
    }

    const auto start = Clock::now();
    auto operation = scenes_->UnloadScene(bundleName, sceneName);
    if (!operation) return;
    std::weak_ptr<std::unordered_map<std::string, int>> alive = pendingLoads_;
    auto* self = this;
    operation->OnCompleted([alive, start, self](Engine::AsyncOperation&) {
        if (alive.lock()) self->SetCurrentSceneAnalytics(ElapsedMilliseconds(start));
    });
}

void SceneLoader::SetCurrentSceneAnalytics(long long loadTimeMiliseconds) {
    if (sceneStack.empty()) return;
    const std::string name = sceneStack.back();
    sceneHistory_.insert(sceneHistory_.begin(), name);
    if (sceneHistory_.size() > kSceneHistoryKept) sceneHistory_.resize(kSceneHistoryKept);

    auto& analytics = Analytics::KVAnalytics::Instance();
    analytics.SetUserProperty("current_screen", name);
    if (sceneHistory_.size() > 1)
        analytics.SetUserProperty("previous_screen", sceneHistory_[1], kProductAnalyticsPlatform);
    if (sceneHistory_.size() > 2)
        analytics.SetUserProperty("previous_screen2", sceneHistory_[2], kProductAnalyticsPlatform);
    analytics.SendEvent("screen",
                        {KVKit::AnalyticsParameter("screen_name", name),
                         KVKit::AnalyticsParameter("time_elapsed", static_cast<double>(loadTimeMiliseconds))});
}

}  // namespace Quintara::SceneManagement
