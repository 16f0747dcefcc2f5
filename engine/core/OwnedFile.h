#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The rule for every file the game keeps outside its databases (preferences, settings,
// screenshots). A file is read only when it is a regular file of a sane size, and opening it never
// blocks (a FIFO or a device is refused before anything is read). A file that could not be read is
// left alone; a corrupt one is kept aside under a name that never replaces an earlier kept copy; a
// file is written through a new temporary file beside it, created exclusively (a planted link is
// never followed), flushed to disk and renamed over the target, so a crash or a full disk leaves
// the previous file whole. The calls set no errno and throw nothing.
class OwnedFile {
public:
    enum class ReadStatus {
        Read,     // bytes holds the whole file
        Missing,  // nothing at the path
        Refused,  // there is something, but it was not read: reason says why; leave it alone
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
        // "Permission denied", "it is a folder, not a regular file", "it is 300000000 bytes, more
        // than the 4194304 read" ...
        std::string reason;
    };

    // The content of `path` when it is a regular file (or a link to one) of at most `maxBytes`.
    static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);

    // Moves the file at `path` to "<path>.corrupt", or the first of "<path>.corrupt.1",
    // "<path>.corrupt.2" ... that does not exist, never replacing anything. Returns where it is
    // now kept, or nothing with `error` set (the file is then still at `path`).
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string& error);

    // Replaces `path` with `bytes` atomically: a temporary file "<path>.tmp-<unique>" created
    // exclusively and without following links, written, flushed to disk, renamed over `path`.
    // A target that exists but is not a regular file (a folder, a device) is refused; a link at
    // `path` is replaced by the file. Returns false with `error` set and `path` untouched when any
    // step fails; the temporary file is then removed.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

    // Why a file of this kind (a stat's st_mode) is not read: "it is a FIFO, not a regular file";
    // empty for a regular file.
    static std::string NotRegularReason(unsigned int mode);
};

}  // namespace Engine
