#include "framework/async/MainLoopDispatcher.h"

#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "framework/async/MainThread.h"
#include "framework/errors/InvalidOperationException.h"

namespace KVKit {
namespace {

// One queue entry: the routine to start. Routines are built on the producer's thread (a
// coroutine frame that has not run yet) and only run on the main thread.
using Entry = std::shared_ptr<Engine::Routine>;

// The queue and the registration live outside the behaviour, so producers on other threads
// never touch the scene object; both are guarded by `mutex`.
struct Shared {
    std::mutex mutex;
    std::deque<Entry> queue;
    MainLoopDispatcher* registered = nullptr;
    // Wakes the frame loop when work is queued, so the next frame drains it without sitting out
    // the rest of the frame budget.
    std::shared_ptr<Engine::FrameWaker> waker;
};

Shared& State() {
    static Shared shared;
    return shared;
}

constexpr const char* kMissing =
    "MainLoopDispatcher: its scene object is missing; add a MainLoopDispatcher to the scene before queueing work";

Engine::Routine RunAction(MainLoopDispatcher::Action action) {
    action();
    co_await Engine::NextFrame();
}

}  // namespace

void MainLoopDispatcher::Enqueue(Engine::Routine routine) {
    auto entry = std::make_shared<Engine::Routine>(std::move(routine));
    auto& shared = State();
    std::shared_ptr<Engine::FrameWaker> waker;
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.registered) throw InvalidOperationException(kMissing);
        shared.queue.push_back(std::move(entry));
        waker = shared.waker;
    }
    if (waker) waker->Wake();
}

void MainLoopDispatcher::Enqueue(Action action) { Enqueue(RunAction(std::move(action))); }

bool MainLoopDispatcher::Exists() {
    auto& shared = State();
    std::lock_guard lock(shared.mutex);
    return shared.registered != nullptr;
}

MainLoopDispatcher& MainLoopDispatcher::Instance() {
    auto& shared = State();
    std::lock_guard lock(shared.mutex);
    if (!shared.registered || shared.registered->IsDestroyRequested()) throw InvalidOperationException(kMissing);
    return *shared.registered;
}

int MainLoopDispatcher::PendingCount() {
    auto& shared = State();
    std::lock_guard lock(shared.mutex);
    return static_cast<int>(shared.queue.size());
}

void MainLoopDispatcher::Awake() {
    auto& shared = State();
    {
        std::lock_guard lock(shared.mutex);
        if (shared.registered) return;  // a second dispatcher stays idle
        shared.registered = this;
        shared.waker = Engine::Runtime::Current() ? Engine::Runtime::Current()->Waker() : nullptr;
    }
    Engine::DontDestroyOnLoad(gameObject());
    MainThread::SetPoster([](MainThread::Work work) { Enqueue(std::move(work)); });
}

void MainLoopDispatcher::OnDestroy() {
    auto& shared = State();
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.registered != this) return;
        shared.registered = nullptr;
        shared.waker.reset();
        dropped.swap(shared.queue);
    }
    MainThread::SetPoster(nullptr);
    // Entries nobody will start are freed here, outside the lock.
}

void MainLoopDispatcher::Update() { Drain(); }

void MainLoopDispatcher::Drain() {
    auto& shared = State();
    std::deque<Entry> batch;
    while (true) {
        {
            std::lock_guard lock(shared.mutex);
            if (shared.registered != this) return;
            if (shared.queue.empty()) return;
            batch.swap(shared.queue);
        }
        while (!batch.empty()) {
            Entry entry = std::move(batch.front());
            batch.pop_front();
            try {
                StartRoutine(std::move(*entry));
            } catch (...) {
                // What was not started yet goes back to the front, for the next frame.
                std::lock_guard lock(shared.mutex);
                shared.queue.insert(shared.queue.begin(), std::make_move_iterator(batch.begin()),
                                    std::make_move_iterator(batch.end()));
                throw;
            }
        }
    }
}

}  // namespace KVKit
