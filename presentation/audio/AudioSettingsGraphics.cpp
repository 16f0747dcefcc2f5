/*
 * Binds two toggles to the audio service for as long as the object lives. Awake copies the stored
 * switches into the toggles and then subscribes, both handlers lead into Changed, and OnDestroy
 * gives the subscriptions up.
 */
#include "presentation/audio/AudioSettingsGraphics.h"

#include "accounts/ICloudSaveClient.h"
#include "engine/ui/Toggle.h"
#include "presentation/audio/IAudioGameService.h"
#include "startup/services/GameServices.h"

namespace Quintara::Audio {

using ServiceLocator::GameServices;

void AudioSettingsGraphics::Awake() {
    audioService = GameServices::GetService<IAudioGameService>();
    // Without the service nothing is subscribed, which is why Changed can use audioService
    // unchecked.
    if (!audioService) return;
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(audioService->BGMEnabled());
    if (sfxToggle) sfxToggle->SetIsOnWithoutNotify(audioService->SFXEnabled());
    // The handlers hold this reference instead of a bare this and test it, so an event arriving
    // after destruction is ignored.
    const Engine::Ref<AudioSettingsGraphics> self(this);
    if (musicToggle)
        musicChanged_ = musicToggle->onValueChanged.Subscribe([self](bool on) {
            if (self) self->Changed(true, on);
        });
    if (sfxToggle)
        sfxChanged_ = sfxToggle->onValueChanged.Subscribe([self](bool on) {
            if (self) self->Changed(false, on);
        });
}

void AudioSettingsGraphics::Changed(bool music, bool value) {
    if (music) {
        audioService->SetBGMEnabled(value);
    } else {
        audioService->SetSFXEnabled(value);
    }
    // Comes after the setter, so the switch is already stored when the upload is requested.
    if (auto cloud = GameServices::GetService<Accounts::ICloudSaveClient>()) cloud->Upload();
}

void AudioSettingsGraphics::OnDestroy() {
    musicChanged_ = {};
    sfxChanged_ = {};
}

}  // namespace Quintara::Audio
