#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

namespace Engine {
namespace {

// An SDL stream that appends what is written to a string, so the PNG is whole in memory before
// anything reaches the disk.
struct PngBytes {
    static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Bytes(rw).size()); }
    // Writing only appends: the one position there is, is the end (what the encoder's tell asks).
    static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
        const auto end = static_cast<Sint64>(Bytes(rw).size());
        return (whence == RW_SEEK_SET ? offset : end + offset) == end ? end : -1;
    }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        Bytes(rw).append(static_cast<const char*>(data), size * count);
        return count;
    }
    static int Close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
    static std::string& Bytes(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
};

// Replaces the file with the bytes through a new temporary file beside it (created exclusively,
// never through a link), flushed and renamed over it: a failed write leaves the target as it was.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& problem) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        problem = "it exists and is not a regular file";
        return false;
    }
    std::filesystem::path temp;
    int fd = -1;
    std::random_device random;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path;
        temp += ".tmp-" + std::to_string(random());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        problem = std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
        return false;
    }
    auto fail = [&](const char* step) {
        problem = std::string(step) + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot write");
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush to disk");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename over it");
    return true;
}

}  // namespace

bool Screenshot::SavePng(const PixelBuffer& frame, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return false;
    };
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height) {
        return fail("no frame to write to " + file.string());
    }
    // The surface borrows the pixels; IMG_SavePNG_RW only reads them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels.data()), frame.width, frame.height,
                                           32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return fail(std::string("cannot wrap the frame: ") + SDL_GetError());
    std::string png;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        SDL_FreeSurface(surface);
        return fail(std::string("cannot encode the frame: ") + SDL_GetError());
    }
    stream->size = PngBytes::Size;
    stream->seek = PngBytes::Seek;
    stream->read = PngBytes::Read;
    stream->write = PngBytes::Write;
    stream->close = PngBytes::Close;
    stream->hidden.unknown.data1 = &png;
    const int rc = IMG_SavePNG_RW(surface, stream, 1);
    SDL_FreeSurface(surface);
    if (rc != 0) return fail("cannot encode " + file.string() + ": " + IMG_GetError());
    std::string problem;
    if (!ReplaceFile(file, png, problem)) return fail("cannot write " + file.string() + ": " + problem);
    return true;
}

}  // namespace Engine
