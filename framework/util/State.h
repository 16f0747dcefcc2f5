#pragma once
#include <functional>
#include <map>
#include <string>

namespace KVKit {

// One state of a KVStateMachine: where each named transition leads, and what runs on entering
// and leaving.
class State {
public:
    using OnEvent = std::function<void()>;

    State(OnEvent onStart, OnEvent onStop, std::map<std::string, std::string> stateTransitions)
        : transitions(std::move(stateTransitions)), OnStart(std::move(onStart)), OnStop(std::move(onStop)) {}

    std::map<std::string, std::string> transitions;
    OnEvent OnStart;
    OnEvent OnStop;
};

}  // namespace KVKit
