#pragma once
#include <filesystem>

namespace Quintara::Persistence {

// One game process per data folder: an advisory lock (flock) on "<folder>/.lock", held while
// the object lives. The kernel lets go of it when the process ends in any way, a kill included,
// so a stale lock file never keeps the next start out.
class DataFolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    // Takes the lock without waiting. Throws std::runtime_error, one line naming the folder, when
    // another process holds it or the lock file cannot be opened.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace Quintara::Persistence
