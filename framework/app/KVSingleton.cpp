/*
 * Calls the instance manager from here, so the singleton template's header need not include it.
 */
#include "framework/app/KVSingleton.h"

#include "framework/pool/KVInstanceManager.h"

namespace KVKit::SingletonDetail {

void KeepAcrossLoads(Engine::GameObject* object) { KVInstanceManager::Instance().DontDestroyOnLoad(object); }

}  // namespace KVKit::SingletonDetail
