#pragma once
#include <filesystem>
#include <string>

#include "engine/render/IRenderer.h"

namespace Engine {

class Screenshot {
public:
    // Writes the pixels as a PNG file. On failure returns false and, when given, fills error.
    static bool SavePng(const PixelBuffer& frame, const std::filesystem::path& file, std::string* error = nullptr);
};

}  // namespace Engine
