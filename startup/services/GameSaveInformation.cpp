#include "startup/services/GameSaveInformation.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "framework/errors/KVException.h"
#include "persistence/sql/DatabaseUtils.h"

namespace Quintara::Initialization {

GameSaveInformation::GameSaveInformation() : databasePath_(Persistence::DatabaseUtils::GamePersistenceDBPath()) {
    std::error_code error;
    if (std::filesystem::exists(databasePath_, error)) return;
    // An empty file is a valid new SQLite database; the game database fills in its tables.
    std::ofstream file(databasePath_, std::ios::binary | std::ios::app);
    if (!file) Engine::Debug::LogError("[GameSaveInformation] Cannot create " + databasePath_);
}

std::string GameSaveInformation::GetGameInformation() { return {}; }

std::shared_ptr<std::vector<std::string>> GameSaveInformation::GetFilesPathsToSave() {
    return std::make_shared<std::vector<std::string>>(std::vector<std::string>{databasePath_});
}

KVKit::Promise<std::shared_ptr<Persistence::CloudSaveConflictResult>> GameSaveInformation::ResolveSaveConflict(
    const Persistence::SaveFile&, const Persistence::SaveFile&) {
    return KVKit::Promise<std::shared_ptr<Persistence::CloudSaveConflictResult>>::Rejected(KVKit::KVException(
        "Save conflicts are resolved by the cloud save, which is not available", KVKit::KVStatusCode::ERROR_OPERATION));
}

}  // namespace Quintara::Initialization
