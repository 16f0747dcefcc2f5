#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/SoundSynth.h"

namespace Quintara::Tools {

// The game's sounds, one clip per sound name, each "<name>.wav":
// - popup open and close, the powerup sounds, the mascot's two voice lines;
// - the three cell sounds of the puzzle screen (pencil, cross, clean);
// - "bgm_main", the background-music loop (seamless: it starts and ends on silence at a bar line).
class SoundCatalog {
public:
    struct Entry {
        std::string name;
        bool music = false;
        std::function<SoundSynth()> make;
    };

    static const std::vector<Entry>& Entries();

    // Writes every clip into `folder` (created when missing) and a "manifest.txt" of
    // "<name>\t<file>\t<seconds>" lines; false (with `error`) when a file cannot be written.
    static bool Generate(const std::filesystem::path& folder, std::string& error);
};

}  // namespace Quintara::Tools
