#pragma once
#include <filesystem>
#include <string>

#include "engine/render/IRenderer.h"

namespace Engine {

class Screenshot {
public:
    // Writes the pixels as a PNG file: encoded whole, then through a temporary file beside the
    // target renamed over it, so a failed write (a full disk) leaves an existing target as it was.
    // A target that is not a regular file (a device, a folder) is refused. On failure returns
    // false and, when given, fills error.
    static bool SavePng(const PixelBuffer& frame, const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace Engine
