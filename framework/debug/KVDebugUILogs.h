#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/debug/DebugUIEventArgs.h"
#include "framework/util/Event.h"

namespace KVKit {

// Tells listeners when the logs view becomes visible or hidden.
class KVDebugUILogs : public Engine::Behaviour {
public:
    static inline Event<Engine::Object*, const DebugUIEventArgs&> DebugUILogsStatusEvent;

    Engine::Ref<Engine::GameObject> background;  // set by the template

protected:
    void OnEnable() override { DebugUILogsStatusEvent.Invoke(this, DebugUIEventArgs(true)); }
    void OnDisable() override { DebugUILogsStatusEvent.Invoke(this, DebugUIEventArgs(false)); }
};

}  // namespace KVKit
