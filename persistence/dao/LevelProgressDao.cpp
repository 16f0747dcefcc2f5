/*
 * Maps level progress to its table and offers the operations on it. New rows start in FromLevelId,
 * changes are written back whole through InsertData, and the totals are computed from the stored
 * rows on each call rather than cached.
 */
#include "persistence/dao/LevelProgressDao.h"

#include "persistence/sql/CommonSQLQueries.h"

namespace Quintara::Persistence {

const TableInfo& LevelProgressDao::Table() {
    static const auto table =
        Persistence::Table<LevelProgressDao>("LevelProgressDao", "Quintara::Persistence::LevelProgressDao")
            .PrimaryKey("Id", &LevelProgressDao::Id)
            .Column("Type", &LevelProgressDao::Type)
            .Column("Completed", &LevelProgressDao::Completed)
            .Column("AttemptCount", &LevelProgressDao::AttemptCount)
            .Column("FastestTimeInSeconds", &LevelProgressDao::FastestTimeInSeconds)
            .Column("Bought", &LevelProgressDao::Bought);
    return table;
}

LevelProgressDao LevelProgressDao::FromLevelId(Campaign::CampaignType campaignType, const std::string& levelId) {
    LevelProgressDao row;
    row.Id = levelId;
    row.Type = campaignType;
    // The field's default of 0 would make HasRecordTime() report a record of zero seconds.
    row.FastestTimeInSeconds = NoRecordTime;
    return row;
}

int LevelProgressDao::GetCompletedCount(IDatabase& database) {
    return CommonSQLQueries::GetCount<LevelProgressDao>(database, "Completed = 1", "Id");
}

int LevelProgressDao::GetTotalLevelAttempts(IDatabase& database) {
    int total = 0;
    // Reads the whole table: attempts of 3, 0 and 2 give 5, and an empty table gives 0.
    for (const auto& row : database.GetTable<LevelProgressDao>()) total += row.AttemptCount;
    return total;
}

void LevelProgressDao::ForceCompletion(IDatabase& database, Campaign::CampaignType campaignType,
                                       const std::string& levelId) {
    auto row = database.GetObjectOrDefault<LevelProgressDao>("Id", levelId);
    // An existing row keeps its attempts, time and stored Type; campaignType is used only when the
    // level has no row yet.
    LevelProgressDao progress = row ? *row : FromLevelId(campaignType, levelId);
    progress.Completed = true;
    database.InsertData(progress);
}

void LevelProgressDao::MarkAsBought(IDatabase& database, LevelProgressDao& row) {
    // The caller's row changes too, whether or not the save succeeds.
    row.Bought = true;
    database.InsertData(row);
}

}  // namespace Quintara::Persistence
