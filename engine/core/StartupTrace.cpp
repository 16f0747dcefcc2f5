#include "engine/core/StartupTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct TraceState {
    std::mutex mutex;
    bool opened = false;
    int fd = -1;
    std::set<std::string, std::less<>> marked;
};

TraceState& State() {
    static TraceState state;
    return state;
}

// The trace file, opened on the first mark; -1 when none is asked for or it cannot be opened.
int TraceFile(TraceState& state) {
    if (state.opened) return state.fd;
    state.opened = true;
    const char* path = std::getenv(StartupTrace::kEnvironmentVariable);
    if (path == nullptr || *path == '\0') return -1;
    // Appended to, never followed through a link: the measure creates the file, the game only adds lines.
    state.fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (state.fd < 0) Debug::LogWarning(std::string("[StartupTrace] Cannot open the trace file ") + path);
    return state.fd;
}

}  // namespace

std::int64_t StartupTrace::NowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void StartupTrace::Mark(std::string_view name, std::int64_t value) {
    const std::int64_t now = NowNanoseconds();
    char line[160];
    const int length = value < 0
                           ? std::snprintf(line, sizeof line, "%lld %.*s\n", static_cast<long long>(now),
                                           static_cast<int>(name.size()), name.data())
                           : std::snprintf(line, sizeof line, "%lld %.*s %lld\n", static_cast<long long>(now),
                                           static_cast<int>(name.size()), name.data(), static_cast<long long>(value));
    if (length <= 0 || length >= static_cast<int>(sizeof line)) return;
    {
        std::lock_guard lock(State().mutex);
        if (const int fd = TraceFile(State()); fd >= 0) {
            // One write a line: the reader never sees half a mark.
            [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(length));
        }
    }
    Debug::Log("[StartupTrace] " + std::string(line, static_cast<std::size_t>(length - 1)));
}

void StartupTrace::MarkOnce(std::string_view name) {
    {
        std::lock_guard lock(State().mutex);
        if (!State().marked.emplace(name).second) return;
    }
    Mark(name);
}

void StartupTrace::ResetForTests() {
    std::lock_guard lock(State().mutex);
    State().marked.clear();
}

}  // namespace Engine
