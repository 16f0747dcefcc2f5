#pragma once
#include <filesystem>

namespace Quintara::Share {

// Captures the screen as a PNG file: the next frame the UI draws, read back once drawn, encoded
// and written through the engine's owned-file write (a temporary file renamed over the target).
class ScreenShotGenerator {
public:
    // Asks for the capture into `file` (a name in the persistent data folder, or a full path);
    // false when no renderer draws the UI.
    static bool SaveScreenAsPng(const std::filesystem::path& file);
    // Whether the capture asked for waits for its frame, and whether it was written.
    static bool Pending();
    static bool Written();
};

}  // namespace Quintara::Share
