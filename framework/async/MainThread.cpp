/*
 * Routes work through one process-wide poster, or runs it inline on the caller's thread when none
 * is set.
 */
#include "framework/async/MainThread.h"

#include <mutex>

namespace KVKit {
namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

MainThread::Poster& CurrentPoster() {
    static MainThread::Poster poster;
    return poster;
}

}  // namespace

void MainThread::SetPoster(Poster poster) {
    std::lock_guard lock(Mutex());
    CurrentPoster() = std::move(poster);
}

void MainThread::Post(Work work) {
    Poster poster;
    {
        std::lock_guard lock(Mutex());
        // Copied so the poster runs unlocked and may itself call Post or SetPoster.
        poster = CurrentPoster();
    }
    if (poster)
        poster(std::move(work));
    else
        work();
}

}  // namespace KVKit
