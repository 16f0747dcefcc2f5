#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Quintara::LevelCheck {

// The content build's check of a folder of level files: every ".json" file under it, in path
// order, must read as a level asset, pass LevelContentCheck, have an id no other file uses,
// and have clues that only its own picture satisfies.
class LevelFolderCheck {
public:
    LevelFolderCheck() = delete;

    struct Fault {
        std::string File;     // relative to the folder; the folder itself for faults of the folder
        std::string Level;    // the level's id, or the file name before the id is known; may be empty
        std::string Problem;  // one sentence

        // "<file>: level '<level>': <problem>", without the level part when there is none.
        std::string ToString() const;
        friend bool operator==(const Fault&, const Fault&) = default;
    };

    struct Report {
        int LevelFiles = 0;
        std::vector<Fault> Faults;
    };

    // A missing folder, or one without level files, is a fault too.
    static Report Run(const std::filesystem::path& folder);
};

}  // namespace Quintara::LevelCheck
