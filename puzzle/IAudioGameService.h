#pragma once
#include <string>

namespace Quintara::Audio {

// The game's audio service.
class IAudioGameService {
public:
    virtual ~IAudioGameService() = default;
    // Plays the named sound; additively lets it overlap other instances of the same sound.
    virtual void PlayAudio(const std::string& soundName, bool additively) = 0;
};

}  // namespace Quintara::Audio
