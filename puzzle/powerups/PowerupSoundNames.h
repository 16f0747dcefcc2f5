/*
 * Keeps the sound keys of the powerups in one place, together with the call that plays them, so
 * callers share constants instead of repeating strings.
 */
#pragma once

namespace Quintara::Nonogram {

// The keys reach the audio service as they stand, so changing one here means changing the matching
// sound entry too. The struct holds no state, and Play can be called without an instance.
struct PowerupSoundNames {
    static constexpr const char* PowerupUsageSound = "snd_booster_present";
    static constexpr const char* CellHighlightSound = "snd_booster_tile_highlight";
    static constexpr const char* SelectorCloseSound = "snd_booster_selection_close";
    static constexpr const char* SelectorRotateSound = "snd_booster_selection_rotate";
    static constexpr const char* ScatterRevealUsageSound = "snd_booster_scatteredtiles_use";
    static constexpr const char* RandomLineStepSound = "snd_ingame_hint_lottery_seq";
    static constexpr const char* RandomLineRevealSound = "snd_ingame_hint_complete";
    static constexpr const char* ChooseLinePressSound = "snd_booster_chooseline_button_in";
    static constexpr const char* ChooseLineRevealSound = "snd_booster_chooseline_show";
    static constexpr const char* ErrorScanOKSound = "snd_booster_errorscan_noerror";
    static constexpr const char* ErrorScanErrorSound = "snd_booster_errorscan_error";

    // Plays through the audio service of GameServices; nothing when none is registered.
    static void Play(const char* soundName, bool additively);
};

}  // namespace Quintara::Nonogram
