#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Subscription.h"
#include "persistence/dao/NonogramStatisticsDao.h"

namespace Quintara::Persistence {
class LevelSaveStateDao;
}

namespace Quintara::Analytics {

class NonogramStatisticsDaoChangedSignal;

// The play statistics kept across levels and sessions in the one row of the game database's
// NonogramStatisticsDao table: the lifetime count of crossed cells, reported at each milestone,
// and the consecutive days of the first week, reported once a day that follows the last one.
// One logger per opening of the puzzle screen; main thread only.
class NonogramStatisticsLogger {
public:
    static constexpr std::array<int, 4> CrossUsageMilestones = {1000, 2000, 3000, 4000};
    static constexpr int maxConsecutiveDaysLogged = 7;
    static constexpr const char* CrossUsageEventFormat = "reached_{0}_cross_used";

    // Loads the row, reports the day when it follows the last reported one, then listens for a
    // rewritten row.
    NonogramStatisticsLogger();
    ~NonogramStatisticsLogger();
    NonogramStatisticsLogger(const NonogramStatisticsLogger&) = delete;
    NonogramStatisticsLogger& operator=(const NonogramStatisticsLogger&) = delete;
    void Dispose();

    // Adds the crossed cells of a finished level, saves the row and reports every milestone passed.
    void IncreaseCrossUsageCounter(int amount);
    void LogStatistics(const Persistence::LevelSaveStateDao& levelState);

    const Persistence::NonogramStatisticsDao& StatisticsDao() const { return statisticsDao_; }

    // The current UTC time in Unix seconds; tests replace it (null restores the system clock).
    static void SetUtcNowProvider(std::function<std::int64_t()> provider);
    static std::int64_t UtcNowSeconds();

private:
    void OnDaoChanged(const NonogramStatisticsDaoChangedSignal* signal);
    void LoadDao();
    void SaveDao();
    void LogInitialConsecutiveDaysPlayed();

    Persistence::NonogramStatisticsDao statisticsDao_;
    Engine::Subscription daoChanged_;
};

}  // namespace Quintara::Analytics
