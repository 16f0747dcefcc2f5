/*
 * Keeps three things in step for music and for effects: the stored switch, the mixer volume and
 * the reported user property. The constructor brings mixer and properties in line with the stored
 * switches, and each setter then updates all three. Playback calls are passed on to the audio
 * manager, with one handle remembered for the current music. Preferences, manager, mixer and
 * properties may each be null, and the steps that need them are then skipped, except that asking
 * for a mixer group throws.
 */
#include "presentation/audio/AudioGameService.h"

#include <stdexcept>

#include "analytics/AmplitudeUserProperties.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "framework/analytics/IUserPropertyManager.h"
#include "persistence/prefs/IPlayerPrefs.h"
#include "presentation/audio/AudioResources.h"
#include "presentation/audio/IAudioManager.h"

namespace Quintara::Audio {

namespace {
const std::string MUSIC_STATE_PROPERTY = Analytics::AmplitudeUserProperties::MUSIC_STATE;
const std::string SOUND_EFFECT_STATE_PROPERTY = Analytics::AmplitudeUserProperties::SOUND_EFFECT_STATE;
}  // namespace

AudioGameService::AudioGameService(std::shared_ptr<IAudioManager> audio,
                                   std::shared_ptr<Persistence::IPlayerPrefs> prefs,
                                   std::shared_ptr<KVKit::IUserPropertyManager> userProperties)
    : audio_(std::move(audio)), prefs_(std::move(prefs)), userProperties_(std::move(userProperties)) {
    // Must come before the SetVolume calls below, which do nothing while there is no mixer.
    mixer_ = AudioResources::LoadMixer(MIXER_PATH);
    const bool music = BGMEnabled();
    const bool effects = SFXEnabled();
    SetVolume(QUINTARA_BGM_VOLUME, music);
    SetVolume(QUINTARA_SFX_VOLUME, effects);
    SetProperty(MUSIC_STATE_PROPERTY, music);
    SetProperty(SOUND_EFFECT_STATE_PROPERTY, effects);
}

bool AudioGameService::BGMEnabled() { return prefs_ ? prefs_->Get<bool>(QUINTARA_MUSIC_ENABLED, true) : true; }

void AudioGameService::SetBGMEnabled(bool value) {
    SetVolume(QUINTARA_BGM_VOLUME, value);
    // Written as an integer 1 or 0, under the key that BGMEnabled reads back.
    if (prefs_) prefs_->Set<int>(QUINTARA_MUSIC_ENABLED, value ? 1 : 0);
    SetProperty(MUSIC_STATE_PROPERTY, value);
}

bool AudioGameService::SFXEnabled() { return prefs_ ? prefs_->Get<bool>(QUINTARA_SOUNDFX_ENABLED, true) : true; }

void AudioGameService::SetSFXEnabled(bool value) {
    SetVolume(QUINTARA_SFX_VOLUME, value);
    if (prefs_) prefs_->Set<int>(QUINTARA_SOUNDFX_ENABLED, value ? 1 : 0);
    SetProperty(SOUND_EFFECT_STATE_PROPERTY, value);
}

std::shared_ptr<KVAudioHandle> AudioGameService::PlayAudio(const std::string& soundName, bool additively) {
    // Callers get the invalid handle here, not null.
    if (!audio_) return KVAudioHandle::Invalid();
    return audio_->PlaySound(soundName, additively, -1);
}

void AudioGameService::StopAudio(const std::shared_ptr<KVAudioHandle>& handle) {
    if (audio_) audio_->StopSound(handle);
}

void AudioGameService::PauseAudio(const std::shared_ptr<KVAudioHandle>& handle) {
    if (audio_) audio_->PauseSound(handle);
}

void AudioGameService::PlayMusic(const std::string& musicName) {
    // Stops the previous music first, because the next line overwrites the handle, the one link
    // this class keeps to it.
    if (musicAudioHandle_ && musicAudioHandle_->IsPlaying()) StopAudio(musicAudioHandle_);
    musicAudioHandle_ = PlayAudio(musicName, false);
}

std::shared_ptr<Engine::AudioMixerGroup> AudioGameService::GetMixerGroup(const std::string& groupName) {
    // Throws where the volume methods would skip: a caller needs a real group to route into, so a
    // missing mixer or group surfaces at once.
    if (!mixer_) throw std::runtime_error("AudioGameService: no mixer at " + MIXER_PATH);
    const auto groups = mixer_->FindMatchingGroups(groupName);
    if (groups.empty()) throw std::runtime_error("AudioGameService: the mixer has no group " + groupName);
    return groups.front();
}

// Writes the minimum straight to the mixer and leaves the preferences alone, which is what lets
// Unmute find the player's choice again.
void AudioGameService::Mute() {
    if (!mixer_) return;
    mixer_->SetFloat(QUINTARA_BGM_VOLUME, QUINTARA_VOLUME_MIN);
    mixer_->SetFloat(QUINTARA_SFX_VOLUME, QUINTARA_VOLUME_MIN);
}

// Restores from the stored switches, not from the volumes before muting: with music off and
// effects on, BGMVolume stays at -80 and SFXVolume returns to 0.1. Calling it without an earlier
// Mute just reapplies the switches.
void AudioGameService::Unmute() {
    SetVolume(QUINTARA_BGM_VOLUME, BGMEnabled());
    SetVolume(QUINTARA_SFX_VOLUME, SFXEnabled());
}

void AudioGameService::SetVolume(const std::string& parameter, bool on) {
    // A parameter the mixer does not accept is logged and the switch still gets stored; a missing
    // mixer is passed over silently.
    if (mixer_ && !mixer_->SetFloat(parameter, on ? QUINTARA_VOLUME_MAX : QUINTARA_VOLUME_MIN))
        Engine::Debug::LogWarning("AudioGameService: the mixer exposes no " + parameter);
}

void AudioGameService::SetProperty(const std::string& property, bool on) {
    if (userProperties_) userProperties_->SetUserProperty(property, on ? "1" : "0");
}

}  // namespace Quintara::Audio
