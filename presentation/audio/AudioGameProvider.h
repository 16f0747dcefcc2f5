#pragma once
#include <memory>

#include "presentation/audio/IPlayerAudioConfigProvider.h"

namespace Quintara::Persistence {
class IPlayerPrefs;
}  // namespace Quintara::Persistence

namespace Quintara::Audio {

// The player's switches for the framework, read from the same keys as the audio service (absent: on).
class AudioGameProvider : public IPlayerAudioConfigProvider {
public:
    explicit AudioGameProvider(std::shared_ptr<Persistence::IPlayerPrefs> prefs) : prefs_(std::move(prefs)) {}

    bool IsSoundFXEnabled() override;
    bool IsMusicEnabled() override;

private:
    std::shared_ptr<Persistence::IPlayerPrefs> prefs_;
};

}  // namespace Quintara::Audio
