#pragma once
#include <string>
#include <vector>

#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Persistence {

// Builds an archive in memory from files on disk.
class SaveFileBuilder {
public:
    static constexpr const char* DEFAULT_ENGINE_NAME = "brask";

    // Reads every file (absolute paths, in order) into a new archive stamped with the current
    // UTC time. Throws ArgumentException for an empty list, std::runtime_error for a file that
    // cannot be read, std::invalid_argument for a path given twice.
    static SaveFile CreateSaveFile(const std::vector<std::string>& filesPaths, int gameFixture, int kvFixture,
                                   const std::string& gameInformation, const std::string& saveId);
};

}  // namespace Quintara::Persistence
