/*
 * Decides whether two save sides differ, reading their counts afresh on every call: with 3 levels
 * each but 1 against 2 packages, the packages decide.
 */
#include "startup/services/SaveConflictComparer.h"

#include "framework/errors/ArgumentNullException.h"

namespace Quintara::Initialization {

SaveConflictComparer::SaveConflictComparer(std::shared_ptr<ISolveConflictFile> localSide,
                                           std::shared_ptr<ISolveConflictFile> remoteSide)
    : local(std::move(localSide)), remote(std::move(remoteSide)) {
    // The members are checked, since the parameters are empty after the move.
    if (!local) throw KVKit::ArgumentNullException("local");
    if (!remote) throw KVKit::ArgumentNullException("remote");
}

bool SaveConflictComparer::HasConflict() const {
    if (local->LevelProgression() != remote->LevelProgression()) return true;
    return local->PackProgression() != remote->PackProgression();
}

}  // namespace Quintara::Initialization
