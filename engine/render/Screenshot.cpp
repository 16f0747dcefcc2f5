#include "engine/render/Screenshot.h"

// The PNG writer is compiled here, private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/OwnedFile.h"

namespace Engine {
namespace {

// The encoder's output, appended to a string, so the PNG is whole in memory before anything
// reaches the disk.
void AppendPng(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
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
    // 0xAARRGGBB words to R, G, B, A bytes, as the encoder takes them.
    std::vector<unsigned char> rgba(frame.pixels.size() * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const std::uint32_t p = frame.pixels[i];
        rgba[i * 4] = static_cast<unsigned char>(p >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(p);
        rgba[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
    }
    std::string png;
    if (stbi_write_png_to_func(AppendPng, &png, frame.width, frame.height, 4, rgba.data(), frame.width * 4) == 0)
        return fail("cannot encode " + file.string());
    std::string problem;
    if (!OwnedFile::WriteAtomically(file, png, problem)) return fail("cannot write " + file.string() + ": " + problem);
    return true;
}

}  // namespace Engine
