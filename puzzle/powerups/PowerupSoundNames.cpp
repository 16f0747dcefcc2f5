/*
 * Looks the audio service up on each call and hands it the sound name and the additive flag
 * unchanged.
 */
#include "puzzle/powerups/PowerupSoundNames.h"

#include "presentation/audio/IAudioGameService.h"
#include "startup/services/GameServices.h"

namespace Quintara::Nonogram {

void PowerupSoundNames::Play(const char* soundName, bool additively) {
    if (auto audio = ServiceLocator::GameServices::GetService<Audio::IAudioGameService>())
        audio->PlayAudio(soundName, additively);
}

}  // namespace Quintara::Nonogram
