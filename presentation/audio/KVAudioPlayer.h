#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/audio/AudioState.h"

namespace Engine {
class AudioSource;
}

namespace Quintara::Audio {

class KVAudioHandle;

// The component of one pooled player object (which also carries its audio source). It plays one
// handle at a time and keeps the player's and the handle's state together; once a non-looping
// clip has ended it stops itself.
class KVAudioPlayer : public Engine::Behaviour {
public:
    std::function<void()> OnSoundPause;
    std::function<void()> OnSoundResume;
    std::function<void()> OnSoundStop;

    Engine::Ref<Engine::AudioSource> audioSource;
    std::shared_ptr<KVAudioHandle> handle;

    AudioState State() const { return state_; }
    // Sets the player's and its handle's state.
    void SetState(AudioState state);

    // Source stopped, state Stopped, then the handle's OnStop and the player's OnSoundStop.
    void Stop();
    // Source paused, state Paused, then OnPause and OnSoundPause.
    void Pause();
    // Source playing again, state Playing, then OnResume and OnSoundResume.
    void Resume();

protected:
    void Update() override;

private:
    AudioState state_ = AudioState::Stopped;
};

}  // namespace Quintara::Audio
