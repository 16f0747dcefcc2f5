#include "startup/scenes/BackKeyLocker.h"

#include "engine/core/Debug.h"
#include "framework/ui/KVBackKeyManager.h"

namespace Quintara::SceneManagement {

void BackKeyLocker::PushLock() {
    ++locks;
    KVKit::KVBackKeyManager::EnableHandleBackKey(false);
}

void BackKeyLocker::PopLock() {
    if (locks == 0) {
        // An unmatched pop must not leave a debt that keeps the key off after the next push's pop.
        Engine::Debug::LogWarning("[BackKeyLocker] PopLock without a matching PushLock ignored.");
        return;
    }
    --locks;
    if (locks == 0) KVKit::KVBackKeyManager::EnableHandleBackKey(true);
}

void BackKeyLocker::Dispose() { KVKit::KVBackKeyManager::EnableHandleBackKey(true); }

}  // namespace Quintara::SceneManagement
