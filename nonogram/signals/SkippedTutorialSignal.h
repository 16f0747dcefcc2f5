#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent when the player confirms skipping the level's tutorial.
class SkippedTutorialSignal : public GameSignals::Signal {};

}  // namespace Quintara::Nonogram
