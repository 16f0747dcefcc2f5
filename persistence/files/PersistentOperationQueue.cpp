/*
 * Drains a shared queue of typed rows into their databases as a coroutine that pauses between
 * batches. Each pause is a promise held with its due time; the frame loop's poll hook, or a direct
 * caller, resolves it through Update, which lets the run go on. The hook exists only while pauses
 * are pending.
 */
#include "persistence/files/PersistentOperationQueue.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "persistence/dao/CompletedOnboardingDao.h"
#include "persistence/dao/CompletedSurveyDao.h"
#include "persistence/dao/DailyBoughtDao.h"
#include "persistence/dao/LevelProgressDao.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/dao/PackProgressDao.h"
#include "persistence/dao/PersistenceMigratedDao.h"
#include "persistence/dao/PowerupDao.h"
#include "persistence/dao/WhatsNewSeenDao.h"

namespace Quintara::Persistence {
namespace {

template <class T>
bool TryInsert(const DatabaseObjectPair& pair) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the next
    // type can be tried.
    if (const T* row = std::any_cast<T>(&pair.Object)) {
        pair.Database->InsertData(*row);
        return true;
    }
    return false;
}

}  // namespace

std::deque<DatabaseObjectPair>& PersistentOperationQueue::InsertQueue() {
    static std::deque<DatabaseObjectPair> queue;
    return queue;
}

float PersistentOperationQueue::Progress() {
    return operationsDone_ > 0 && totalOperations_ > 0 ? operationsDone_ / totalOperations_ : 0.0f;
}

void PersistentOperationQueue::Insert(const DatabaseObjectPair& pair) {
    if (!pair.Database || !pair.Object.has_value()) return;
    // The || chain stops at the first matching type, so a row is inserted at most once.
    TryInsert<PowerupDao>(pair) || TryInsert<CompletedOnboardingDao>(pair) || TryInsert<CompletedSurveyDao>(pair) ||
        TryInsert<LevelSaveStateDao>(pair) || TryInsert<DailyBoughtDao>(pair) || TryInsert<LevelProgressDao>(pair) ||
        TryInsert<PackProgressDao>(pair) || TryInsert<PersistenceMigratedDao>(pair) || TryInsert<WhatsNewSeenDao>(pair);
}

KVKit::Promise<void> PersistentOperationQueue::Delay() {
    KVKit::Promise<void> promise;
    delays_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(DelayBetweenInserts), promise});
    Engine::Runtime* runtime = Engine::Runtime::Current();
    // A token belongs to the runtime that issued it, so a changed runtime needs a new hook.
    if (runtime && (hookToken_ == 0 || hookRuntime_ != runtime)) {
        hookToken_ = runtime->AddPollHook([] { Update(); });
        hookRuntime_ = runtime;
    }
    return promise;
}

void PersistentOperationQueue::Update() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<KVKit::Promise<void>> due;
    std::erase_if(delays_, [&](PendingDelay& delay) {
        if (delay.due > now) return false;
        due.push_back(delay.promise);
        return true;
    });
    // The frame loop wakes for the next pause's end.
    if (Engine::Runtime* runtime = Engine::Runtime::Current(); runtime && !delays_.empty()) {
        auto next = delays_.front().due;
        for (const auto& delay : delays_) next = std::min(next, delay.due);
        runtime->RequestFrameAt(Engine::Time::realtimeSinceStartup + std::chrono::duration<double>(next - now).count());
    }
    // The hook is only needed while a pause is pending.
    if (delays_.empty() && hookToken_ != 0) {
        if (Engine::Runtime::Current() == hookRuntime_ && hookRuntime_)
            Engine::Runtime::Current()->RemoveHook(hookToken_);
        hookToken_ = 0;
        hookRuntime_ = nullptr;
    }
    // Resolved last, from a separate list: a resumed run may call Delay again, which changes
    // delays_ and the hook fields.
    for (auto& promise : due) promise.Resolve();
}

KVKit::Task<void> PersistentOperationQueue::RunAllOperations() {
    auto& queue = InsertQueue();
    totalOperations_ = static_cast<float>(queue.size());
    operationsDone_ = 0;
    while (!queue.empty()) {
        // Taken off the queue before the insert, so a row whose insert throws is not retried by a
        // later run.
        DatabaseObjectPair pair = std::move(queue.front());
        queue.pop_front();
        Insert(pair);
        operationsDone_ += 1;
        // Counts the rows left, not those done: with 120 queued, it pauses after 20, 70 and 120
        // rows.
        if (queue.size() % OperationDelayInterval == 0) co_await Delay();
    }
}

}  // namespace Quintara::Persistence
