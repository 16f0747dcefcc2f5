#include "engine/core/StartupTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/OwnedFile.h"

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
// Only a regular file is written to: the start-up never waits on a FIFO's reader or a device.
int TraceFile(TraceState& state) {
    if (state.opened) return state.fd;
    state.opened = true;
    const char* path = std::getenv(StartupTrace::kEnvironmentVariable);
    if (path == nullptr || *path == '\0') return -1;
    const auto refuse = [&](const std::string& why) {
        Debug::LogWarning(std::string("[StartupTrace] Cannot open the trace file ") + path + ": " + why);
        return -1;
    };
    // Checked before opening, as opening a device may act on it.
    struct stat info {};
    if (::stat(path, &info) == 0) {
        if (std::string why = OwnedFile::NotRegularReason(info.st_mode); !why.empty()) return refuse(why);
    }
    // Appended to, never followed through a link: the measure creates the file, the game only adds
    // lines. O_NONBLOCK in case it was swapped for a FIFO since (which without a reader fails at
    // once); checked again on the open file.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return refuse(std::generic_category().message(errno));
    std::string why =
        ::fstat(fd, &info) == 0 ? OwnedFile::NotRegularReason(info.st_mode) : std::generic_category().message(errno);
    if (!why.empty()) {
        ::close(fd);
        return refuse(why);
    }
    state.fd = fd;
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

void StartupTrace::MarkQuiet(std::string_view name) {
    std::lock_guard lock(State().mutex);
    const int fd = TraceFile(State());
    if (fd < 0) return;
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%lld %.*s\n", static_cast<long long>(NowNanoseconds()),
                                     static_cast<int>(name.size()), name.data());
    if (length > 0 && length < static_cast<int>(sizeof line)) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(length));
    }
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
    TraceState& state = State();
    state.marked.clear();
    if (state.fd >= 0) ::close(state.fd);
    state.fd = -1;
    state.opened = false;
}

}  // namespace Engine
