#pragma once
#include <string>

namespace Quintara::Audio {

// The background-music player that persists across scenes.
class IBgmController {
public:
    virtual ~IBgmController() = default;
    // Plays the music of the scene; a scene without music keeps what plays.
    virtual void PlayBgm(const std::string& sceneName) = 0;
    virtual void StopBgm(bool hasFadeOut) = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quintara::Audio
