/*
 * Gets the mixer from the shared cache, so the source obeys the same volumes that AudioGameService
 * sets. The group is chosen once in Start; changing GroupName later has no effect.
 */
#include "presentation/audio/GetMixerFromBundle.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "presentation/audio/AudioGameService.h"
#include "presentation/audio/AudioResources.h"

namespace Quintara::Audio {

void GetMixerFromBundle::Start() {
    auto mixer = AudioResources::LoadMixer(AudioGameService::MIXER_PATH);
    if (!mixer || !audioSource) return;
    if (GroupName.empty()) {
        audioSource->SetOutputAudioMixerGroup(mixer->outputAudioMixerGroup());
        return;
    }
    const auto groups = mixer->FindMatchingGroups(GroupName);
    // When several groups match, the first is used.
    if (!groups.empty()) audioSource->SetOutputAudioMixerGroup(groups.front());
}

}  // namespace Quintara::Audio
