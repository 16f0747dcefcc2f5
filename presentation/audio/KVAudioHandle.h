#pragma once
#include <functional>
#include <memory>
#include <string>

#include "presentation/audio/AudioState.h"

namespace Quintara::Audio {

class IAudioManager;
struct KVAudioConfigEntry;

// The ticket of one played sound. Built from an entry it carries the entry's name and loop flag;
// built without one it is the invalid handle ("Invalid handle"), which no module ever registers.
// A stopped handle is never played again: each play makes a new one.
class KVAudioHandle : public std::enable_shared_from_this<KVAudioHandle> {
public:
    static constexpr const char* INVALID_NAME = "Invalid handle";

    // The invalid handle.
    KVAudioHandle() = default;
    // A handle of the entry, state Stopped; its operations go to `manager` while it exists.
    KVAudioHandle(const KVAudioConfigEntry& entry, std::weak_ptr<IAudioManager> manager);

    static std::shared_ptr<KVAudioHandle> Invalid() { return std::make_shared<KVAudioHandle>(); }

    const std::string& Name() const { return name_; }
    bool IsLoop() const { return isLoop_; }
    AudioState State() const { return state_; }
    void SetState(AudioState state) { state_ = state; }

    bool IsPlaying() const { return state_ == AudioState::Playing; }
    bool IsPaused() const { return state_ == AudioState::Paused; }
    bool IsStopped() const { return state_ == AudioState::Stopped; }

    void Resume();
    void Pause();
    void Stop();

    std::function<void()> OnPause;
    std::function<void()> OnStop;
    std::function<void()> OnResume;

private:
    std::string name_ = INVALID_NAME;
    bool isLoop_ = false;
    AudioState state_ = AudioState::Stopped;
    std::weak_ptr<IAudioManager> manager_;
};

}  // namespace Quintara::Audio
