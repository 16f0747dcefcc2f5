#pragma once

namespace Quintara::Economy::Ads {

// Silences the game's audio while a full-screen ad plays. The game registers one in GameServices
// over its audio service; the controllers call Unmute once for every Mute.
class IAdAudio {
public:
    virtual ~IAdAudio() = default;
    virtual void Mute() = 0;
    virtual void Unmute() = 0;
};

}  // namespace Quintara::Economy::Ads
