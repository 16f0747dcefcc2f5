#include "engine/core/OwnedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace Engine {

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Restores errno on the way out, so the callers' own errno survives these calls.
struct ErrnoKeeper {
    int saved = errno;
    ~ErrnoKeeper() { errno = saved; }
};

std::string NotRegular(mode_t mode) {
    if (S_ISREG(mode)) return {};
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "something else";
    return std::string("it is ") + kind + ", not a regular file";
}

std::string TooBig(unsigned long long size, std::size_t maxBytes) {
    return "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " read";
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a delayed write error may surface only here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A name beside `path` that nobody else picks: the process id and a random part.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%016llx", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(random()));
    std::filesystem::path temp = path;
    temp += suffix;
    return temp;
}

// Makes the rename itself durable; a file system that cannot sync a folder loses nothing else.
void SyncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::string OwnedFile::NotRegularReason(unsigned int mode) { return NotRegular(mode); }

OwnedFile::ReadResult OwnedFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    ErrnoKeeper keepErrno;
    ReadResult result;
    auto refuse = [&](std::string reason) {
        result.status = ReadStatus::Refused;
        result.bytes.clear();
        result.reason = std::move(reason);
        return result;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return result;
        return refuse(ErrnoText(errno));
    }
    // Checked before opening: opening a FIFO or a device may block or act on the device.
    if (!S_ISREG(info.st_mode)) return refuse(NotRegular(info.st_mode));
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return refuse(TooBig(info.st_size, maxBytes));
    // O_NONBLOCK in case it was swapped for a FIFO since; checked again on the open file.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return result;
        return refuse(ErrnoText(errno));
    }
    if (::fstat(fd.get(), &info) != 0) return refuse(ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return refuse(NotRegular(info.st_mode));
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return refuse(TooBig(info.st_size, maxBytes));
    // Reads one byte past the limit to see a file that grows while it is read.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) return refuse(TooBig(got, maxBytes));
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(ErrnoText(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return refuse(TooBig(got, maxBytes));
    bytes.resize(got);
    result.status = ReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::filesystem::path> OwnedFile::KeepAside(const std::filesystem::path& path, std::string& error) {
    ErrnoKeeper keepErrno;
    constexpr int kMaxCopies = 1000;
    for (int n = 0; n < kMaxCopies; ++n) {
        std::filesystem::path candidate = path;
        candidate += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        // Never replaces: the rename fails with EEXIST when the name is taken by anything.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) return candidate;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            error = "cannot rename it to " + candidate.string() + ": " + ErrnoText(errno);
            return std::nullopt;
        }
        // A file system without RENAME_NOREPLACE: a second link is just as exclusive.
        if (::link(path.c_str(), candidate.c_str()) != 0) {
            if (errno == EEXIST) continue;
            error = "cannot link it as " + candidate.string() + ": " + ErrnoText(errno);
            return std::nullopt;
        }
        if (::unlink(path.c_str()) != 0) {
            error = "cannot remove it after linking it as " + candidate.string() + ": " + ErrnoText(errno);
            ::unlink(candidate.c_str());
            return std::nullopt;
        }
        return candidate;
    }
    error = "there are already " + std::to_string(kMaxCopies) + " kept copies beside it";
    return std::nullopt;
}

bool OwnedFile::WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    ErrnoKeeper keepErrno;
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        error = NotRegular(target.st_mode);
        return false;
    }
    std::filesystem::path temp;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temp = TemporaryName(path);
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) {
            error = "cannot create a temporary file beside it: " + ErrnoText(errno);
            return false;
        }
    }
    if (raw < 0) {
        error = "cannot create a temporary file beside it: every name tried was taken";
        return false;
    }
    Fd fd(raw);
    auto fail = [&](const char* step, int code) {
        error = std::string(step) + ": " + ErrnoText(code);
        ::unlink(temp.c_str());
        return false;
    };
    // Keeps the permissions the file had (a private file stays private).
    if (exists) ::fchmod(fd.get(), target.st_mode & 07777);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot write", errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fail("cannot flush to disk", errno);
    if (!fd.Close()) return fail("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename over it", errno);
    SyncFolder(path);
    return true;
}

}  // namespace Engine
