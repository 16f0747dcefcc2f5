#pragma once
#include <memory>

#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"

namespace Quintara::Timeline {

// Fills the bound slider from StartFill to TargetFill over the clip.
class FillSliderExtensionTrack : public Engine::TimelineTrack {};

class FillSliderExtensionClip : public Engine::TimelineClipAsset {
public:
    float StartFill = 0.0f;
    float TargetFill = 1.0f;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class FillSliderExtensionBehaviour : public Engine::TimelineClipBehaviour {
public:
    float StartFill = 0.0f;
    float TargetFill = 1.0f;
    // The slider's value at clip time t of duration d.
    static float FillAt(float startFill, float targetFill, double t, double d);
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;
};

}  // namespace Quintara::Timeline
