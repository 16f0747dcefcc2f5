#pragma once
#include "engine/anim/ExposedReference.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/core/GameObject.h"

namespace Quintara::Timeline {

// Moves (and, with ApplySizeDelta, resizes) the bound UI element from InitialPosition to
// TargetPosition. Positions are canvas points; there is no camera to convert through, so both
// Convert flags only decide that a missing reference stands for the middle of the screen.
class MoveToTargetExtensionClip : public Engine::TimelineClipAsset {
public:
    bool ApplySizeDelta = false;
    bool ConvertTargetPosition = false;
    bool ConvertInitialPosition = false;
    Engine::ExposedReference<Engine::GameObject> NewTargetParent;
    Engine::ExposedReference<Engine::GameObject> TargetPosition;
    Engine::ExposedReference<Engine::GameObject> InitialPosition;

    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

}  // namespace Quintara::Timeline
