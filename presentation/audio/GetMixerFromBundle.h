#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioSource;
}

namespace Quintara::Audio {

// Routes a scene's own audio source into the game's mixer when it starts: into the group that
// matches `GroupName`, or the mixer's own output when the name is empty. Without the mixer, or
// without a matching group, the routing stays as it was.
class GetMixerFromBundle : public Engine::Behaviour {
public:
    Engine::Ref<Engine::AudioSource> audioSource;
    std::string GroupName;

protected:
    void Start() override;
};

}  // namespace Quintara::Audio
