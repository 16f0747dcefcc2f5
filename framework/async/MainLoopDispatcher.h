#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace KVKit {

// Runs work from any thread on the main thread: Enqueue from anywhere, and at its next
// per-frame update the dispatcher starts everything queued, oldest first, as frame routines
// of its own. The queue is taken out under the lock and run outside it, so producers never wait
// for the main thread's work. Work queued from the main thread during a pass runs in that pass.
// While it is registered it is also the MainThread poster, so awaiting tasks resume here.
class MainLoopDispatcher : public Engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Queues a routine to start on the dispatcher; InvalidOperationException when there is none.
    static void Enqueue(Engine::Routine routine);
    // Queues an action, run as the first step of a two-step routine on the dispatcher.
    static void Enqueue(Action action);

    // Whether a dispatcher is registered (and not destroyed).
    static bool Exists();
    // The registered dispatcher; InvalidOperationException when there is none. Main thread.
    static MainLoopDispatcher& Instance();

    // The number of entries waiting (tests and diagnostics).
    static int PendingCount();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Drain();
};

}  // namespace KVKit
