/*
 * Turns the clip's settings into a behaviour for one director, copying the flags and looking up
 * the scene objects.
 */
#include "presentation/timeline/MoveToTargetExtensionClip.h"

#include "presentation/timeline/MoveToTargetExtensionBehaviour.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> MoveToTargetExtensionClip::CreateBehaviour(
    Engine::TimelineDirector& director) {
    auto behaviour = std::make_unique<MoveToTargetExtensionBehaviour>();
    behaviour->ApplySizeDelta = ApplySizeDelta;
    behaviour->ConvertTargetPosition = ConvertTargetPosition;
    behaviour->ConvertInitialPosition = ConvertInitialPosition;
    // The clip holds exposed references, which mean something only together with a director. They
    // are resolved here once, so the behaviour works with the objects found at its creation.
    behaviour->NewTargetParent = Engine::Ref<Engine::GameObject>(NewTargetParent.Resolve(director));
    behaviour->TargetPosition = Engine::Ref<Engine::GameObject>(TargetPosition.Resolve(director));
    behaviour->InitialPosition = Engine::Ref<Engine::GameObject>(InitialPosition.Resolve(director));
    return behaviour;
}

}  // namespace Quintara::Timeline
