#pragma once
#include <functional>
#include <memory>

#include "persistence/savearchive/CloudSaveConflictResult.h"
#include "startup/scenes/SceneArguments.h"
#include "startup/services/SaveConflictComparer.h"

namespace Quintara::Initialization {

// What the save-conflict popup is opened with: the two sides, and the callback that takes the
// player's answer. The callback is to be called once; Cancel when the player backs out.
class SolveSaveConflictSceneArguments : public SceneManagement::SceneArguments {
public:
    std::shared_ptr<SaveConflictComparer> ConflictComparer;
    std::function<void(Persistence::CloudSaveConflictSolution)> SolveConflict;
};

}  // namespace Quintara::Initialization
