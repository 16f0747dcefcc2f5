#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Engine {

bool Screenshot::SavePng(const PixelBuffer& frame, const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return false;
    };
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height) {
        return fail("no frame to write to " + file.string());
    }
    // The surface borrows the pixels; IMG_SavePNG only reads them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels.data()), frame.width, frame.height,
                                           32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return fail(std::string("cannot wrap the frame: ") + SDL_GetError());
    const int rc = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) return fail("cannot write " + file.string() + ": " + IMG_GetError());
    return true;
}

}  // namespace Engine
