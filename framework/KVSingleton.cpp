/*
 * Hands an object to the KVInstanceManager instance to keep across scene loads.
 */
#include "framework/KVSingleton.h"

#include "framework/KVInstanceManager.h"

namespace KVKit::SingletonDetail {

void KeepAcrossLoads(Engine::GameObject* object) { KVInstanceManager::Instance().DontDestroyOnLoad(object); }

}  // namespace KVKit::SingletonDetail
