#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::Nonogram {

// Sent through the type-only dispatch when the zoom buttons change the zoom.
class ZoomChangedSignal : public GameSignals::Signal {};

}  // namespace Quintara::Nonogram
