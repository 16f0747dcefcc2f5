#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/audio/IBgmController.h"
#include "startup/signals/SignalListenerToken.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Tween;
}  // namespace Engine

namespace Quintara::Audio {

class KVAudioConfig;

// Plays one music clip per scene on its own audio source, routed to the mixer group "BGM". The
// music list (a sound list whose names are scene names; each entry's first clip is its music)
// is read when the object wakes; every scene change request switches the clip. The same clip
// goes on without restarting; a fade-out still running when new music starts is cancelled, so
// it never silences the music that follows.
//
// Needs IAudioGameService, and for scene changes ISignalDispatcher and ISceneLoader, in the
// service locator when it wakes.
class BgmController : public Engine::Behaviour, public IBgmController {
public:
    static inline const std::string bundleName = "bgm-controller";
    static inline const std::string assetPath = "BgmController";
    static inline const std::string MusicListPath = "KVAudio/MusicList";
    static inline const std::string MixerGroupName = "BGM";

    // Where the music clips are looked up (tests point it elsewhere).
    static inline std::vector<std::filesystem::path> ClipFolders;

    // Builds the "BgmController" template (registered when missing) as an object kept across
    // scene loads. The returned interface reaches the object weakly; its Dispose destroys it.
    static std::shared_ptr<IBgmController> Instantiate();
    // The built-in template: a looping audio source and the controller with a 1 s fade.
    static void BuildTemplate(Engine::GameObject& root);

    Engine::Ref<Engine::AudioSource> audioSource;
    float fadeDuration = 1.0f;

    void PlayBgm(const std::string& sceneName) override;
    void StopBgm(bool hasFadeOut) override;
    void Dispose() override;

    // The scenes that have music (tests and panels).
    const std::map<std::string, std::shared_ptr<Engine::AudioClip>>& Bgms() const { return bgms; }
    bool IsFading() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip);
    void KillFade();

    std::map<std::string, std::shared_ptr<Engine::AudioClip>> bgms;
    std::shared_ptr<KVAudioConfig> musicList;
    std::shared_ptr<Engine::Tween> tweenFadeOut;
    GameSignals::SignalListenerToken token_ = GameSignals::SignalListenerToken::New();
    bool subscribed_ = false;
};

}  // namespace Quintara::Audio
