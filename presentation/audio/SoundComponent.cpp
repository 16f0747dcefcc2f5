/*
 * Connects an object's configured sounds to the audio service, which is looked up again for each
 * call, so without a registered service these calls do nothing. The handle from the last play
 * request is what StopAudio and PauseAudio act on.
 */
#include "presentation/audio/SoundComponent.h"

#include "engine/core/Debug.h"
#include "presentation/audio/IAudioGameService.h"
#include "startup/services/GameServices.h"

namespace Quintara::Audio {

using ServiceLocator::GameServices;

void SoundComponent::Start() {
    if (onStart) PlayAudio(0);
}

void SoundComponent::PlayAudio(int index) {
    if (index < 0 || index >= static_cast<int>(soundNames.size())) {
        Engine::Debug::LogWarning("SoundComponent: no sound at index " + std::to_string(index));
        return;
    }
    PlayAudioByName(soundNames[static_cast<std::size_t>(index)].Name);
}

void SoundComponent::PlayAudioByName(const std::string& soundName) {
    if (auto audio = GameServices::GetService<IAudioGameService>())
        audioHandle = audio->PlayAudio(soundName, additively);
}

// The handle is kept after stopping, so a second call, such as the one from OnDestroy, hands the
// same handle to the service again.
void SoundComponent::StopAudio() {
    if (!audioHandle) return;
    if (auto audio = GameServices::GetService<IAudioGameService>()) audio->StopAudio(audioHandle);
}

void SoundComponent::PauseAudio() {
    if (!audioHandle) return;
    if (auto audio = GameServices::GetService<IAudioGameService>()) audio->PauseAudio(audioHandle);
}

void SoundComponent::OnDestroy() { StopAudio(); }

}  // namespace Quintara::Audio
