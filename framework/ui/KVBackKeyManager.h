#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/app/KVSingleton.h"
#include "framework/ui/KVBackKeyAction.h"

namespace KVKit {

// The app-wide stack of back-key actions: when the back key goes down, the top entry runs.
// Each registration returns a handle, and deregistration removes exactly that entry wherever it
// lies, so screens closing out of order never remove each other's actions. An entry registered
// with an owner is dropped unrun once its owner is destroyed.
class KVBackKeyManager : public KVSingleton<KVBackKeyManager> {
public:
    // Names one registration; 0 names none.
    using Handle = int;

    static Handle RegisterBackKeyEvent(std::function<void()> newBackAction, bool shouldPopAutomatically,
                                       const Engine::Object* owner = nullptr);
    // The entry stays after it ran, until its owner deregisters it.
    static Handle RegisterRecurringBackKeyEvent(std::function<void()> newBackAction,
                                                const Engine::Object* owner = nullptr);
    // Removes the entry of that handle; a handle whose entry is gone (or 0) changes nothing.
    static void DeRegisterBackKeyEvent(Handle handle);
    static void SetDefaultAction(std::function<void()> newDefaultAction, bool useDefaultAction);
    static void EnableDefaultAction(bool value);
    static void EnableHandleBackKey(bool value);
    static bool IsHandlingBackKey();

    Handle PushAction(KVBackKeyAction entry, const Engine::Object* owner = nullptr);
    void PopAction(Handle handle);
    void Init();
    // What the back key does: the top entry, else the default action.
    void PerformAction();
    void HandleBackKey() { PerformAction(); }

    int Count();

protected:
    void SingletonAwake() override { Init(); }
    void Update() override;

private:
    struct Entry {
        Handle handle;
        KVBackKeyAction action;
        std::weak_ptr<Engine::ObjectLife> owner;
        bool hasOwner;
    };
    void DropDeadEntries();

    bool initialized = false;
    bool useDefaultAction = true;
    bool isHandlingBackKey = true;
    std::function<void()> defaultBackKeyAction;
    std::vector<Entry> contextStack;  // last registered at the back
    Handle nextHandle = 1;
};

}  // namespace KVKit
