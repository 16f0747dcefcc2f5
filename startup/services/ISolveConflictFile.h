#pragma once
#include <cstdint>

#include "framework/async/Task.h"
#include "framework/time/DateTime.h"

namespace Quintara::Initialization {

// One side of a save conflict: what the player is shown of it, and how it becomes the game's data.
class ISolveConflictFile {
public:
    virtual ~ISolveConflictFile() = default;

    // Completed levels on this side.
    virtual int32_t LevelProgression() const = 0;
    // Completed packages on this side.
    virtual int32_t PackProgression() const = 0;
    // When this side was last played (UTC).
    virtual KVKit::DateTime lastPlayedTime() const = 0;
    // Makes this side the game's current data.
    virtual KVKit::Task<void> ApplySave() = 0;
    // Lets go of what the side holds; once, later calls do nothing.
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Initialization
