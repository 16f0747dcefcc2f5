/*
 * Keeps one current manager reachable through a static reference, which Awake sets and OnDestroy
 * clears. Modules are appended to a shared list; a coroutine starts them one by one, while engine
 * callbacks walk the same list to pass on pause, focus and quit. Frame, pause and quit callbacks
 * also reach outside subscribers through events. Registration alone starts nothing: a module is
 * initialised only if it is listed before InitializeModules takes its copy.
 */
#include "framework/app/KVAppLifecycleManager.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/app/KVPlaceholderModule.h"
#include "framework/errors/ArgumentNullException.h"
#include "framework/errors/ExceptionText.h"
#include "framework/log/LogManagement.h"
#include "framework/util/Extensions.h"

namespace KVKit {
namespace {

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

void KVAppLifecycleManager::Awake() { Registered() = Engine::Ref<KVAppLifecycleManager>(this); }

void KVAppLifecycleManager::OnDestroy() {
    // An older manager must not unregister a newer one: if A wakes, then B, destroying A leaves B
    // current.
    if (Registered().Get() == this) Registered().Reset();
}

void KVAppLifecycleManager::RegisterModule(std::shared_ptr<IKVAppComponent> module) {
    // Refusing null here lets the walks dereference every entry unchecked.
    if (!module) throw ArgumentNullException("module");
    modules.push_back(std::move(module));
}

std::string KVAppLifecycleManager::ModuleName(const IKVAppComponent& module) {
    if (auto* placeholder = dynamic_cast<const KVPlaceholderModule*>(&module)) return placeholder->Name();
    // Taken through a reference to a polymorphic type, typeid gives the concrete class, not the
    // interface.
    return ExceptionText::ShortTypeName(typeid(module));
}

Engine::Routine KVAppLifecycleManager::InitializeModules() {
    ModuleProgressEvent.Invoke(0.0f);
    // A copy: the list only grows, and a registration during the run must not move the walk.
    const auto list = modules;
    // A float, so that the division below keeps fractions: one of four modules done reports 0.25.
    // An empty list never reaches the division and reports only the initial 0.
    const auto count = static_cast<float>(list.size());
    int done = 0;
    for (const auto& module : list) {
        const std::string name = ModuleName(*module);
        // A module that fails to start is logged and left behind, so that start-up still reaches
        // the first scene instead of holding the splash screen.
        std::exception_ptr failure;
        try {
            module->Initialize();
        } catch (...) {
            // C++ forbids co_await inside a handler, so the exception is only stored here and the
            // branch below decides between logging and waiting.
            failure = std::current_exception();
        }
        if (failure) {
            Extensions::LogError(this, "[KVApp] Module {0} failed in Initialize: {1}; going on", name,
                                 ExceptionText::Message(failure));
        } else {
            const double deadline = Engine::Time::unscaledTime + moduleInitializationTimeout;
            bool late = false;
            co_await Engine::WaitUntil([&] {
                if (module->Initialized()) return true;
                // Readiness is tested before the clock, so a module that becomes ready right at
                // the deadline is not late.
                late = Engine::Time::unscaledTime >= deadline;
                return late;
            });
            if (late)
                Extensions::LogError(this, "Module {0} did not report itself initialised within {1} s; going on", name,
                                     moduleInitializationTimeout);
            else
                LogManagement::Log("", "[KVApp] Module initialized: " + name, LogLevel::Verbose);
        }
        // Failed and late modules count too, so the progress still ends at 1.
        ++done;
        ModuleProgressEvent.Invoke(static_cast<float>(done) / count);
    }
}

void KVAppLifecycleManager::ShutdownModules() {
    InReverse([](IKVAppComponent& m) { m.Shutdown(); });
    LogManagement::Log("", "KV library components have been shutdown", LogLevel::Verbose);
}

void KVAppLifecycleManager::ForcePersist() {
    InOrder([](IKVAppComponent& m) { m.ForcePersist(); });
}

void KVAppLifecycleManager::Update() { UpdateEvent.Invoke(); }

void KVAppLifecycleManager::OnApplicationPause(bool paused) {
    if (paused)
        InReverse([](IKVAppComponent& m) { m.NotifyAppPause(); });
    else
        InOrder([](IKVAppComponent& m) { m.NotifyAppResume(); });
    // Subscribers hear of both pause and resume after the modules.
    PauseEvent.Invoke(paused);
}

void KVAppLifecycleManager::OnApplicationFocus(bool focused) {
    if (focused)
        InOrder([](IKVAppComponent& m) { m.NotifyGotFocus(); });
    else
        InReverse([](IKVAppComponent& m) { m.NotifyLostFocus(); });
}

void KVAppLifecycleManager::OnApplicationQuit() {
    // Unlike pause, subscribers come first here, before this method shuts the modules down.
    ShutdownEvent.Invoke();
    ShutdownModules();
}

}  // namespace KVKit
