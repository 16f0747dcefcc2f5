/*
 * Creates the debug canvas at most once while the shared reference to it is set, registering its
 * template just before.
 */
#include "framework/debug/KVDebugTools.h"

#include "engine/core/Ref.h"
#include "framework/debug/KVDebugCanvasTemplate.h"

namespace KVKit {
namespace {

Engine::Ref<Engine::GameObject>& Canvas() {
    static Engine::Ref<Engine::GameObject> canvas;
    return canvas;
}

}  // namespace

Engine::GameObject* KVDebugTools::kvCanvasInstance() { return Canvas().Get(); }

void KVDebugTools::InstantiateKVCanvas(IInstanceManager& instanceManager) {
    if (Canvas()) return;
    KVDebugCanvasTemplate::Register();
    auto* canvas = instanceManager.Instantiate(KVDebugCanvasTemplate::NAME, nullptr, false);
    // Without debug tools the template is unregistered; a null result leaves the reference unset,
    // so a later call tries again.
    if (!canvas) return;
    instanceManager.DontDestroyOnLoad(canvas);
    Canvas() = Engine::Ref<Engine::GameObject>(canvas);
}

}  // namespace KVKit
