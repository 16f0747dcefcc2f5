#pragma once
#include <string>

#include "startup/signals/Signal.h"

namespace Quintara::GameSignals {

// Sent by the scene loader when a scene load is requested, before the scene has loaded.
class OnSceneChangedSignal : public Signal {
public:
    OnSceneChangedSignal() = default;
    explicit OnSceneChangedSignal(std::string sceneName) : SceneName(std::move(sceneName)) {}

    std::string SceneName;
};

}  // namespace Quintara::GameSignals
