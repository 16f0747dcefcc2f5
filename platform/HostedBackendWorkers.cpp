/*
 * Runs each job on its own thread and reclaims finished threads whenever another job starts, using
 * a flag that each thread sets as its last step.
 */
#include "platform/HostedBackendWorkers.h"

#include <utility>

namespace Platform {

void HostedBackendWorkers::Start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([done, work = std::move(work)] {
                            work();
                            done->store(true);
                        }),
                        done});
}

void HostedBackendWorkers::JoinAll() {
    std::vector<Worker> workers;
    {
        // Joining happens outside the lock, so a job that calls Start meanwhile is not blocked
        // forever. A second JoinAll finds the list empty.
        std::lock_guard lock(mutex_);
        workers = std::move(workers_);
        workers_.clear();
    }
    for (auto& worker : workers) {
        if (worker.thread.get_id() == std::this_thread::get_id())
            worker.thread.detach();
        else if (worker.thread.joinable())
            worker.thread.join();
    }
}

}  // namespace Platform
