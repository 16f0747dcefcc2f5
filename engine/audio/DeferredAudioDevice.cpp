#include "engine/audio/DeferredAudioDevice.h"

#include <chrono>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace Engine {

DeferredAudioDevice::DeferredAudioDevice(Opener open)
    : opening_(std::async(std::launch::async, [open = std::move(open)]() -> std::unique_ptr<IAudioDevice> {
          return open ? open() : nullptr;
      })) {}

DeferredAudioDevice::~DeferredAudioDevice() {
    if (opening_.valid()) opening_.wait();
    // Every voice on the device stops with it; nothing of the silent ones outlives this.
    voices_.clear();
    device_.reset();
}

void DeferredAudioDevice::WaitForDevice() {
    if (!opening_.valid()) return;
    opening_.wait();
    TakeDevice();
}

void DeferredAudioDevice::TakeDevice() {
    try {
        device_ = opening_.get();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("DeferredAudioDevice: opening the audio output failed: ") + e.what());
    }
    if (!device_) {
        Debug::LogWarning("DeferredAudioDevice: no audio output; the game plays silently");
        return;
    }
    for (auto& [id, voice] : voices_) {
        if (voice.on != &silent_ || !voice.loop || (!silent_.IsPlaying(voice.inner) && !silent_.IsPaused(voice.inner)))
            continue;
        const auto clip = voice.clip.lock();
        if (!clip) continue;
        const VoiceId moved = device_->Play(*clip, true, voice.pitch, voice.volume);
        if (moved == 0) continue;  // it keeps playing silently
        if (voice.paused) device_->Pause(moved);
        silent_.Stop(voice.inner);
        voice.on = device_.get();
        voice.inner = moved;
    }
}

IAudioDevice::VoiceId DeferredAudioDevice::Play(const AudioClip& clip, bool loop, float pitch, float volume) {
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
    }
}

void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.on->SetVolume(it->second.inner, volume);
        it->second.volume = volume;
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
    silent_.Advance(seconds);
    if (device_) device_->Advance(seconds);
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeDevice();
    // Voices that ended are forgotten, so that the table holds only what still sounds.
    std::erase_if(voices_, [](const auto& entry) {
        const Voice& v = entry.second;
        return !v.on->IsPlaying(v.inner) && !v.on->IsPaused(v.inner);
    });
}

}  // namespace Engine
