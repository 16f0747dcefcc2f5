#pragma once
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Timeline {

// The track of the coin flight; bound to nothing.
class CurrencyToTargetExtensionTrack : public Engine::TimelineTrack {};

}  // namespace Quintara::Timeline
