/*
 * Sends the back key to the newest registered action whose owner still lives, or to a default
 * action when the stack is empty. The static functions forward to the singleton, which holds the
 * stack and the switches. Entries of destroyed owners are not removed when the owner dies but
 * swept out before the stack is popped, counted or run.
 */
#include "framework/ui/KVBackKeyManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/ui/UiSystem.h"

namespace KVKit {

KVBackKeyManager::Handle KVBackKeyManager::RegisterBackKeyEvent(std::function<void()> newBackAction,
                                                                bool shouldPopAutomatically,
                                                                const Engine::Object* owner) {
    return Instance().PushAction(KVBackKeyAction(std::move(newBackAction), shouldPopAutomatically), owner);
}

KVBackKeyManager::Handle KVBackKeyManager::RegisterRecurringBackKeyEvent(std::function<void()> newBackAction,
                                                                         const Engine::Object* owner) {
    return RegisterBackKeyEvent(std::move(newBackAction), false, owner);
}

void KVBackKeyManager::DeRegisterBackKeyEvent(Handle handle) { Instance().PopAction(handle); }

void KVBackKeyManager::SetDefaultAction(std::function<void()> newDefaultAction, bool useDefault) {
    auto& manager = Instance();
    manager.defaultBackKeyAction = std::move(newDefaultAction);
    manager.useDefaultAction = useDefault;
}

void KVBackKeyManager::EnableDefaultAction(bool value) { Instance().useDefaultAction = value; }

void KVBackKeyManager::EnableHandleBackKey(bool value) { Instance().isHandlingBackKey = value; }

bool KVBackKeyManager::IsHandlingBackKey() { return Instance().isHandlingBackKey; }

KVBackKeyManager::Handle KVBackKeyManager::PushAction(KVBackKeyAction entry, const Engine::Object* owner) {
    // Handles count up from 1 and are not reused, so an old handle cannot hit a newer entry.
    const Handle handle = nextHandle++;
    // The owner is held weakly, so an entry does not keep it alive. hasOwner tells an entry
    // registered without an owner from one whose owner is gone, since the weak pointer locks to
    // null in both cases.
    Entry e{handle, std::move(entry), {}, owner != nullptr};
    if (owner) e.owner = owner->Life();
    contextStack.push_back(std::move(e));
    return handle;
}

void KVBackKeyManager::PopAction(Handle handle) {
    DropDeadEntries();
    if (contextStack.empty()) {
        Engine::Debug::LogWarning("KVBackKeyManager: No registered actions");
        return;
    }
    std::erase_if(contextStack, [handle](const Entry& e) { return e.handle == handle; });
}

void KVBackKeyManager::Init() {
    // A repeated call leaves the switches as callers have set them since.
    if (initialized) return;
    isHandlingBackKey = true;
    useDefaultAction = true;
    initialized = true;
}

int KVBackKeyManager::Count() {
    DropDeadEntries();
    return static_cast<int>(contextStack.size());
}

void KVBackKeyManager::DropDeadEntries() {
    std::erase_if(contextStack, [](const Entry& e) {
        if (!e.hasOwner) return false;
        auto life = e.owner.lock();
        // An object already marked for destruction counts as gone, even while it still exists.
        return !life || !life->object || life->object->IsDestroyRequested();
    });
}

void KVBackKeyManager::PerformAction() {
    DropDeadEntries();
    if (!contextStack.empty()) {
        // Taken out first: the action may register or deregister entries.
        Entry top = contextStack.back();
        if (top.action.ShouldPopAutomatically) contextStack.pop_back();
        // The copy keeps the function alive even if the action deregisters its own entry. An entry
        // with an empty function falls through to the default action.
        if (top.action.Action) {
            top.action.Action();
            return;
        }
    } else {
        Engine::Debug::LogWarning("KVBackKeyManager: No registered actions");
    }
    if (defaultBackKeyAction && useDefaultAction)
        defaultBackKeyAction();
    else
        Engine::Debug::LogWarning("KVBackKeyManager: no defaultBackKeyAction registered");
}

void KVBackKeyManager::Update() {
    if (!isHandlingBackKey) return;
    auto* ui = Engine::UiSystem::Current();
    if (ui && ui->Input().BackKeyPressedThisFrame()) PerformAction();
}

}  // namespace KVKit
