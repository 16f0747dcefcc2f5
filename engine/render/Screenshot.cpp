#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/OwnedFile.h"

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
    if (!OwnedFile::WriteAtomically(file, png, problem)) return fail("cannot write " + file.string() + ": " + problem);
    return true;
}

}  // namespace Engine
