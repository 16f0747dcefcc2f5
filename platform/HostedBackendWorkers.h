#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// The threads of one hosted-backend client, each running one call. A thread that has finished
// is joined when the next one starts; JoinAll, from the client's destructor once its calls are
// told to cancel, joins the rest. Thread-safe.
class HostedBackendWorkers {
public:
    HostedBackendWorkers() = default;
    HostedBackendWorkers(const HostedBackendWorkers&) = delete;
    HostedBackendWorkers& operator=(const HostedBackendWorkers&) = delete;
    ~HostedBackendWorkers() { JoinAll(); }

    // Runs the work on a thread of its own, after joining the threads that have finished.
    void Start(std::function<void()> work);
    // Joins every thread started; the calling thread itself, when it is one of them (the client's
    // last owner let go inside a callback of its own call), is detached instead.
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace Platform
