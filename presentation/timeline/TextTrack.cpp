/*
 * Writes a whole number between the clip's Start and End into the bound label on each processed
 * frame, computed from the clip time alone.
 */
#include "presentation/timeline/TextTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Text.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> TextIntLerpClip::CreateBehaviour(Engine::TimelineDirector&) {
    auto behaviour = std::make_unique<TextIntLerpBehaviour>();
    behaviour->Start = Start;
    behaviour->End = End;
    return behaviour;
}

int TextIntLerpBehaviour::ValueAt(int start, int end, double t, double d) {
    const double f = d > 0.0 ? std::clamp(t / d, 0.0, 1.0) : 1.0;
    // Widening end to double keeps the difference from overflowing int. nearbyint follows the
    // current rounding mode, by default ties to even: from 4 to 5, 4.5 shows 4.
    return static_cast<int>(std::nearbyint(start + (static_cast<double>(end) - start) * f));
}

void TextIntLerpBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) {
    if (auto* text = dynamic_cast<Engine::Text*>(binding))
        text->text = std::to_string(ValueAt(Start, End, frame.time, frame.duration));
}

}  // namespace Quintara::Timeline
