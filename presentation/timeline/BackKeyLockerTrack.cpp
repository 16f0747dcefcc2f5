/*
 * Turns back-key handling off when a clip starts and on when it pauses; the pause passes true
 * without looking at how the handling stood before the clip.
 */
#include "presentation/timeline/BackKeyLockerTrack.h"

#include "framework/ui/KVBackKeyManager.h"

namespace Quintara::Timeline {

std::unique_ptr<Engine::TimelineClipBehaviour> BackKeyLockerClip::CreateBehaviour(Engine::TimelineDirector&) {
    return std::make_unique<BackKeyLockerBehaviour>();
}

void BackKeyLockerBehaviour::OnBehaviourPlay(const Engine::ClipFrame&) {
    KVKit::KVBackKeyManager::EnableHandleBackKey(false);
}

void BackKeyLockerBehaviour::OnBehaviourPause(const Engine::ClipFrame&) {
    KVKit::KVBackKeyManager::EnableHandleBackKey(true);
}

}  // namespace Quintara::Timeline
