/*
 * Keeps a weekly event's season state in the player preferences and applies the season rules to
 * it. StartSeason opens a season and sets its end; AddScore then counts points, and SeasonHasEnded
 * compares the stored end with SeasonClock's time. Ending is only reported here: the running flag
 * stays set until a caller clears it. Entries reached through keys_ can differ per derived event,
 * while the others are shared.
 */
#include "campaigns/surprise/SurpriseLevelPersistence.h"

#include <utility>

#include "persistence/prefs/KVPlayerPrefs.h"

namespace Quintara::Campaign {

using Persistence::KVPlayerPrefs;

SurpriseLevelPersistence::SurpriseLevelPersistence()
    : SurpriseLevelPersistence(EntryKeys{SUPRISE_LEVEL_SEASON_RUNNING_KEY, SUPRISE_LEVEL_CURRENT_SCORE_KEY,
                                         SUPRISE_LEVEL_SEASON_END_KEY, SUPRISE_LEVEL_FIRST_TIME_KEY}) {}

SurpriseLevelPersistence::SurpriseLevelPersistence(EntryKeys keys) : keys_(std::move(keys)) {}

bool SurpriseLevelPersistence::SeasonIsRunning() const { return KVPlayerPrefs::Get(keys_.SeasonRunning, false); }
void SurpriseLevelPersistence::SetSeasonIsRunning(bool value) { KVPlayerPrefs::Set(keys_.SeasonRunning, value); }

int SurpriseLevelPersistence::BestScore() const { return KVPlayerPrefs::Get(SUPRISE_LEVEL_BEST_SCORE_KEY, 0); }
void SurpriseLevelPersistence::SetBestScore(int value) { KVPlayerPrefs::Set(SUPRISE_LEVEL_BEST_SCORE_KEY, value); }

int SurpriseLevelPersistence::CurrentScore() const { return KVPlayerPrefs::Get(keys_.CurrentScore, 0); }
void SurpriseLevelPersistence::SetCurrentScore(int value) { KVPlayerPrefs::Set(keys_.CurrentScore, value); }

KVKit::DateTime SurpriseLevelPersistence::SeasonEnd() const {
    std::int64_t ticks = 0;
    if (Persistence::KVPlayerPrefs::Instance().TryGet(keys_.SeasonEnd, ticks)) return SeasonClock::FromTicks(ticks);
    // Without a stored end the result is computed from the current time and moves along with it,
    // so a running season in that state does not count as ended.
    return GetNextDayOfWeek(SeasonEndDay());
}
void SurpriseLevelPersistence::SetSeasonEnd(const KVKit::DateTime& value) {
    KVPlayerPrefs::Set(keys_.SeasonEnd, SeasonClock::ToTicks(value));
}

int SurpriseLevelPersistence::SeasonNumber() const { return KVPlayerPrefs::Get(SUPRISE_LEVEL_SEASON_NUMBER_KEY, 0); }
void SurpriseLevelPersistence::SetSeasonNumber(int value) {
    KVPlayerPrefs::Set(SUPRISE_LEVEL_SEASON_NUMBER_KEY, value);
}

bool SurpriseLevelPersistence::FirstTime() const { return KVPlayerPrefs::Get(keys_.FirstTime, true); }
void SurpriseLevelPersistence::SetFirstTime(bool value) { KVPlayerPrefs::Set(keys_.FirstTime, value); }

KVKit::DateTime SurpriseLevelPersistence::GetNextDayOfWeek(DayOfWeek day) const {
    return SeasonClock::NextDayOfWeek(day, SeasonClock::Now());
}

SeasonClock::Duration SurpriseLevelPersistence::TimeLeftForEndOfSeason() const {
    return SeasonClock::Between(SeasonClock::Now(), SeasonEnd());
}

bool SurpriseLevelPersistence::SeasonHasEnded() const {
    // The comparison is strict: at exactly the end time the season has not ended yet, although the
    // time left is already zero.
    return SeasonIsRunning() && SeasonClock::ToTicks(SeasonClock::Now()) > SeasonClock::ToTicks(SeasonEnd());
}

void SurpriseLevelPersistence::StartSeason() {
    SetSeasonIsRunning(true);
    // SeasonEndDay is virtual, so a derived event gets its own weekday here. A season started on
    // that weekday lasts until the next one: started on a Tuesday at 10:00, it ends the following
    // Tuesday at 00:00.
    SetSeasonEnd(GetNextDayOfWeek(SeasonEndDay()));
    // The old score must be read and compared before it is reset, or it would never reach the best
    // score. With a current score of 120 and a best of 90, the best becomes 120 and the current
    // score 0.
    const int current = CurrentScore();
    if (current > BestScore()) SetBestScore(current);
    SetCurrentScore(0);
    SetSeasonNumber(SeasonNumber() + 1);
}

void SurpriseLevelPersistence::AddScore(int score) {
    // Only the running flag is checked, not the end time, so StartSeason or
    // SetSeasonIsRunning(true) must come first for points to count.
    if (SeasonIsRunning()) SetCurrentScore(CurrentScore() + score);
}

}  // namespace Quintara::Campaign
