#pragma once
#include <any>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "framework/async/Promise.h"
#include "framework/async/Task.h"
#include "persistence/sql/DatabaseObjectPair.h"

namespace Quintara::Persistence {

// Rows collected for the game database and written later in one long run that yields to the
// frame loop every OperationDelayInterval rows, so that a large batch neither freezes the screen
// nor hides its progress. Main thread only.
//
// The run pauses by waiting at least DelayBetweenInserts milliseconds; Update() ends the pauses
// that are due. While a pause is pending Update() runs as a poll hook of the engine's frame loop
// (Engine::Runtime::Current()); without a frame loop the caller calls Update() itself.
class PersistentOperationQueue {
public:
    static constexpr int DelayBetweenInserts = 1;      // milliseconds
    static constexpr int OperationDelayInterval = 50;  // rows

    template <class T>
    static void Enqueue(std::shared_ptr<IDatabase> database, const T& obj) {
        InsertQueue().push_back(DatabaseObjectPair{std::move(database), std::any(obj)});
    }
    // Empties the queue; the progress counters keep their values.
    static void Clear() { InsertQueue().clear(); }
    // Rows done / rows queued when the last run started, or 0.
    static float Progress();
    static size_t Count() { return InsertQueue().size(); }

    // Inserts every queued row with InsertData of its own type (rows of other types, or without
    // a database, are dropped). Ends when the queue is empty; an error escaping an insert ends
    // the run with that error and leaves the remaining rows queued.
    static KVKit::Task<void> RunAllOperations();

    // The frame routine: ends the pauses whose time has come.
    static void Update();

private:
    static std::deque<DatabaseObjectPair>& InsertQueue();
    static KVKit::Promise<void> Delay();
    static void Insert(const DatabaseObjectPair& pair);

    struct PendingDelay {
        std::chrono::steady_clock::time_point due;
        KVKit::Promise<void> promise;
    };
    static inline std::vector<PendingDelay> delays_;
    static inline float totalOperations_ = 0;
    static inline float operationsDone_ = 0;
    static inline int hookToken_ = 0;
    static inline void* hookRuntime_ = nullptr;
};

}  // namespace Quintara::Persistence
