#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Ref.h"
#include "framework/app/IKVAppComponent.h"
#include "presentation/audio/IAudioManager.h"
#include "presentation/audio/KVAudioConfigEntry.h"

namespace Engine {
class AudioMixer;
class AudioMixerSnapshot;
}  // namespace Engine

namespace KVKit {
class KVObjectPool;
class PoolableObject;
}  // namespace KVKit

namespace Quintara::Audio {

class KVAudioPlayer;

// The framework's sound module. At Initialize it loads the one mixer, the sound entries and the
// snapshots of the resource folder "KVAudio" (JSON assets told apart by their "$type":
// "AudioMixer", "KVAudioConfig", "KVAudioSnapshotConfig", read in name order) and prewarms one
// player per mixer group. A missing mixer or configuration is logged and leaves the module
// initialised and silent, so start-up never waits on it.
//
// Plays are admitted per sound name: a non-additive play only while no copy is live; an additive
// one while fewer than `simultaneous` copies are live and the cooldown since the last start (game
// time) has passed. Must be owned by a shared_ptr (handles reach it weakly). Main thread only.
class KVAudio : public KVKit::IKVAppComponent, public IAudioManager, public std::enable_shared_from_this<KVAudio> {
public:
    static constexpr int INITIAL_HANDLES_LIST_SIZE = 16;
    static constexpr int INITIAL_POOL_SIZE = 16;
    static constexpr const char* POOL_NAME = "KVAudio";
    static constexpr const char* PLAYER_NAME = "KVAudioPlayer";

    // Clips are looked up in `clipFolders`.
    explicit KVAudio(std::vector<std::filesystem::path> clipFolders = Engine::AudioClipLibrary::DefaultFolders());
    ~KVAudio() override;

    // The module registered as the framework's audio module, or null.
    static std::shared_ptr<IAudioManager> FromApp();

    // IKVAppComponent
    void Initialize() override;
    void Shutdown() override;
    void NotifyAppPause() override {}
    void NotifyAppResume() override {}
    void NotifyGotFocus() override {}
    void NotifyLostFocus() override {}
    void ForcePersist() override {}
    bool Initialized() const override { return initialized; }

    // IAudioManager
    void AddCustomConfig(const KVAudioConfig& config) override;
    void RemoveCustomConfig(const KVAudioConfig& config) override;
    void RemoveAudioConfigEntry(const std::string& name) override;
    void RemoveAllConfigs() override;
    using IAudioManager::PlaySound;
    Handle PlaySound(const KVAudioConfigEntry* entry, bool additively = false, int variation = -1) override;
    Handle PlaySound(const std::string& name, bool additively = false, int variation = -1) override;
    Handle PlaySound(const Handle& handle, bool additively = false, int variation = -1) override;
    Handle Play3DSound(const KVAudioConfigEntry* entry, Engine::Vector2 position, bool additively = false,
                       int variation = -1) override;
    Handle Play3DSound(const std::string& name, Engine::Vector2 position, bool additively = false,
                       int variation = -1) override;
    void ResumeSound(const Handle& handle) override;
    void PauseSound(const Handle& handle) override;
    void StopSound(const Handle& handle) override;
    void ResumeAllSounds(const std::string& name) override;
    void PauseAllSounds(const std::string& name) override;
    void StopAllSounds(const std::string& name) override;
    bool IsSoundPlaying(const std::string& name) const override;
    void SetMixerFloat(const std::string& key, float value) override;
    void TransitionToSnapshot(const std::string& name, float time) override;
    void Prewarm(int amount) override;

    // Inspection (tests and developer panels).
    const std::shared_ptr<Engine::AudioMixer>& Mixer() const { return mixer; }
    const KVAudioConfigEntry* FindEntry(const std::string& name) const;
    int LiveHandleCount(const std::string& name) const;
    int IdlePlayerCount() const;
    // The player of a live handle, or null.
    KVAudioPlayer* PlayerOf(const Handle& handle) const;

private:
    bool CanPlaySound(const KVAudioConfigEntry& entry, bool additively);
    Handle CreateAndPlaySound(const KVAudioConfigEntry* entry, int variation, bool is3D, Engine::Vector2 position);
    KVAudioPlayer* TakePlayer();
    KVAudioPlayer* CreatePlayer(bool store);
    void ReturnToPool(KVAudioPlayer& player);
    void DeactivateHandle(const KVAudioHandle& handle);
    bool IsLive(const Handle& handle) const;
    void ClearAudioHandles();
    float PickInRange(const KVKit::FloatRange& range);
    void LogInvalidHandle() const;
    std::string Tag() const { return "[" + className + "]: "; }

    std::unique_ptr<KVKit::KVObjectPool> audioSources;
    std::map<std::string, KVAudioConfigEntry> config;
    std::map<std::string, Engine::AudioMixerSnapshot*> snapshots;
    std::map<std::string, std::vector<Handle>> activeHandles;
    std::map<const KVAudioHandle*, Engine::Ref<KVAudioPlayer>> activePlayers;
    std::map<std::string, double> activeCooldowns;
    std::shared_ptr<Engine::AudioMixer> mixer;
    std::string className = "KVAudio";
    bool initialized = false;

    Engine::AudioClipLibrary clips_;
    std::mt19937 random_{std::random_device{}()};
    // Ends with the module, so player callbacks never reach a destroyed module.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Quintara::Audio
