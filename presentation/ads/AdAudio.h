#pragma once
#include "economy/ads/IAdAudio.h"

namespace Quintara::Ads {

// The ads' mute over the game's audio service (looked up in GameServices when asked; without it
// nothing happens).
class AdAudio : public Economy::Ads::IAdAudio {
public:
    void Mute() override;
    void Unmute() override;
};

}  // namespace Quintara::Ads
