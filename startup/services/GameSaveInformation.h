#pragma once
#include <memory>
#include <string>
#include <vector>

#include "persistence/savearchive/IGameSaveManager.h"

namespace Quintara::Initialization {

// The game's save manager, handed to the framework at start-up: the game database is the one save
// file it names. Creating it makes sure that file exists (empty) so the save archive always finds
// it. Resolving a cloud-save conflict comes with the cloud save.
class GameSaveInformation : public Persistence::IGameSaveManager {
public:
    GameSaveInformation();

    std::string GetGameInformation() override;
    std::shared_ptr<std::vector<std::string>> GetFilesPathsToSave() override;
    KVKit::Promise<std::shared_ptr<Persistence::CloudSaveConflictResult>> ResolveSaveConflict(
        const Persistence::SaveFile& local, const Persistence::SaveFile& remote) override;

    const std::string& DatabasePath() const { return databasePath_; }

private:
    std::string databasePath_;
};

}  // namespace Quintara::Initialization
