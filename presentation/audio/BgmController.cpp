/*
 * Chooses background music by scene name and plays it on one looping source that outlives scene
 * loads. Awake does the setup in order: mixer routing, the scene-to-clip map, the scene-change
 * listener, then the music of the current scene. Scene signals and outside callers both enter
 * through PlayBgm, while StopBgm ends the music at once or through a volume tween. That tween is
 * the shared state to watch: both playing and stopping cancel it before they touch the source.
 */
#include "presentation/audio/BgmController.h"

#include <stdexcept>

#include "engine/anim/Tweens.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "presentation/audio/IAudioGameService.h"
#include "presentation/audio/KVAudioConfig.h"
#include "startup/scenes/ISceneLoader.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"
#include "startup/signals/OnSceneChangedSignal.h"

namespace Quintara::Audio {

using ServiceLocator::GameServices;

namespace {

// What the service locator holds: it reaches the controller through a weak handle, so a caller
// that outlives the object (destroyed with the app or disposed) does nothing.
class BgmControllerRef : public IBgmController {
public:
    explicit BgmControllerRef(BgmController& controller) : controller_(&controller) {}
    void PlayBgm(const std::string& sceneName) override {
        if (controller_) controller_->PlayBgm(sceneName);
    }
    void StopBgm(bool hasFadeOut) override {
        if (controller_) controller_->StopBgm(hasFadeOut);
    }
    void Dispose() override {
        if (controller_) controller_->Dispose();
    }

private:
    Engine::Ref<BgmController> controller_;
};

}  // namespace

std::shared_ptr<IBgmController> BgmController::Instantiate() {
    // Registers the built-in template only when none exists, so one registered earlier under this
    // path is used instead.
    if (!Engine::Prefabs::Has(assetPath)) Engine::Prefabs::Register(assetPath, &BuildTemplate);
    auto* controller = Engine::Instantiate<BgmController>(assetPath);
    if (!controller) throw std::runtime_error("BgmController: the template " + assetPath + " has no controller");
    Engine::DontDestroyOnLoad(controller->gameObject());
    return std::make_shared<BgmControllerRef>(*controller);
}

void BgmController::BuildTemplate(Engine::GameObject& root) {
    auto* source = root.AddComponent<Engine::AudioSource>();
    source->SetLoop(true);
    auto* controller = root.AddComponent<BgmController>();
    controller->audioSource = Engine::Ref<Engine::AudioSource>(source);
    controller->fadeDuration = 1.0f;
}

void BgmController::Awake() {
    // Repeated here so that a controller not created through Instantiate also survives scene
    // loads.
    Engine::DontDestroyOnLoad(gameObject());
    if (!audioSource) audioSource = Engine::Ref<Engine::AudioSource>(GetComponent<Engine::AudioSource>());
    auto audio = GameServices::GetService<IAudioGameService>();
    // The service is mandatory: a missing service, group, music list or clip throws out of Awake,
    // whereas the signal dispatcher and scene loader further down are optional.
    if (!audio) throw std::runtime_error("BgmController: no audio service");
    if (audioSource) audioSource->SetOutputAudioMixerGroup(audio->GetMixerGroup(MixerGroupName));

    const auto text = Engine::Resources::LoadText(MusicListPath);
    if (!text) throw std::runtime_error("BgmController: no music list at " + MusicListPath);
    Engine::AudioClipLibrary clips(ClipFolders.empty() ? Engine::AudioClipLibrary::DefaultFolders() : ClipFolders);
    musicList = KVAudioConfig::Parse(*text, nullptr, clips);
    if (!musicList) throw std::runtime_error("BgmController: the music list cannot be read");
    for (const auto& entry : musicList->audioEntries) {
        if (entry.audioClips.empty()) throw std::runtime_error("BgmController: no music clip for " + entry.soundName);
        // If a scene name is listed twice, the later entry replaces the earlier one.
        bgms[entry.soundName] = entry.audioClips.front();
    }

    if (auto signals = GameServices::GetService<GameSignals::ISignalDispatcher>()) {
        // The listener captures a weak reference, so a signal that reaches it after the object is
        // gone does nothing.
        signals->AddListener<GameSignals::OnSceneChangedSignal>(
            token_, [ref = Engine::Ref<BgmController>(this)](const GameSignals::OnSceneChangedSignal* signal) {
                if (ref && signal) ref->PlayBgm(signal->SceneName);
            });
        subscribed_ = true;
    }
    // Catches up with the scene that is already current, for which no change signal may follow. It
    // has to run after the map is filled, or the lookup finds nothing.
    if (auto loader = GameServices::GetService<SceneManagement::ISceneLoader>()) PlayBgm(loader->CurrentSingleScene());
}

void BgmController::OnDestroy() {
    // Removal uses the same token as registration and is skipped if Awake never got as far as
    // subscribing.
    if (subscribed_)
        if (auto signals = GameServices::GetService<GameSignals::ISignalDispatcher>())
            signals->RemoveListener<GameSignals::OnSceneChangedSignal>(token_);
    subscribed_ = false;
    KillFade();
}

void BgmController::PlayBgm(const std::string& sceneName) {
    const auto it = bgms.find(sceneName);
    // A scene without an entry leaves the present music playing; it does not stop it.
    if (it != bgms.end()) PlayClip(it->second);
}

void BgmController::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!audioSource || !clip) return;
    // New music wins over a fade-out that is still running.
    KillFade();
    // Undoes what a cancelled fade left behind. If the same clip was down to 0.4, it returns to
    // full volume here and the next line lets it play on.
    audioSource->SetVolume(1.0f);
    // Clips are compared by name, so two scenes whose separately loaded clips share a name
    // continue without a restart.
    if (audioSource->isPlaying() && audioSource->clip() && audioSource->clip()->name() == clip->name()) return;
    if (audioSource->isPlaying()) audioSource->Stop();
    audioSource->SetClip(clip);
    audioSource->Play();
}

void BgmController::StopBgm(bool hasFadeOut) {
    // Ends an earlier fade first, so that two tweens never drive the volume together.
    KillFade();
    if (!audioSource) return;
    const float duration = hasFadeOut ? fadeDuration : 0.0f;
    // Also taken when a fade is requested but fadeDuration is zero or less.
    if (duration <= 0.0f) {
        audioSource->Stop();
        // Volume goes back to full after the stop, so the source is not left silent for its next
        // use.
        audioSource->SetVolume(1.0f);
        return;
    }
    tweenFadeOut = Engine::Tweens::VolumeTo(*audioSource.Get(), 0.0f, duration);
    // Runs on unscaled time, so the fade still finishes while game time is slowed or paused.
    tweenFadeOut->SetUnscaledTime(true);
    tweenFadeOut->OnComplete([ref = Engine::Ref<BgmController>(this)] {
        if (!ref || !ref->audioSource) return;
        ref->audioSource->Stop();
        ref->audioSource->SetVolume(1.0f);
        // Clearing the tween is what makes IsFading report false once the fade has run out.
        ref->tweenFadeOut = nullptr;
    });
}

bool BgmController::IsFading() const { return tweenFadeOut != nullptr; }

void BgmController::KillFade() {
    // The member is emptied before Kill runs, so anything triggered by Kill already sees no fade
    // in progress.
    if (auto fade = std::move(tweenFadeOut)) fade->Kill();
    tweenFadeOut = nullptr;
}

void BgmController::Dispose() {
    // Destroys the whole object, source included; the listener and a running fade are released in
    // OnDestroy.
    if (auto* object = gameObject()) Engine::Destroy(object);
}

}  // namespace Quintara::Audio
