/*
 * Joins four readings, taken afresh at each session start, into one text and hands it to the user
 * property manager. Nothing is cached between sessions, so the value describes the device and the
 * switches at that moment.
 */
#include "presentation/audio/AudioAnalyticsHandler.h"

#include "framework/analytics/IUserPropertyManager.h"
#include "framework/errors/ArgumentNullException.h"
#include "presentation/audio/INativeAudio.h"
#include "presentation/audio/IPlayerAudioConfigProvider.h"

namespace Quintara::Audio {

AudioAnalyticsHandler::AudioAnalyticsHandler(std::shared_ptr<IPlayerAudioConfigProvider> playerAudioConfigProvider,
                                             std::shared_ptr<INativeAudio> nativeAudioHandler,
                                             std::shared_ptr<KVKit::IUserPropertyManager> userPropertyManager)
    : provider_(std::move(playerAudioConfigProvider)),
      native_(std::move(nativeAudioHandler)),
      properties_(std::move(userPropertyManager)) {
    // The checks look at the members because the parameters have already been moved from.
    if (!provider_) throw KVKit::ArgumentNullException("playerAudioConfigProvider");
    if (!native_) throw KVKit::ArgumentNullException("nativeAudioHandler");
    if (!properties_) throw KVKit::ArgumentNullException("userPropertyManager");
}

std::string AudioAnalyticsHandler::SoundState() const {
    // The cast drops the fraction instead of rounding: a volume of 0.456 gives 45.
    const int percent = static_cast<int>(native_->GetVolume() * 100.0);
    const bool music = provider_->IsMusicEnabled();
    const bool effects = provider_->IsSoundFXEnabled();
    // The two switches index the table as 0 or 1: music on with effects off reads [1][0],
    // "sfx_off". The label names what is off, unless both switches agree.
    return std::to_string(percent) + PROPERTY_SEPARATOR + MUSIC_SFX_STATES[music][effects] + PROPERTY_SEPARATOR +
           (native_->IsUsingEarphones() ? EARPHONES : SPEAKER) + PROPERTY_SEPARATOR +
           (native_->HasBackGroundSoundPlaying() ? BACKGROUND_SOUND : APP_SOUND);
}

void AudioAnalyticsHandler::OnSessionStart() { properties_->SetUserProperty(USER_PROPERTY_NAME, SoundState()); }

}  // namespace Quintara::Audio
