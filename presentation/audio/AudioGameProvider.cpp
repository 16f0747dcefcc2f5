/*
 * Answers both questions from the preferences on each call, so a switch changed through
 * AudioGameService shows at the next query; without preferences both read as on.
 */
#include "presentation/audio/AudioGameProvider.h"

#include "persistence/prefs/IPlayerPrefs.h"
#include "presentation/audio/AudioGameService.h"

namespace Quintara::Audio {

bool AudioGameProvider::IsSoundFXEnabled() {
    return prefs_ ? prefs_->Get<bool>(AudioGameService::QUINTARA_SOUNDFX_ENABLED, true) : true;
}

bool AudioGameProvider::IsMusicEnabled() {
    return prefs_ ? prefs_->Get<bool>(AudioGameService::QUINTARA_MUSIC_ENABLED, true) : true;
}

}  // namespace Quintara::Audio
