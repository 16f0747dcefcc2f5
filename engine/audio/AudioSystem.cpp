/*
 * Drives the sound once per frame, through a poll hook on a runtime or by direct calls to Update.
 * The device's clock moves first, then the mixers, then the sources, so a source's end and its
 * volume are judged on this frame's state. Sources are held as raw pointers that enter through
 * Register and leave through Unregister or when Update finds them finished.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<IAudioDevice> device) : device_(std::move(device)) {
    if (current) Debug::LogWarning("AudioSystem: a second audio system replaces the current one");
    current = this;
}

AudioSystem::~AudioSystem() {
    Detach();
    // Walks a copy, since a Stop that leads back to Unregister would erase from sources_ in the
    // middle of the loop.
    const auto sources = sources_;
    for (AudioSource* source : sources) source->Stop();
    if (current == this) current = nullptr;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::AddMixer(const std::shared_ptr<AudioMixer>& mixer) {
    if (mixer) mixers_.push_back(mixer);
}

void AudioSystem::Update(double deltaTime, double unscaledDeltaTime) {
    device_->Advance(unscaledDeltaTime);
    bool fading = false;
    std::erase_if(mixers_, [&](const std::weak_ptr<AudioMixer>& weak) {
        auto mixer = weak.lock();
        if (!mixer) return true;
        mixer->Update(mixer->updateMode() == AudioMixerUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
        fading = fading || mixer->IsTransitioning();
        return false;
    });
    // A transition moves the volumes on every frame until it ends.
    if (fading)
        if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
    // Sources whose clip has ended are let go; the others get their present volume.
    std::erase_if(sources_, [](AudioSource* source) {
        // A paused source is not playing either, so both are asked: only one that is neither has
        // finished.
        if (!source->isPlaying() && !source->isPaused()) {
            source->DetachFromSystem();
            return true;
        }
        source->ApplyVolume();
        return false;
    });
}

void AudioSystem::AttachTo(Runtime& runtime) {
    Detach();
    runtime_ = &runtime;
    hook_ = runtime.AddPollHook([this] { Update(Time::deltaTime, Time::unscaledDeltaTime); });
}

void AudioSystem::Detach() {
    // When another runtime, or none, is current, the stored pointer is only compared and not
    // followed, and the hook is left alone.
    if (runtime_ && Runtime::Current() == runtime_) runtime_->RemoveHook(hook_);
    runtime_ = nullptr;
    hook_ = 0;
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace Engine
