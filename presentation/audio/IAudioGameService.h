#pragma once
#include <memory>
#include <string>

namespace Engine {
class AudioMixerGroup;
}

namespace Quintara::Audio {

class KVAudioHandle;

// The game's audio: the music and sound-effect switches (stored, applied as mixer volumes),
// sound effects through the framework's sound module, and muting around full-screen ads.
class IAudioGameService {
public:
    virtual ~IAudioGameService() = default;

    virtual bool BGMEnabled() = 0;
    virtual void SetBGMEnabled(bool value) = 0;
    virtual bool SFXEnabled() = 0;
    virtual void SetSFXEnabled(bool value) = 0;
    // The handle of the play; the invalid handle when the module refuses it.
    virtual std::shared_ptr<KVAudioHandle> PlayAudio(const std::string& soundName, bool additively) = 0;
    virtual void StopAudio(const std::shared_ptr<KVAudioHandle>& handle) = 0;
    virtual void PauseAudio(const std::shared_ptr<KVAudioHandle>& handle) = 0;
    virtual void PlayMusic(const std::string& musicName) = 0;
    // The first mixer group whose path matches; throws std::runtime_error when none does.
    virtual std::shared_ptr<Engine::AudioMixerGroup> GetMixerGroup(const std::string& groupName) = 0;
    virtual void Mute() = 0;
    virtual void Unmute() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Audio
