#pragma once
#include <memory>

#include "engine/anim/ExposedReference.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quintara::Timeline {

// Reveals a coloured picture from the bottom in imageRevealSteps equal jumps: the mask over it
// grows from height 0 to the holder's height.
class RevealImageExtensionTrack : public Engine::TimelineTrack {};

class RevealImageExtensionClip : public Engine::TimelineClipAsset {
public:
    int imageRevealSteps = 1;
    Engine::ExposedReference<Engine::GameObject> endGameImageHolder;
    Engine::ExposedReference<Engine::GameObject> endGameImageMask;
    Engine::ExposedReference<Engine::GameObject> endGameImageColored;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class RevealImageExtensionBehaviour : public Engine::TimelineClipBehaviour {
public:
    int imageRevealSteps = 1;
    Engine::Ref<Engine::GameObject> endGameImageHolder;
    Engine::Ref<Engine::GameObject> endGameImageMask;
    Engine::Ref<Engine::GameObject> endGameImageColored;
    bool isInitialized = false;

    // The mask's height at clip time t of duration d over a holder of `height`.
    static float MaskHeight(float height, int steps, double t, double d);
    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;
};

}  // namespace Quintara::Timeline
