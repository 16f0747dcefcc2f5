#pragma once

namespace Quintara::Audio {

// The player's sound settings as the framework reads them for its reports.
class IPlayerAudioConfigProvider {
public:
    virtual ~IPlayerAudioConfigProvider() = default;
    virtual bool IsSoundFXEnabled() = 0;
    virtual bool IsMusicEnabled() = 0;
};

}  // namespace Quintara::Audio
