#pragma once
#include <string>

#include "campaigns/surprise/SurpriseLevelPersistence.h"

namespace Quintara::Campaign {

// The erase-mode event's state in the player preferences: its own score, season and first-time
// entries; the best score and the season number are the surprise level's entries.
class ErasedLevelPersistence : public SurpriseLevelPersistence {
public:
    static inline const std::string ERASED_LEVEL_CURRENT_SCORE_KEY = "ErasedLevelCurrentScore";
    static inline const std::string ERASED_LEVEL_SEASON_RUNNING_KEY = "ErasedLevelSeasonIsRunning";
    static inline const std::string ERASED_LEVEL_SEASON_END_KEY = "ErasedLevelSeasonEnd";
    static inline const std::string ERASED_LEVEL_FIRST_TIME_KEY = "ErasedLevelFirstTime";

    // The weekday a season of the event ends on: Tuesday unless the event's record names another.
    static DayOfWeek ResetEventDay;

    ErasedLevelPersistence();

    // Whether a season end is stored (without one, SeasonEnd is the next reset day from now).
    bool HasStoredSeasonEnd() const;
    // The weekly reset of the event's count-down, run once a second while it shows: the first run
    // stores the next reset day as the season end; once that moment has come (no time left), the
    // score goes back to 0 and the reset day after today is stored, so a season end long past
    // resets once and the count-down goes on from a day that lies ahead. True when it reset.
    bool ResetWhenSeasonEnds();

protected:
    DayOfWeek SeasonEndDay() const override { return ResetEventDay; }
};

}  // namespace Quintara::Campaign
