#pragma once
#include <memory>

#include "engine/anim/Easing.h"
#include "engine/anim/ExposedReference.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TimelineClipAsset.h"
#include "engine/anim/TimelineTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quintara::Timeline {

// Moves the bound object with a tween sequence over the clip: to targetUIPos, optionally under
// newParent first, and with targetUISize set also to targetUIPos's size. The sequence is tied to
// the object, so it ends with it (not with the timeline).
class TweenSequenceTrack : public Engine::TimelineTrack {};

class TweenSequenceClip : public Engine::TimelineClipAsset {
public:
    Engine::ExposedReference<Engine::GameObject> targetUIPos;
    Engine::ExposedReference<Engine::GameObject> targetUISize;
    Engine::ExposedReference<Engine::GameObject> newParent;
    Engine::Ease ease = Engine::Ease::Linear;
    std::unique_ptr<Engine::TimelineClipBehaviour> CreateBehaviour(Engine::TimelineDirector& director) override;
};

class TweenSequenceBehaviour : public Engine::TimelineClipBehaviour {
public:
    Engine::Ref<Engine::GameObject> targetUIPos;
    Engine::Ref<Engine::GameObject> targetUISize;
    Engine::Ref<Engine::GameObject> newParent;
    Engine::Ease ease = Engine::Ease::Linear;

    void ProcessFrame(const Engine::ClipFrame& frame, Engine::Object* binding) override;

private:
    std::shared_ptr<Engine::Sequence> sequence;
    Engine::Ref<Engine::GameObject> animatedObject;
    bool isInitialized = false;
};

}  // namespace Quintara::Timeline
