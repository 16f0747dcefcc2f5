/*
 * Saves an object's anchored position and scale, then writes them back each time the object leaves
 * its pool; on the way in it is detached, kept across scene loads and switched off.
 */
#include "framework/pool/PoolableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace KVKit {

void PoolableObject::CaptureDefaults() {
    defaultPosition = gameObject()->rectTransform.anchoredPosition;
    defaultScale = gameObject()->rectTransform.localScale;
}

void PoolableObject::Recycle() { Recycle(nullptr, true); }

void PoolableObject::Recycle(Engine::GameObject* parent, bool /*worldPositionStays*/) {
    auto* object = gameObject();
    object->SetParent(parent);
    object->rectTransform.anchoredPosition = defaultPosition;
    object->rectTransform.localScale = defaultScale;
    // Activation comes last, so the object has its parent and layout before it turns active.
    object->SetActive(true);
}

void PoolableObject::Store() {
    auto* object = gameObject();
    object->SetParent(nullptr);
    Engine::DontDestroyOnLoad(object);
    object->SetActive(false);
}

}  // namespace KVKit
