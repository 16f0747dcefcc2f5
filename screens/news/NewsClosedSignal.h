#pragma once
#include "startup/signals/Signal.h"

namespace Quintara::News {

// The news screen has closed.
class NewsClosedSignal : public GameSignals::Signal {};

}  // namespace Quintara::News
