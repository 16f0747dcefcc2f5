#pragma once
#include "engine/anim/TimelineClipBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Quintara::Timeline {

// Moves the bound element's centre from the start point to the target's, reaching it at 90% of
// the clip and holding it there; with ApplySizeDelta its size goes from the start's to the
// target's. With a new parent the target is moved under it for the clip's time and put back
// when the timeline stops.
class MoveToTargetExtensionBehaviour : public Engine::TimelineClipBehaviour {
public:
    bool ApplySizeDelta = false;
    bool ConvertTargetPosition = false;
    bool ConvertInitialPosition = false;
    Engine::Ref<Engine::GameObject> NewTargetParent;
    Engine::Ref<Engine::GameObject> TargetPosition;
    Engine::Ref<Engine::GameObject> InitialPosition;

    // The share of the clip moved through at clip time t of duration d.
    static double Progress(double t, double d);

    void OnGraphStart(const Engine::ClipFrame& frame) override;
    void OnGraphStop(const Engine::ClipFrame& frame) override;
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;

private:
    Engine::Vector2 initialPosition{0, 0};
    Engine::Vector2 targetPosition{0, 0};
    Engine::Vector2 initialSizeDelta{0, 0};
    Engine::Vector2 targetSizeDelta{0, 0};
    bool isInitialized = false;
    Engine::Ref<Engine::GameObject> formerTargetParent;
};

}  // namespace Quintara::Timeline
