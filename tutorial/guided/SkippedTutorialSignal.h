#pragma once
#include "puzzle/signals/SkippedTutorialSignal.h"

namespace Quintara::Tutorial {

// Dispatched when the player confirms skipping a tutorial; the level screen's signal, so the
// level analytics below this layer hear it.
using SkippedTutorialSignal = Nonogram::SkippedTutorialSignal;

}  // namespace Quintara::Tutorial
