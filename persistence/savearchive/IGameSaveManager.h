#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/async/Promise.h"
#include "persistence/savearchive/SaveFile.h"

namespace Quintara::Persistence {

class CloudSaveConflictResult;

// What the game supplies to the save archive.
class IGameSaveManager {
public:
    virtual ~IGameSaveManager() = default;
    // Free text stored in the archive header's GameInformationText.
    virtual std::string GetGameInformation() = 0;
    // Absolute paths of the game's save files; null when the game has none to give.
    virtual std::shared_ptr<std::vector<std::string>> GetFilesPathsToSave() = 0;
    // Used by cloud save to choose between a local and a remote archive.
    virtual KVKit::Promise<std::shared_ptr<CloudSaveConflictResult>> ResolveSaveConflict(const SaveFile& local,
                                                                                         const SaveFile& remote) = 0;
};

}  // namespace Quintara::Persistence
