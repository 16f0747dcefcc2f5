/*
 * Keeps the list of framework modules, starts them one after another, and passes application
 * pause, focus, persist and quit on to them. The instance registers itself in Awake and Current
 * finds it there. Start, resume, gained focus and persist go through the modules in order; pause,
 * lost focus and shutdown go in reverse, so a module can rely on those registered before it.
 */
#include "framework/KVAppLifecycleManager.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/ArgumentNullException.h"
#include "framework/ExceptionText.h"
#include "framework/Extensions.h"
#include "framework/LogManagement.h"

namespace KVKit {
namespace {

// A function-local static is built on first use, so it is ready however early Current is called.
Engine::Ref<KVAppLifecycleManager>& Registered() {
    static Engine::Ref<KVAppLifecycleManager> registered;
    return registered;
}

}  // namespace

KVAppLifecycleManager* KVAppLifecycleManager::Current() { return Registered().Get(); }

KVAppLifecycleManager& KVAppLifecycleManager::CreateIfMissing() {
    if (auto* current = Current()) return *current;
    auto* object = Engine::GameObject::Create("KVAppLifecycleManager");
    Engine::DontDestroyOnLoad(object);
    return *object->AddComponent<KVAppLifecycleManager>();
}

// The latest instance to awake takes over the registration.
void KVAppLifecycleManager::Awake() { Registered() = Engine::Ref<KVAppLifecycleManager>(this); }

void KVAppLifecycleManager::OnDestroy() {
    // An instance that has already been replaced must not clear its successor's registration.
    if (Registered().Get() == this) Registered().Reset();
}

void KVAppLifecycleManager::RegisterModule(std::shared_ptr<IKVAppComponent> module) {
    if (!module) throw ArgumentNullException("module");
    modules.push_back(std::move(module));
}

// Waits for each module before starting the next. Four modules report 0, 0.25, 0.5, 0.75 and 1; an
// empty list reports only 0.
Engine::Routine KVAppLifecycleManager::InitializeModules() {
    ModuleProgressEvent.Invoke(0.0f);
    // A copy: the list only grows, and a registration during the run must not move the walk.
    const auto list = modules;
    const auto count = static_cast<float>(list.size());
    int done = 0;
    for (const auto& module : list) {
        module->Initialize();
        // Unscaled time keeps the timeout running even when game time is paused.
        const double deadline = Engine::Time::unscaledTime + moduleInitializationTimeout;
        bool late = false;
        co_await Engine::WaitUntil([&] {
            // Checked before the clock, so a module that is ready right at the deadline is not
            // late.
            if (module->Initialized()) return true;
            late = Engine::Time::unscaledTime >= deadline;
            return late;
        });
        if (late)
            Extensions::LogError(this, "Module {0} did not report itself initialised within {1} s; going on",
                                 ExceptionText::ShortTypeName(typeid(*module)), moduleInitializationTimeout);
        // A late module counts as done too, so progress still reaches 1.
        ++done;
        ModuleProgressEvent.Invoke(static_cast<float>(done) / count);
    }
}

void KVAppLifecycleManager::ShutdownModules() {
    InReverse([](IKVAppComponent& m) { m.Shutdown(); });
    LogManagement::Log("", "KV library components have been shutdown", LogLevel::Verbose, SourceTypes::Undefined);
}

void KVAppLifecycleManager::ForcePersist() {
    InOrder([](IKVAppComponent& m) { m.ForcePersist(); });
}

void KVAppLifecycleManager::Update() { UpdateEvent.Invoke(); }

void KVAppLifecycleManager::OnApplicationPause(bool paused) {
    if (paused) InReverse([](IKVAppComponent& m) { m.NotifyAppPause(); });
    else InOrder([](IKVAppComponent& m) { m.NotifyAppResume(); });
    PauseEvent.Invoke(paused);
}

void KVAppLifecycleManager::OnApplicationFocus(bool focused) {
    if (focused) InOrder([](IKVAppComponent& m) { m.NotifyGotFocus(); });
    else InReverse([](IKVAppComponent& m) { m.NotifyLostFocus(); });
}

void KVAppLifecycleManager::OnApplicationQuit() {
    // Listeners hear of the shutdown while the modules are still up.
    ShutdownEvent.Invoke();
    ShutdownModules();
}

}  // namespace KVKit
