#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/util/FloatRange.h"

namespace Engine {
class AudioClip;
class AudioMixerGroup;
}  // namespace Engine

namespace Quintara::Audio {

// One playable sound: its clips (one is chosen per play), the mixer group it sounds through,
// whether it loops, how many copies may overlap and how soon it may restart (milliseconds).
struct KVAudioConfigEntry {
    std::string soundName;
    std::vector<std::shared_ptr<Engine::AudioClip>> audioClips;
    std::shared_ptr<Engine::AudioMixerGroup> audioGroup;
    bool isLoop = true;
    int simultaneous = 1;
    double cooldown = 0;
    KVKit::FloatRange Pitch{1.0f, 1.0f};
    KVKit::FloatRange Volume{1.0f, 1.0f};
};

}  // namespace Quintara::Audio
