#pragma once
#include "engine/core/GameObject.h"
#include "framework/pool/IInstanceManager.h"

namespace KVKit {

// Puts the framework's debug canvas on screen (builds with debug tools only; KVApp decides).
class KVDebugTools {
public:
    // Instantiates the template "KVDebugCanvas" through the instance manager and keeps it across
    // scene loads; nothing when the canvas exists.
    static void InstantiateKVCanvas(IInstanceManager& instanceManager);
    // The debug canvas, or null.
    static Engine::GameObject* kvCanvasInstance();
};

}  // namespace KVKit
