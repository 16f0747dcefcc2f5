#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/app/IEngineEventProxy.h"
#include "framework/app/IKVAppComponent.h"
#include "framework/util/Event.h"

namespace KVKit {

// The framework's persistent behaviour: keeps the ordered module list, forwards the engine's
// pause, focus and quit callbacks to the modules, runs their one-at-a-time initialisation and
// hosts the framework's frame routines (timers, stopwatches, condition watchers).
//
// Walks: pause, focus loss and shutdown go from the last module to the first; resume, focus
// gain and ForcePersist from the first to the last. A module that throws stops these walks;
// the initialisation walk logs it and goes on.
class KVAppLifecycleManager : public Engine::Behaviour, public IEngineEventProxy {
public:
    // How long the initialisation waits for one module to report itself initialised before it
    // logs the module as late and goes on with the next one (unscaled seconds).
    static constexpr float DefaultModuleInitializationTimeout = 30.0f;

    // The manager of the running app: the last one that woke and still exists, or null.
    static KVAppLifecycleManager* Current();
    // The current manager, or a new one on a persistent scene object named after the class.
    static KVAppLifecycleManager& CreateIfMissing();

    // Appends a module (a null one is an argument-null error naming "module"). A module
    // registered twice is called twice.
    void RegisterModule(std::shared_ptr<IKVAppComponent> module);
    const std::vector<std::shared_ptr<IKVAppComponent>>& Modules() const { return modules; }

    // The initialisation routine: Initialize on each module in order, each waited for (once per
    // frame) until it reports itself initialised, with ModuleProgressEvent after each one. A
    // module whose Initialize throws, or that is not ready within moduleInitializationTimeout, is
    // logged by name as an error and the walk goes on with the next one; each module that becomes
    // ready is logged as "[KVApp] Module initialized: <name>".
    Engine::Routine InitializeModules();
    // The name a module is logged under: a placeholder's own name, otherwise its class name.
    static std::string ModuleName(const IKVAppComponent& module);
    void ShutdownModules();
    void ForcePersist();

    float moduleInitializationTimeout = DefaultModuleInitializationTimeout;

    Event<bool> PauseEvent;
    Event<> ShutdownEvent;
    Event<> UpdateEvent;
    Event<float> ModuleProgressEvent;

    int AddPauseEvent(std::function<void(bool)> handler) override { return PauseEvent.Subscribe(std::move(handler)); }
    void RemovePauseEvent(int token) override { PauseEvent.Unsubscribe(token); }
    int AddShutdownEvent(std::function<void()> handler) override { return ShutdownEvent.Subscribe(std::move(handler)); }
    void RemoveShutdownEvent(int token) override { ShutdownEvent.Unsubscribe(token); }
    int AddUpdateEvent(std::function<void()> handler) override { return UpdateEvent.Subscribe(std::move(handler)); }
    void RemoveUpdateEvent(int token) override { UpdateEvent.Unsubscribe(token); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    template <class F>
    void InOrder(F&& call) {
        for (const auto& module : modules) call(*module);
    }
    template <class F>
    void InReverse(F&& call) {
        for (auto i = static_cast<long>(modules.size()) - 1; i >= 0; --i) call(*modules[static_cast<size_t>(i)]);
    }

    std::vector<std::shared_ptr<IKVAppComponent>> modules;
};

}  // namespace KVKit
