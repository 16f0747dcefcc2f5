/*
 * Hides its object on Awake, then has the engine destroy it.
 */
#include "screens/popups/ShowOnDebug.h"

#include "engine/core/GameObject.h"

namespace Quintara::Popups {

void ShowOnDebug::Awake() {
    gameObject()->SetActive(false);
    Engine::Destroy(gameObject());
}

}  // namespace Quintara::Popups
