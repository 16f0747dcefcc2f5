/*
 * Moves whole files between disk and byte vectors. WriteDurably truncates its target and fills it
 * in place, while ReplaceAtomically hands the work to the engine's writer and adds the path to its
 * error text.
 */
#include "persistence/files/ByteFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/core/OwnedFile.h"

namespace Quintara::Persistence {

bool ByteFiles::Read(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot open " + path.string();
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which must not reach the cast to an unsigned size.
    if (size < 0) {
        problem = "cannot read " + path.string();
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    // An empty file needs no read and counts as success.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        problem = "cannot read " + path.string();
        return false;
    }
    return true;
}

bool ByteFiles::WriteDurably(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                             std::string& problem) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    // write may take only part of the data: if 4 of 10 bytes go out, the next round starts at
    // offset 4 with 6 left.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            // The text is built before close, which could change errno.
            problem = "cannot write " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // write can return while the data is still in the kernel's cache.
    if (::fsync(fd) != 0) {
        problem = "cannot flush " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Some file systems report a failed write only on close.
    if (::close(fd) != 0) {
        problem = "cannot close " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ByteFiles::ReplaceAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                                  std::string& problem) {
    std::string error;
    if (Engine::OwnedFile::WriteAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error))
        return true;
    problem = "cannot replace " + path.string() + ": " + error;
    return false;
}

}  // namespace Quintara::Persistence
