/*
 * Forwards mute and unmute to the game's audio service, looked up anew on each call, so a service
 * registered later is still found.
 */
#include "presentation/ads/AdAudio.h"

#include "presentation/audio/IAudioGameService.h"
#include "startup/services/GameServices.h"

namespace Quintara::Ads {

void AdAudio::Mute() {
    if (auto audio = ServiceLocator::GameServices::GetService<Audio::IAudioGameService>()) audio->Mute();
}

void AdAudio::Unmute() {
    if (auto audio = ServiceLocator::GameServices::GetService<Audio::IAudioGameService>()) audio->Unmute();
}

}  // namespace Quintara::Ads
