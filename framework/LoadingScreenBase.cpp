/*
 * Hides the loading screen by having KVInstanceManager destroy its game object.
 */
#include "framework/LoadingScreenBase.h"

#include "framework/KVInstanceManager.h"

namespace KVKit {

void LoadingScreenBase::Hide() { KVInstanceManager::Instance().Destroy(gameObject()); }

}  // namespace KVKit
