/*
 * Passes a handle's operations on to the manager that issued it, and does nothing once that
 * manager is gone.
 */
#include "presentation/audio/KVAudioHandle.h"

#include "presentation/audio/IAudioManager.h"
#include "presentation/audio/KVAudioConfigEntry.h"

namespace Quintara::Audio {

KVAudioHandle::KVAudioHandle(const KVAudioConfigEntry& entry, std::weak_ptr<IAudioManager> manager)
    : name_(entry.soundName), isLoop_(entry.isLoop), manager_(std::move(manager)) {}

// The lock keeps the manager alive during the call. shared_from_this requires that a shared_ptr
// owns the handle.
void KVAudioHandle::Resume() {
    if (auto manager = manager_.lock()) manager->ResumeSound(shared_from_this());
}

void KVAudioHandle::Pause() {
    if (auto manager = manager_.lock()) manager->PauseSound(shared_from_this());
}

void KVAudioHandle::Stop() {
    if (auto manager = manager_.lock()) manager->StopSound(shared_from_this());
}

}  // namespace Quintara::Audio
