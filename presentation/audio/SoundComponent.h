#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Quintara::Audio {

class KVAudioHandle;

// One configured sound name.
struct SoundName {
    std::string Name;
};

// Plays configured sounds through the audio service and keeps the last handle, which it stops
// when destroyed. With `onStart` it plays its first sound when it starts.
class SoundComponent : public Engine::Behaviour {
public:
    std::vector<SoundName> soundNames;
    bool additively = false;
    bool onStart = false;

    // An index outside `soundNames` is logged and plays nothing.
    void PlayAudio(int index);
    void PlayAudioByName(const std::string& soundName);
    void StopAudio();
    void PauseAudio();

    const std::shared_ptr<KVAudioHandle>& AudioHandle() const { return audioHandle; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<KVAudioHandle> audioHandle;
};

}  // namespace Quintara::Audio
