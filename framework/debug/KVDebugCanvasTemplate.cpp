/*
 * Registers a builder that assembles the debug canvas from one root object and three children
 * whenever the prefab is made. The build's debug-tools switch is read on each Register call, so
 * calling it again brings the registration in line with the configuration.
 */
#include "framework/debug/KVDebugCanvasTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "framework/app/BuildConfig.h"
#include "framework/debug/BuildInfoUI.h"
#include "framework/debug/KVDebugUI.h"
#include "framework/debug/KVDebugUILogs.h"
#include "framework/debug/PerformanceDebugUI.h"
#include "framework/log/KVDebug.h"

namespace KVKit {

bool KVDebugCanvasTemplate::Register() {
    if (!BuildConfig::Get().DebugTools()) {
        Engine::Prefabs::Unregister(NAME);
        return false;
    }
    // Messages taken from the engine's log mark the panel's rows for a refresh.
    KVDebug::SetLogsRefresher(&KVDebugUI::RefreshLogs);
    Engine::Prefabs::Register(std::string(NAME), [](Engine::GameObject& root) {
        auto* panel = root.AddComponent<KVDebugUI>();
        // KVDebugUI::Awake throws while DebugCanvas is null, so this must be set before Awake
        // runs.
        panel->DebugCanvas = &root;
        auto* logs = Engine::GameObject::Create("Logs", &root);
        logs->AddComponent<KVDebugUILogs>();
        // As a child of the root, the label makes BuildInfoUI::Awake keep the whole canvas across
        // scene loads.
        Engine::GameObject::Create("BuildInfo", &root)->AddComponent<BuildInfoUI>();
        Engine::GameObject::Create("Performance", &root)->AddComponent<PerformanceDebugUI>();
    });
    return true;
}

}  // namespace KVKit
