#include "persistence/files/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Quintara::Persistence {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::string name = "the data folder \"" + folder.string() + "\"";
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a program the game starts (the URL opener) must not keep the lock held.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot lock " + name + ": " + file.string() + ": " + std::strerror(errno));
    int rc = 0;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw std::runtime_error(name + " is in use by another game process; only one may run on it at a time");
        throw std::runtime_error("cannot lock " + name + ": " + std::strerror(error));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace Quintara::Persistence
