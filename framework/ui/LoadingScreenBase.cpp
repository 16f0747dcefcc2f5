/*
 * Ends a loading screen by giving its object to the instance manager.
 */
#include "framework/ui/LoadingScreenBase.h"

#include "framework/pool/KVInstanceManager.h"

namespace KVKit {

void LoadingScreenBase::Hide() { KVInstanceManager::Instance().Destroy(gameObject()); }

}  // namespace KVKit
