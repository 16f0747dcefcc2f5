#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace KVKit {

// The base of stopwatches and condition watchers: a frame routine on a host behaviour that
// runs an action. Objects are always held by shared_ptr: a running routine keeps its object
// alive, so a timer nobody holds goes on until it ends or its host is destroyed.
class KVWait : public std::enable_shared_from_this<KVWait> {
public:
    using Action = std::function<void()>;

    virtual ~KVWait() = default;
    KVWait(const KVWait&) = delete;
    KVWait& operator=(const KVWait&) = delete;

    bool Paused() const { return paused_; }

    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Kill() = 0;

    // True while the frame routine runs (its handle is held).
    bool IsRunning() const { return routine_.IsRunning(); }

protected:
    KVWait(Engine::Behaviour* host, Action action) : host_(host), actionToRun(std::move(action)) {}

    // Builds the frame routine.
    virtual Engine::Routine WaitAndDo() = 0;
    // Starts WaitAndDo on the host; false when the host handed back no running routine.
    bool StartOnHost();
    void StopOnHost();

    bool paused_ = false;
    Engine::Ref<Engine::Behaviour> host_;
    Engine::RoutineHandle routine_;
    Action actionToRun;
};

}  // namespace KVKit
