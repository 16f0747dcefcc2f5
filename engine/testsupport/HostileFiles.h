#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {

// Root reads every file whatever its permissions: tests of a denied read skip then.
inline bool RunningAsRoot() { return ::geteuid() == 0; }

inline void MakeFifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
}

// The whole file, or "<missing>" when it cannot be opened.
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `work` on another thread and tells whether it ended within `limit`. When it did not (a
// reader stuck opening a FIFO), the FIFOs given are opened as a writer until it ends, so that the
// test reports the hang instead of hanging itself.
inline bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                       const std::vector<std::filesystem::path>& fifos = {}) {
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        for (const auto& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    done.get();
    return false;
}

}  // namespace Engine::Testing
