#pragma once
#include <functional>

namespace KVKit {

// The engine's pause, quit and per-frame callbacks for code that is not a behaviour itself.
// Each Add returns a token for the matching Remove.
class IEngineEventProxy {
public:
    virtual ~IEngineEventProxy() = default;

    virtual int AddPauseEvent(std::function<void(bool)> handler) = 0;
    virtual void RemovePauseEvent(int token) = 0;
    virtual int AddShutdownEvent(std::function<void()> handler) = 0;
    virtual void RemoveShutdownEvent(int token) = 0;
    virtual int AddUpdateEvent(std::function<void()> handler) = 0;
    virtual void RemoveUpdateEvent(int token) = 0;
};

}  // namespace KVKit
