/*
 * Uncovers a picture by growing a mask in steps. The behaviour gets its objects from the clip's
 * references and ignores the track's binding. Its first usable frame sizes holder, mask and
 * picture to the holder's parent; after that only the mask's height changes, computed afresh from
 * the clip time.
 */
#include "presentation/timeline/RevealImageExtensionTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectLayout.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> RevealImageExtensionClip::CreateBehaviour(
    Engine::TimelineDirector& director) {
    auto behaviour = std::make_unique<RevealImageExtensionBehaviour>();
    behaviour->imageRevealSteps = imageRevealSteps;
    behaviour->endGameImageHolder = Engine::Ref<Engine::GameObject>(endGameImageHolder.Resolve(director));
    behaviour->endGameImageMask = Engine::Ref<Engine::GameObject>(endGameImageMask.Resolve(director));
    behaviour->endGameImageColored = Engine::Ref<Engine::GameObject>(endGameImageColored.Resolve(director));
    return behaviour;
}

float RevealImageExtensionBehaviour::MaskHeight(float height, int steps, double t, double d) {
    // A step count below 1 reveals the whole picture in one jump.
    const int n = std::max(1, steps);
    if (d <= 0.0) return height;
    // Rounding up shows a step as soon as its share of time begins. With height 400, 4 steps and d
    // = 2 a step lasts 0.5 s: t = 0 gives 0, t = 0.1 gives 100, t = 0.6 gives 200.
    const double step = std::min<double>(n, std::ceil(t / (d / n)));
    return height / n * static_cast<float>(std::max(0.0, step));
}

void RevealImageExtensionBehaviour::ProcessFrame(const Engine::ClipFrame& frame, Engine::Object*) {
    // Checked before isInitialized is set, so the sizing still happens if both objects turn up
    // later. The coloured picture is optional.
    if (!endGameImageHolder || !endGameImageMask) return;
    if (!isInitialized) {
        isInitialized = true;
        // Without a parent rect the sizes become zero and the mask has nothing to show.
        Engine::Rect r{0, 0, 0, 0};
        if (auto* parent = endGameImageHolder->parent())
            if (const auto rect = Engine::RectLayout::CanvasRectOf(*parent)) r = *rect;
        endGameImageHolder->rectTransform.sizeDelta = {r.width, r.height};
        endGameImageMask->rectTransform.sizeDelta = {r.width, 0};
        if (endGameImageColored) endGameImageColored->rectTransform.sizeDelta = {r.width, r.height};
    }
    auto& mask = endGameImageMask->rectTransform.sizeDelta;
    mask.y = MaskHeight(endGameImageHolder->rectTransform.sizeDelta.y, imageRevealSteps, frame.time, frame.duration);
}

}  // namespace Quintara::Timeline
