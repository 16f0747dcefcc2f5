#pragma once

namespace Quintara::Nonogram {

// Leave: the player gives up the lost level for the level selection.
enum class DefeatResolution { Unresolved = 0, Continue = 1, Restart = 2, Leave = 3 };

}  // namespace Quintara::Nonogram
