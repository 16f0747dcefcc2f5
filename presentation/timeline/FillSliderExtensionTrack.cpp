/*
 * Hands the clip's two fill values to a behaviour that sets the bound slider from the clip time
 * alone, so no state is carried between frames.
 */
#include "presentation/timeline/FillSliderExtensionTrack.h"

#include <algorithm>

#include "engine/ui/Slider.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> FillSliderExtensionClip::CreateBehaviour(Engine::TimelineDirector&) {
    auto behaviour = std::make_unique<FillSliderExtensionBehaviour>();
    behaviour->StartFill = StartFill;
    behaviour->TargetFill = TargetFill;
    return behaviour;
}

float FillSliderExtensionBehaviour::FillAt(float startFill, float targetFill, double t, double d) {
    // A clip without length counts as finished, which also avoids dividing by zero. From 0.2 to
    // 0.8, t = 0.5 of d = 1 gives 0.5, and t = 2 is clamped to 0.8.
    const double f = d > 0.0 ? std::clamp(t / d, 0.0, 1.0) : 1.0;
    return startFill + (targetFill - startFill) * static_cast<float>(f);
}

void FillSliderExtensionBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) {
    if (auto* slider = dynamic_cast<Engine::Slider*>(binding))
        slider->SetValue(FillAt(StartFill, TargetFill, frame.time, frame.duration));
}

}  // namespace Quintara::Timeline
