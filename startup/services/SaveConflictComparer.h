#pragma once
#include <cstdint>
#include <memory>

#include "framework/time/DateTime.h"
#include "startup/services/ISolveConflictFile.h"

namespace Quintara::Initialization {

// Two sides of a save conflict side by side, as the save-conflict popup shows them. They conflict
// when their completed levels differ, or else their completed packages; the play time is shown
// but never compared.
class SaveConflictComparer {
public:
    // Throws ArgumentNullException naming "local" or "remote".
    SaveConflictComparer(std::shared_ptr<ISolveConflictFile> local, std::shared_ptr<ISolveConflictFile> remote);

    bool HasConflict() const;

    int32_t ClearedLevelsLocal() const { return local->LevelProgression(); }
    int32_t ClearedLevelsRemote() const { return remote->LevelProgression(); }
    int32_t PacksCompletedLocal() const { return local->PackProgression(); }
    int32_t PacksCompletedRemote() const { return remote->PackProgression(); }
    KVKit::DateTime LastPlayedTimeLocal() const { return local->lastPlayedTime(); }
    KVKit::DateTime LastPlayedTimeRemote() const { return remote->lastPlayedTime(); }

    std::shared_ptr<ISolveConflictFile> local;
    std::shared_ptr<ISolveConflictFile> remote;
};

}  // namespace Quintara::Initialization
