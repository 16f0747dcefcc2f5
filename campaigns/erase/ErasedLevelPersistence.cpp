/*
 * Keeps the erase event's score and season apart from the surprise level's by giving the shared
 * base class other preference keys, and adds the weekly reset.
 */
#include "campaigns/erase/ErasedLevelPersistence.h"

#include "persistence/prefs/KVPlayerPrefs.h"

namespace Quintara::Campaign {

DayOfWeek ErasedLevelPersistence::ResetEventDay = DayOfWeek::Tuesday;

// The keys are passed by position, so their order has to match EntryKeys.
ErasedLevelPersistence::ErasedLevelPersistence()
    : SurpriseLevelPersistence(EntryKeys{ERASED_LEVEL_SEASON_RUNNING_KEY, ERASED_LEVEL_CURRENT_SCORE_KEY,
                                         ERASED_LEVEL_SEASON_END_KEY, ERASED_LEVEL_FIRST_TIME_KEY}) {}

bool ErasedLevelPersistence::HasStoredSeasonEnd() const {
    return Persistence::KVPlayerPrefs::HasKey(ERASED_LEVEL_SEASON_END_KEY);
}

bool ErasedLevelPersistence::ResetWhenSeasonEnds() {
    if (!HasStoredSeasonEnd()) SetSeasonEnd(GetNextDayOfWeek(ResetEventDay));
    // Exactly zero time left already counts as ended.
    if (TimeLeftForEndOfSeason().count() > 0) return false;
    SetCurrentScore(0);
    SetSeasonEnd(GetNextDayOfWeek(ResetEventDay));
    return true;
}

}  // namespace Quintara::Campaign
