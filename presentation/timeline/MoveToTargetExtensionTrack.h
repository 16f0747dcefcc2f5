#pragma once
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Timeline {

// The track that moves a UI element from one spot to another; bound to the element's object.
class MoveToTargetExtensionTrack : public Engine::TimelineTrack {};

}  // namespace Quintara::Timeline
