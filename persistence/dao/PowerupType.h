#pragma once

namespace Quintara::Nonogram {

// The four powerups; stored by number as the powerup table's key.
enum class PowerupType { ScatterReveal = 0, RandomLine = 1, ChooseLine = 2, ErrorScan = 3 };

}  // namespace Quintara::Nonogram
