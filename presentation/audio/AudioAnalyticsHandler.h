#pragma once
#include <array>
#include <memory>
#include <string>

#include "framework/app/IKVAppComponent.h"

namespace KVKit {
class IUserPropertyManager;
}  // namespace KVKit

namespace Quintara::Audio {

class INativeAudio;
class IPlayerAudioConfigProvider;

// Reports the player's sound situation as the user property "sound_state" at every session
// start, e.g. "45-musicsfx_on-speaker-app": the device volume in percent, the music and effect
// switches, earphones or speaker, other sound on the device ("back") or not ("app").
// The session module calls OnSessionStart when a session begins.
class AudioAnalyticsHandler : public KVKit::IKVAppComponent {
public:
    static constexpr const char* USER_PROPERTY_NAME = "sound_state";
    static constexpr const char* PROPERTY_SEPARATOR = "-";
    static constexpr const char* EARPHONES = "earphones";
    static constexpr const char* SPEAKER = "speaker";
    static constexpr const char* BACKGROUND_SOUND = "back";
    static constexpr const char* APP_SOUND = "app";
    // Indexed by [music on][sound effects on].
    static constexpr std::array<std::array<const char*, 2>, 2> MUSIC_SFX_STATES{
        {{"musicsfx_off", "music_off"}, {"sfx_off", "musicsfx_on"}}};

    // Throws ArgumentNullException naming a missing collaborator.
    AudioAnalyticsHandler(std::shared_ptr<IPlayerAudioConfigProvider> playerAudioConfigProvider,
                          std::shared_ptr<INativeAudio> nativeAudioHandler,
                          std::shared_ptr<KVKit::IUserPropertyManager> userPropertyManager);

    // The text reported now.
    std::string SoundState() const;
    void OnSessionStart();

    void Initialize() override {}
    void Shutdown() override {}
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return true; }

private:
    std::shared_ptr<IPlayerAudioConfigProvider> provider_;
    std::shared_ptr<INativeAudio> native_;
    std::shared_ptr<KVKit::IUserPropertyManager> properties_;
};

}  // namespace Quintara::Audio
