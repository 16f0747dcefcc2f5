#pragma once
#include <memory>
#include <string>

#include "presentation/audio/IAudioGameService.h"

namespace Engine {
class AudioMixer;
}
namespace KVKit {
class IUserPropertyManager;
}  // namespace KVKit
namespace Quintara::Persistence {
class IPlayerPrefs;
}  // namespace Quintara::Persistence

namespace Quintara::Audio {

class IAudioManager;

// The game's audio service. The switches live in the preferences as 1/0 (absent: on) and set the
// mixer's exposed "BGMVolume" and "SFXVolume" (0.1 dB on, -80 dB off) at creation and on every
// change; muting silences both without touching the stored switches.
class AudioGameService : public IAudioGameService {
public:
    static inline const std::string QUINTARA_MUSIC_ENABLED = "QuintaraMusicEnabled";
    static inline const std::string QUINTARA_SOUNDFX_ENABLED = "QuintaraSoundFxEnabled";
    static inline const std::string QUINTARA_BGM_VOLUME = "BGMVolume";
    static inline const std::string QUINTARA_SFX_VOLUME = "SFXVolume";
    static inline const std::string MIXER_PATH = "KVAudio/Master";
    static constexpr float QUINTARA_VOLUME_MAX = 0.1f;
    static constexpr float QUINTARA_VOLUME_MIN = -80.0f;

    // `audio` plays the sounds (null: the game is silent); `userProperties` may be null.
    AudioGameService(std::shared_ptr<IAudioManager> audio, std::shared_ptr<Persistence::IPlayerPrefs> prefs,
                     std::shared_ptr<KVKit::IUserPropertyManager> userProperties);

    bool BGMEnabled() override;
    void SetBGMEnabled(bool value) override;
    bool SFXEnabled() override;
    void SetSFXEnabled(bool value) override;
    std::shared_ptr<KVAudioHandle> PlayAudio(const std::string& soundName, bool additively) override;
    void StopAudio(const std::shared_ptr<KVAudioHandle>& handle) override;
    void PauseAudio(const std::shared_ptr<KVAudioHandle>& handle) override;
    void PlayMusic(const std::string& musicName) override;
    std::shared_ptr<Engine::AudioMixerGroup> GetMixerGroup(const std::string& groupName) override;
    void Mute() override;
    void Unmute() override;
    void Dispose() override {}

    const std::shared_ptr<Engine::AudioMixer>& Mixer() const { return mixer_; }
    const std::shared_ptr<KVAudioHandle>& MusicAudioHandle() const { return musicAudioHandle_; }

private:
    void SetVolume(const std::string& parameter, bool on);
    void SetProperty(const std::string& property, bool on);

    std::shared_ptr<IAudioManager> audio_;
    std::shared_ptr<Persistence::IPlayerPrefs> prefs_;
    std::shared_ptr<KVKit::IUserPropertyManager> userProperties_;
    std::shared_ptr<Engine::AudioMixer> mixer_;
    std::shared_ptr<KVAudioHandle> musicAudioHandle_;
};

}  // namespace Quintara::Audio
