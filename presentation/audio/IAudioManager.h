/*
 * Declares the contract through which game code plays sounds, without any implementation. A sound
 * can be started from a config entry, a name or an earlier handle; the returned handle then
 * addresses that play, while the calls ending in AllSounds go by name.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "presentation/audio/KVAudioHandle.h"

namespace Quintara::Audio {

// Forward declarations suffice because both types appear here only by reference or pointer; code
// that reads their members needs the full definition.
class KVAudioConfig;
struct KVAudioConfigEntry;

// The framework's sound module: named sounds on pooled players through one mixer, with overlap
// and restart limits, a handle per play, mixer parameters and snapshots.
class IAudioManager {
public:
    using Handle = std::shared_ptr<KVAudioHandle>;

    // Lets an implementation be deleted through a pointer to this interface.
    virtual ~IAudioManager() = default;

    virtual void AddCustomConfig(const KVAudioConfig& config) = 0;
    virtual void RemoveCustomConfig(const KVAudioConfig& config) = 0;
    virtual void RemoveAudioConfigEntry(const std::string& name) = 0;
    virtual void RemoveAllConfigs() = 0;
    // Default arguments of virtual methods come from the static type of the caller's pointer, so
    // overrides should repeat these values; otherwise the same call behaves differently through
    // the interface and through the concrete class.
    virtual Handle PlaySound(const KVAudioConfigEntry* entry, bool additively = false, int variation = -1) = 0;
    virtual Handle PlaySound(const std::string& name, bool additively = false, int variation = -1) = 0;
    virtual Handle PlaySound(const Handle& handle, bool additively = false, int variation = -1) = 0;
    virtual Handle Play3DSound(const KVAudioConfigEntry* entry, Engine::Vector2 position, bool additively = false,
                               int variation = -1) = 0;
    virtual Handle Play3DSound(const std::string& name, Engine::Vector2 position, bool additively = false,
                               int variation = -1) = 0;
    virtual void ResumeSound(const Handle& handle) = 0;
    virtual void PauseSound(const Handle& handle) = 0;
    virtual void StopSound(const Handle& handle) = 0;
    virtual void ResumeAllSounds(const std::string& name) = 0;
    virtual void PauseAllSounds(const std::string& name) = 0;
    virtual void StopAllSounds(const std::string& name) = 0;
    virtual bool IsSoundPlaying(const std::string& name) const = 0;
    virtual void SetMixerFloat(const std::string& key, float value) = 0;
    virtual void TransitionToSnapshot(const std::string& name, float time) = 0;
    virtual void Prewarm(int amount) = 0;
};

}  // namespace Quintara::Audio
