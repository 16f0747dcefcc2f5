#pragma once
#include <cstdint>
#include <string>

#include "campaigns/surprise/SeasonClock.h"
#include "framework/time/DateTime.h"

namespace Quintara::Campaign {

// The surprise level's season in the player preferences. Nothing is cached: every property reads
// or writes its preference at once. A weekly event of its own (the erase-mode event) derives from
// it with its own current-score, season-running, season-end and first-time keys and its own
// season-end weekday; the best score and the season number are the same entries for both.
class SurpriseLevelPersistence {
public:
    // The keys (spelled as stored).
    static inline const std::string SUPRISE_LEVEL_SEASON_RUNNING_KEY = "SurpriseLevelSeasonIsRunning";
    static inline const std::string SUPRISE_LEVEL_BEST_SCORE_KEY = "SurpriseLevelBestScore";
    static inline const std::string SUPRISE_LEVEL_CURRENT_SCORE_KEY = "SurpriseLevelCurrentScore";
    static inline const std::string SUPRISE_LEVEL_SEASON_END_KEY = "SurpriseLevelSeasonEnd";
    static inline const std::string SUPRISE_LEVEL_SEASON_NUMBER_KEY = "SurpriseLevelSeasonNumber";
    static inline const std::string SUPRISE_LEVEL_FIRST_TIME_KEY = "SurpriseLevelFirstTime";
    static constexpr DayOfWeek SeasonEndDayOfWeek = DayOfWeek::Tuesday;

    SurpriseLevelPersistence();
    virtual ~SurpriseLevelPersistence() = default;

    bool SeasonIsRunning() const;
    void SetSeasonIsRunning(bool value);
    int BestScore() const;
    void SetBestScore(int value);
    int CurrentScore() const;
    void SetCurrentScore(int value);
    // The stored end of the season; without one, the next season end computed now.
    KVKit::DateTime SeasonEnd() const;
    void SetSeasonEnd(const KVKit::DateTime& value);
    int SeasonNumber() const;
    void SetSeasonNumber(int value);
    // True until the event's screen was opened once.
    bool FirstTime() const;
    void SetFirstTime(bool value);

    // 00:00 local time of the first such weekday strictly after today.
    KVKit::DateTime GetNextDayOfWeek(DayOfWeek day) const;
    // SeasonEnd minus the local now; negative once passed.
    SeasonClock::Duration TimeLeftForEndOfSeason() const;
    // A season runs and the local now is later than its end.
    bool SeasonHasEnded() const;
    // Opens a new season: running, ending at the next season end, the best score raised to the
    // current one, the current score 0, the season number one up.
    void StartSeason();
    // Adds to the current score while a season runs (also after its end until it is closed).
    void AddScore(int score);

protected:
    // The entries a derived event keeps under keys of its own.
    struct EntryKeys {
        std::string SeasonRunning;
        std::string CurrentScore;
        std::string SeasonEnd;
        std::string FirstTime;
    };
    explicit SurpriseLevelPersistence(EntryKeys keys);

    // The weekday on which this event's seasons end.
    virtual DayOfWeek SeasonEndDay() const { return SeasonEndDayOfWeek; }

private:
    EntryKeys keys_;
};

}  // namespace Quintara::Campaign
