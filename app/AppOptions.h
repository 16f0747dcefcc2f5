#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quintara {

// The game's command line.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;                        // end after this many frames
    std::optional<std::filesystem::path> screenshot;  // write the last frame here as PNG
    std::optional<std::filesystem::path> dataDir;     // persistent data folder
    bool help = false;

    struct ParseResult;
    // Reads the arguments after the program name. A later repeat of an option wins.
    static ParseResult Parse(const std::vector<std::string_view>& args);
    static std::string Usage(std::string_view program);
};

struct AppOptions::ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line is valid
    bool Ok() const { return error.empty(); }
};

}  // namespace Quintara
