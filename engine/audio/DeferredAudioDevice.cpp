#include "engine/audio/DeferredAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace Engine {
namespace {

// SDL keeps per-thread state (its error text) that it lets go of only for threads it made itself:
// a worker that used SDL lets go of it before it ends.
void LeaveWorker() { SDL_TLSCleanup(); }

}  // namespace

DeferredAudioDevice::DeferredAudioDevice(Opener open) : open_(std::move(open)) { StartOpen(); }

DeferredAudioDevice::~DeferredAudioDevice() {
    if (opening_.valid()) opening_.wait();
    // Every voice on the device stops with it; nothing of the silent ones outlives this.
    voices_.clear();
    device_.reset();
    if (closing_.valid()) closing_.wait();
}

void DeferredAudioDevice::StartOpen() {
    // A reopening waits for the close before it: one output at a time.
    opening_ = std::async(std::launch::async, [open = open_, closing = closing_]() -> std::unique_ptr<IAudioDevice> {
        if (closing.valid()) closing.wait();
        auto device = open ? open() : nullptr;
        LeaveWorker();
        return device;
    });
}

void DeferredAudioDevice::WaitForDevice() {
    if (!opening_.valid()) return;
    opening_.wait();
    TakeDevice();
}

void DeferredAudioDevice::TakeDevice() {
    const bool reopened = std::exchange(reopening_, false);
    try {
        device_ = opening_.get();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("DeferredAudioDevice: opening the audio output failed: ") + e.what());
    }
    quiet_ = 0;
    if (!device_) {
        failed_ = true;
        Debug::LogWarning("DeferredAudioDevice: no audio output; the game plays silently");
        return;
    }
    opened_ = true;
    for (auto& [id, voice] : voices_) {
        if (voice.on != &silent_ || !Live(voice)) continue;
        // The first output takes the loops only; a reopened one takes what waited for it.
        if (!reopened && !voice.loop) continue;
        const auto clip = voice.clip.lock();
        if (!clip) continue;
        const VoiceId moved = device_->Play(*clip, voice.loop, voice.pitch, voice.volume);
        if (moved == 0) continue;  // it keeps playing silently
        if (voice.paused) device_->Pause(moved);
        silent_.Stop(voice.inner);
        voice.on = device_.get();
        voice.inner = moved;
    }
}

bool DeferredAudioDevice::CloseOutput() {
    for (const auto& [id, voice] : voices_)
        if (voice.on == device_.get() && Live(voice) && voice.clip.expired()) return false;
    for (auto& [id, voice] : voices_) {
        if (voice.on != device_.get() || !Live(voice)) continue;
        const VoiceId moved = silent_.Play(*voice.clip.lock(), voice.loop, voice.pitch, voice.volume);
        if (voice.paused) silent_.Pause(moved);
        device_->Stop(voice.inner);
        voice.on = &silent_;
        voice.inner = moved;
    }
    // Closing waits for the buffer being mixed: not on the main thread.
    closing_ = std::async(std::launch::async, [device = std::shared_ptr<IAudioDevice>(std::move(device_))]() mutable {
                   device.reset();
                   LeaveWorker();
               }).share();
    quiet_ = 0;
    return true;
}

void DeferredAudioDevice::Reopen() {
    if (device_ || opening_.valid() || failed_ || !opened_) return;
    reopening_ = true;
    StartOpen();
}

IAudioDevice::VoiceId DeferredAudioDevice::Play(const AudioClip& clip, bool loop, float pitch, float volume) {
    if (volume > 0) Reopen();
    IAudioDevice& on = device_ ? *device_ : static_cast<IAudioDevice&>(silent_);
    const VoiceId inner = on.Play(clip, loop, pitch, volume);
    if (inner == 0) return 0;
    const VoiceId id = next_++;
    voices_[id] = Voice{&on, inner, clip.weak_from_this(), loop, pitch, volume, false};
    return id;
}

const DeferredAudioDevice::Voice* DeferredAudioDevice::Find(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void DeferredAudioDevice::Stop(VoiceId voice) {
    if (const Voice* v = Find(voice)) v->on->Stop(v->inner);
    voices_.erase(voice);
}

void DeferredAudioDevice::Pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.on->Pause(it->second.inner);
        it->second.paused = true;
    }
}

void DeferredAudioDevice::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.on->Resume(it->second.inner);
        it->second.paused = false;
        if (it->second.volume > 0 && it->second.on->IsPlaying(it->second.inner)) Reopen();
    }
}

void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.on->SetVolume(it->second.inner, volume);
        it->second.volume = volume;
        if (volume > 0 && it->second.on->IsPlaying(it->second.inner)) Reopen();
    }
}

bool DeferredAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->on->IsPlaying(v->inner);
}

bool DeferredAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->on->IsPaused(v->inner);
}

void DeferredAudioDevice::Advance(double seconds) {
    // Voices waiting for a reopened output hold still, so they sound whole once it is there.
    if (!reopening_) silent_.Advance(seconds);
    if (device_) device_->Advance(seconds);
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeDevice();
    if (device_) {
        bool audible = false;
        for (const auto& [id, voice] : voices_)
            audible = audible || (voice.on == device_.get() && voice.volume > 0 && device_->IsPlaying(voice.inner));
        quiet_ = audible ? 0 : quiet_ + std::max(0.0, seconds);
        if (quiet_ >= kQuietSeconds) CloseOutput();
    }
    // Voices that ended are forgotten, so that the table holds only what still sounds.
    std::erase_if(voices_, [this](const auto& entry) { return !Live(entry.second); });
}

}  // namespace Engine
