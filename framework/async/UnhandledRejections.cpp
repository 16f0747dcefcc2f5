/*
 * Keeps one process-wide rejection handler behind a mutex and passes each reported error to it, or
 * to the log when none is set.
 */
#include "framework/async/UnhandledRejections.h"

#include <mutex>

#include "framework/errors/ExceptionText.h"
#include "framework/log/LogManagement.h"

namespace KVKit {
namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

UnhandledRejections::Handler& Current() {
    static UnhandledRejections::Handler handler;
    return handler;
}

}  // namespace

void UnhandledRejections::SetHandler(Handler handler) {
    std::lock_guard lock(Mutex());
    Current() = std::move(handler);
}

void UnhandledRejections::LogDefault(std::exception_ptr error) {
    LogManagement::LogError("KVApp", "[KVApp] Unhandled promise exception:\n" + ExceptionText::Describe(error));
}

void UnhandledRejections::Report(std::exception_ptr error) noexcept {
    try {
        Handler handler;
        {
            // The handler is copied under the lock and called after release, so a handler that
            // itself calls SetHandler does not deadlock on the mutex.
            std::lock_guard lock(Mutex());
            handler = Current();
        }
        if (handler)
            handler(error);
        else
            LogDefault(error);
    } catch (...) {}
}

}  // namespace KVKit
