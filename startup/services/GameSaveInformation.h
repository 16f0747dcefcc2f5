#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/savearchive/CloudSaveConflictResult.h"
#include "persistence/savearchive/IGameSaveManager.h"
#include "startup/services/SolveSaveConflictSceneArguments.h"

namespace Quintara::Initialization {

// The game's save manager, handed to the framework at start-up: the game database is the one save
// file it names. Creating it makes sure that file exists (empty) so the save archive always finds
// it. A cloud-save conflict is judged on completed levels and packages of both sides and, when
// they differ, answered by the player in the save-conflict popup.
class GameSaveInformation : public Persistence::IGameSaveManager {
public:
    static constexpr const char* RemoteTempName = "tmpConflictSaveCloud";
    // A remote archive that carries no game database is refused with this text.
    static constexpr const char* NO_REMOTE_DATABASE = "The remote save holds no game database.";
    static constexpr const char* NO_CONFLICT_POPUP = "No save-conflict popup can be opened: the conflict is cancelled.";

    // Opens the save-conflict popup with its arguments (the popup's static OpenPopup).
    using ConflictPopupOpener = std::function<void(std::shared_ptr<SolveSaveConflictSceneArguments>)>;
    // Process-wide: the wiring sets the popup's opener; none set means every conflict is cancelled.
    static void SetConflictPopupOpener(ConflictPopupOpener opener);
    static void ResetForTesting();

    GameSaveInformation();

    // Every typed preference as "[ id, data ]" and a line break, in the order stored.
    std::string GetGameInformation() override;
    std::shared_ptr<std::vector<std::string>> GetFilesPathsToSave() override;
    // Ignore without asking when both sides have the same completed levels and packages; otherwise
    // the player's answer in the popup. Never marked as chosen by a person. Rejected when the remote
    // archive holds no game database or its copy cannot be opened.
    KVKit::Promise<std::shared_ptr<Persistence::CloudSaveConflictResult>> ResolveSaveConflict(
        const Persistence::SaveFile& local, const Persistence::SaveFile& remote) override;

    const std::string& DatabasePath() const { return databasePath_; }

private:
    std::string databasePath_;
    static inline ConflictPopupOpener opener_;
};

}  // namespace Quintara::Initialization
