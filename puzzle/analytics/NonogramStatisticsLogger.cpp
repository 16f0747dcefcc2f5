/*
 * Keeps a running count of crossed cells and the time of the last reported day in one database
 * row, and turns both into analytics events. Construction loads the row into memory, reports the
 * day and then subscribes to the change signal, whose handler loads the row again. Each change is
 * made to the copy in memory and then handed straight to the database, if there is one.
 */
#include "puzzle/analytics/NonogramStatisticsLogger.h"

#include <chrono>
#include <string>

#include "analytics/AnalyticsEvent.h"
#include "analytics/KVAnalytics.h"
#include "framework/util/TextFormat.h"
#include "persistence/dao/LevelSaveStateDao.h"
#include "persistence/sql/DatabaseUtils.h"
#include "puzzle/analytics/NonogramStatisticsDaoChangedSignal.h"
#include "startup/services/GameServices.h"
#include "startup/signals/ISignalDispatcher.h"

namespace Quintara::Analytics {

namespace {

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// The function-local static is built on first use, so a provider can be set even while other
// statics are still being initialised.
std::function<std::int64_t()>& NowProvider() {
    static std::function<std::int64_t()> provider;
    return provider;
}

}  // namespace

void NonogramStatisticsLogger::SetUtcNowProvider(std::function<std::int64_t()> provider) {
    NowProvider() = std::move(provider);
}

std::int64_t NonogramStatisticsLogger::UtcNowSeconds() {
    if (NowProvider()) return NowProvider()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

NonogramStatisticsLogger::NonogramStatisticsLogger() {
    // The row must be in memory before the day is reported, because the report reads and updates
    // statisticsDao_.
    LoadDao();
    LogInitialConsecutiveDaysPlayed();
    if (auto dispatcher = ServiceLocator::GameServices::GetService<GameSignals::ISignalDispatcher>())
        daoChanged_ = dispatcher->AddScopedListener<NonogramStatisticsDaoChangedSignal>(
            [this](const NonogramStatisticsDaoChangedSignal* signal) { OnDaoChanged(signal); });
}

NonogramStatisticsLogger::~NonogramStatisticsLogger() { Dispose(); }

// The listener captures this, so it has to be gone before the object is; the destructor comes
// through here too.
void NonogramStatisticsLogger::Dispose() { daoChanged_.Unsubscribe(); }

void NonogramStatisticsLogger::OnDaoChanged(const NonogramStatisticsDaoChangedSignal*) { LoadDao(); }

void NonogramStatisticsLogger::LoadDao() {
    std::vector<Persistence::NonogramStatisticsDao> rows;
    if (auto database = Persistence::DatabaseUtils::LocateDatabase())
        rows = database->ReadQuery<Persistence::NonogramStatisticsDao>(
            "SELECT * FROM NonogramStatisticsDao", "[NonogramStatisticsLogger] The statistics could not be read: {0}",
            {});
    // Without a row or a database, a new record starts at the current time and is offered to the
    // table only by the next SaveDao.
    statisticsDao_ =
        rows.empty() ? Persistence::NonogramStatisticsDao::Create(static_cast<int>(UtcNowSeconds())) : rows.front();
}

void NonogramStatisticsLogger::SaveDao() {
    if (auto database = Persistence::DatabaseUtils::LocateDatabase()) database->InsertData(statisticsDao_);
}

void NonogramStatisticsLogger::IncreaseCrossUsageCounter(int amount) {
    statisticsDao_.CrossUsageCounter += amount;
    SaveDao();
    const int counter = statisticsDao_.CrossUsageCounter;
    // Comparing the count before and after reports a milestone only when it is crossed: 990 plus
    // 20 gives 1010 and passes 1000, while 950 plus 1100 gives 2050 and passes both 1000 and 2000.
    const int before = counter - amount;
    for (const int milestone : CrossUsageMilestones)
        if (counter >= milestone && before < milestone)
            KVAnalytics::Instance().SendEvent(KVKit::TextFormat::Format(CrossUsageEventFormat, milestone), {});
}

void NonogramStatisticsLogger::LogStatistics(const Persistence::LevelSaveStateDao& levelState) {
    IncreaseCrossUsageCounter(levelState.CurrentCrossedTiles);
}

void NonogramStatisticsLogger::LogInitialConsecutiveDaysPlayed() {
    const std::int64_t now = UtcNowSeconds();
    // Zero stands for no day reported yet; a time exactly one day back then makes the quotient
    // below 1.
    const std::int64_t last =
        statisticsDao_.LastConsecutiveDayLogged == 0 ? now - SecondsPerDay : statisticsDao_.LastConsecutiveDayLogged;
    // Elapsed time counts, not calendar dates: 23 hours give 0 and wait, 47 hours give 1 and
    // report, 48 hours give 2 and leave the stored time as it is.
    if ((now - last) / SecondsPerDay != 1) return;
    const std::int64_t day = (now - statisticsDao_.FirstGameDateTimespan) / SecondsPerDay;
    // A clock set before the first game counts no day.
    if (day < 0 || day > maxConsecutiveDaysLogged) return;
    KVAnalytics::Instance().SendEvent(
        std::string(ToString(AnalyticsEvent::consecutive_activity_d)) + std::to_string(day), {});
    statisticsDao_.LastConsecutiveDayLogged = static_cast<int>(now);
    SaveDao();
}

}  // namespace Quintara::Analytics
