#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent through the type-only dispatch after an undo that changed something.
class UndoPerformedSignal : public GameSignals::Signal {};

}  // namespace Quintara::Nonogram
