#pragma once
#include <climits>
#include <string>

#include "persistence/dao/CampaignType.h"
#include "persistence/sql/IDatabase.h"

namespace Quintara::Persistence {

// One row per level ever started.
class LevelProgressDao {
public:
    // The names the previous generation's files use for the first three campaign types.
    enum class LevelType { Classic = 0, Expert = 1, Daily = 2 };
    static constexpr int NoRecordTime = INT_MAX;

    std::string Id;
    Campaign::CampaignType Type = Campaign::CampaignType::Classic;
    bool Completed = false;
    int AttemptCount = 0;
    int FastestTimeInSeconds = 0;
    bool Bought = false;

    static const TableInfo& Table();

    // A new, unsaved row: not completed, no attempts, no record time, not bought.
    static LevelProgressDao FromLevelId(Campaign::CampaignType campaignType, const std::string& levelId);
    bool HasRecordTime() const { return FastestTimeInSeconds != NoRecordTime; }
    static int GetCompletedCount(IDatabase& database);
    static int GetTotalLevelAttempts(IDatabase& database);
    static void ForceCompletion(IDatabase& database, Campaign::CampaignType campaignType, const std::string& levelId);
    static void MarkAsBought(IDatabase& database, LevelProgressDao& row);
};

}  // namespace Quintara::Persistence
